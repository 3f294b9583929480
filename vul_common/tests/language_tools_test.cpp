/*
 * Checks how a locale name is split into a language and a locale without codeset, and how a
 * language is reduced to one the product ships. The table drives ParseLocale alone, and a later
 * test chains it with ConvertToSupportedLang, as for a value of LANG. The outputs are checked
 * after failures too, because part of them may already be written.
 */
#include "vul_common/language_tools.h"

#include <gtest/gtest.h>

#include "oxa/testing/param_name.h"

namespace {

constexpr result_t kInvalidArgument = static_cast<result_t>(0x80000046);

// One row: the input name, the expected result and both outputs as they must stand after the call.
struct LocaleCase {
    const char* name;
    result_t result;
    const char* language;
    const char* withoutCodeset;
};

class ParseLocaleTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(ParseLocaleTest, TakesLanguageAndLocaleWithoutCodeset)
{
    const LocaleCase& c = GetParam();
    std::string language;
    // The preset text tells an output that was never written from one that was set to an empty
    // string.
    std::string withoutCodeset = "untouched";
    EXPECT_EQ(vul::tools::ParseLocale(c.name, language, withoutCodeset), c.result);
    EXPECT_EQ(language, c.language);
    EXPECT_EQ(withoutCodeset, c.withoutCodeset);
}

// The failing rows show the order of the outputs: "en_us.UTF-8" fails only after the language "en"
// has been stored, while "C" and "en" fail before anything is. "zh_CN" is the row whose language
// is not simply the part before the underscore.
INSTANTIATE_TEST_SUITE_P(
    Names, ParseLocaleTest,
    testing::Values(LocaleCase{"en_US.UTF-8", 0, "en", "en_US"},
                    LocaleCase{"ru_RU.UTF-8", 0, "ru", "ru_RU"},
                    LocaleCase{"zh_CN.UTF-8", 0, "zh-hans", "zh_CN"},
                    LocaleCase{"en_US", 0, "en", "en_US"},
                    LocaleCase{"en_US@euro", 0, "en", "en_US"},
                    LocaleCase{"de_DE.UTF-8", 0, "de", "de_DE"},
                    LocaleCase{"C", kInvalidArgument, "", "untouched"},
                    LocaleCase{"POSIX", kInvalidArgument, "", "untouched"},
                    LocaleCase{"C.UTF-8", kInvalidArgument, "", "untouched"},
                    LocaleCase{"en", kInvalidArgument, "", "untouched"},
                    LocaleCase{"", kInvalidArgument, "", "untouched"},
                    LocaleCase{"en_us.UTF-8", kInvalidArgument, "en", "untouched"},
                    LocaleCase{"en_US_GB", kInvalidArgument, "en", "untouched"},
                    // A leading '_' takes the empty language and the walk goes on.
                    LocaleCase{"_en_US", 0, "_en", "_en_US"}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return oxa::testing::ParamName(info.param.name); });

TEST(ParseLocale, NullNameFails)
{
    std::string language;
    std::string withoutCodeset;
    EXPECT_EQ(vul::tools::ParseLocale(nullptr, language, withoutCodeset), kInvalidArgument);
}

TEST(ConvertToSupportedLang, KeepsShippedLanguagesAndFallsBackToEnglish)
{
    using vul::tools::ConvertToSupportedLang;
    // The comparison respects case: "Ru" gives "en", and so "EN" gives "en" by the fallback and
    // not by folding.
    EXPECT_EQ(ConvertToSupportedLang("ru"), "ru");
    EXPECT_EQ(ConvertToSupportedLang("en"), "en");
    EXPECT_EQ(ConvertToSupportedLang("EN"), "en");
    EXPECT_EQ(ConvertToSupportedLang("Ru"), "en");
    EXPECT_EQ(ConvertToSupportedLang(""), "en");
    EXPECT_EQ(ConvertToSupportedLang("zh-hans"), "en");
    EXPECT_EQ(ConvertToSupportedLang("de"), "en");
}

TEST(ConvertToSupportedLang, LangValuesGiveEnglishOrRussian)
{
    struct Case {
        const char* lang;
        const char* uiLanguage;
    };
    const Case cases[] = {{"en_US.UTF-8", "en"}, {"ru_RU.UTF-8", "ru"}, {"ru_UA.UTF-8", "ru"},
                          {"de_DE.UTF-8", "en"}, {"zh_CN.UTF-8", "en"}, {"C", "en"},
                          {"POSIX", "en"},       {"", "en"},            {"ru_RU", "ru"}};
    for (const Case& c : cases) {
        std::string language;
        std::string withoutCodeset;
        // The result is ignored on purpose. For "C" or an empty name the language stays empty,
        // which the next call turns into "en"; "zh_CN.UTF-8" gives "zh-hans", which is not shipped
        // and ends as "en" too.
        vul::tools::ParseLocale(c.lang, language, withoutCodeset);
        EXPECT_EQ(vul::tools::ConvertToSupportedLang(language), c.uiLanguage) << c.lang;
    }
}

TEST(GetSupportedLangs, ListsTheShippedLanguagesAsWritten)
{
    // These spellings start with a capital, unlike the lower-case codes that
    // ConvertToSupportedLang takes and returns.
    EXPECT_EQ(vul::tools::GetSupportedLangs(), (std::vector<std::string>{"En", "Ru"}));
}

}  // namespace

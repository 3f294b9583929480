/*
 * Splits a locale name into its language and the name without its codeset, and maps a language
 * code to a supported one, with "en" as the fallback.
 */
#include "vul_common/language_tools.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/split.hpp>

namespace vul::tools {

namespace {

constexpr result_t kInvalidArgument = oxa::errInvalidArgument;
constexpr char kSupportedLangs[] = "En;Ru";
constexpr char kFallbackLang[] = "en";

}  // namespace

result_t ParseLocale(const char* localeName, std::string& language, std::string& localeWithoutCodeset)
{
    if (localeName == nullptr)
        return kInvalidArgument;

    bool languageTaken = false;
    // One pass with languageTaken as its state: lower case is accepted only before the '_', upper
    // case only after it. "en_US.UTF-8" gives "en" at the '_' and "en_US" at the '.'. A failure
    // after the '_', as in "en_us", leaves language already changed.
    for (const char* p = localeName;; ++p) {
        const char c = *p;
        if (c >= 'a' && c <= 'z') {
            if (languageTaken)
                return kInvalidArgument;
        } else if (c == '_') {
            if (languageTaken)
                return kInvalidArgument;
            language.assign(localeName, p);
            // A name that begins with '_' takes the empty language and goes on as if none was taken.
            languageTaken = !language.empty();
        } else if (c >= 'A' && c <= 'Z') {
            if (!languageTaken)
                return kInvalidArgument;
        } else {
            // The terminating zero also ends up here, so "en_US" is complete while a bare "en" is
            // rejected.
            if (!languageTaken)
                return kInvalidArgument;
            localeWithoutCodeset.assign(localeName, p);
            break;
        }
    }

    // Only the language is rewritten; localeWithoutCodeset keeps its "zh" prefix.
    if (language == "zh")
        language = "zh-hans";
    return 0;
}

std::vector<std::string> GetSupportedLangs()
{
    std::vector<std::string> langs;
    const std::string text(kSupportedLangs);
    boost::algorithm::split(langs, text, [](char c) { return c == ';'; });
    return langs;
}

std::string ConvertToSupportedLang(const std::string& language)
{
    // Built once, on the first call, in lower case. The argument is compared as it is, so "ru" is
    // found but "RU" falls back to "en".
    static const std::vector<std::string> supported = [] {
        std::vector<std::string> langs = GetSupportedLangs();
        for (std::string& lang : langs)
            boost::algorithm::to_lower(lang);
        return langs;
    }();

    for (const std::string& lang : supported) {
        if (lang == language)
            return language;
    }
    return kFallbackLang;
}

}  // namespace vul::tools

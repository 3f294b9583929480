// The catalogue, the message lookup in both languages, the rendering of message lists and the
// language choice.
#include <clocale>
#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/include/localization/localization.h"
#include "platform/localization/catalogue.h"

namespace {

using vul::TrMessage;
using vul::TranslationInnards::Tr;
typedef oxa::types::vector_t<TrMessage> MessageList;

// Each test runs in its own process (ctest), so the locale and the environment are its own.
class LocalizationTest : public ::testing::Test {
 protected:
  // The language is taken from the process locale first and then from these three variables, so
  // both have to be neutral or the developer's own settings would decide the results.
  void SetUp() override {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    std::setlocale(LC_ALL, "C");
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }

  // setlocale gives null for a locale that is not installed, so these tests need ru_RU.UTF-8 and
  // en_US.UTF-8 on the machine. The ASSERT leaves only this helper; the calling test goes on,
  // marked as failed.
  static void UseLocale(const char* name) { ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name; }
};

// The ids that the program passes, and the ones the service sends about settings.
const vul::Msg kProgramIds[] = {23, 41, 77, 88, 100, 153, 154, 210, 242, 322, 346, 360, 376, 423, 446, 495, 583};

TEST_F(LocalizationTest, CatalogueIsSortedAndEveryMessageHasBothLanguages) {
  std::set<vul::Msg> seen;
  const vul::localization::CatalogueEntry* previous = nullptr;
  for (auto* e = vul::localization::CatalogueBegin(); e != vul::localization::CatalogueEnd(); ++e) {
    if (previous) {
      // Strictly less, so this rules out duplicates as well as wrong order. FindMessage depends on
      // both.
      EXPECT_LT(previous->id, e->id);
    }
    previous = e;
    ASSERT_NE(e->english, nullptr);
    ASSERT_NE(e->russian, nullptr);
    EXPECT_STRNE(e->english, "") << e->id;
    EXPECT_STRNE(e->russian, "") << e->id;
    EXPECT_STRNE(e->english, e->russian) << e->id;
    seen.insert(e->id);
  }
  for (vul::Msg id : kProgramIds) EXPECT_EQ(seen.count(id), 1u) << id;
}

TEST_F(LocalizationTest, PlaceholdersAgreeBetweenLanguages) {
  for (auto* e = vul::localization::CatalogueBegin(); e != vul::localization::CatalogueEnd(); ++e) {
    // Compares only whether a placeholder occurs, not how often or where, so a translation may
    // reorder its arguments. kInvalidSettingValue, for example, has %1% and %2% in both languages
    // and %3% in neither.
    for (const char* placeholder : {"%1%", "%2%", "%3%"}) {
      EXPECT_EQ(std::string(e->english).find(placeholder) == std::string::npos,
                std::string(e->russian).find(placeholder) == std::string::npos)
          << e->id << " " << placeholder;
    }
  }
}

TEST_F(LocalizationTest, TrGivesTheTextOfTheCurrentLanguage) {
  EXPECT_EQ(Tr(41, 0), "No settings to change were specified.");
  UseLocale("ru_RU.UTF-8");
  EXPECT_EQ(Tr(41, 0), "Не указаны параметры, которые нужно изменить.");
  UseLocale("en_US.UTF-8");
  // Tr returns the catalogue text untouched, so the placeholder is still there; only tr fills it.
  EXPECT_EQ(Tr(88, 0), "Cannot read settings from file '%1%'.");
}

TEST_F(LocalizationTest, TrOfAnUnknownIdNamesTheId) { EXPECT_EQ(Tr(99999, 0), "Unknown message (id 99999)"); }

// The rows show the precedence: a process locale other than "C" wins over the environment, and
// LC_ALL wins over LANG. A bare "ru" without a country or encoding counts as Russian, and a
// language without a catalogue text, such as German, gives English.
TEST_F(LocalizationTest, LanguageFollowsTheMessagesLocaleThenTheEnvironment) {
  struct Case {
    const char* lcAll;
    const char* lang;
    const char* locale;  // process locale, or null to leave "C"
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, "en"},
      {nullptr, "ru_RU.UTF-8", nullptr, "ru"},
      {"en_US.UTF-8", "ru_RU.UTF-8", nullptr, "en"},
      {nullptr, "de_DE.UTF-8", nullptr, "en"},
      {nullptr, "ru", nullptr, "ru"},
      {nullptr, "en_US.UTF-8", "ru_RU.UTF-8", "ru"},
      {nullptr, "ru_RU.UTF-8", "en_US.UTF-8", "en"},
  };
  for (const Case& c : cases) {
    // Repeated for each row because settings would otherwise carry over: LC_ALL from the third row
    // would still outrank LANG in the fifth and turn its "ru" into "en".
    SetUp();
    if (c.lcAll) setenv("LC_ALL", c.lcAll, 1);
    if (c.lang) setenv("LANG", c.lang, 1);
    if (c.locale) UseLocale(c.locale);
    EXPECT_EQ(vul::GetLanguage(), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-") << " " << (c.locale ? c.locale : "-");
  }
}

// The newline stands between messages, not after the last. The list holds ids and not finished
// texts, so the same list renders in Russian once the locale changes.
TEST_F(LocalizationTest, TrRendersEachMessageOnItsOwnLine) {
  MessageList arguments;
  arguments.push_back(TrMessage::FromText("TraceLevel"));
  MessageList list;
  list.push_back(TrMessage::FromId(vul::msg::kUnknownSetting, arguments));
  list.push_back(TrMessage::FromText("plain text"));
  list.push_back(TrMessage::FromId(vul::msg::kSettingsChanged));
  EXPECT_EQ(vul::tr(list), "Unknown setting 'TraceLevel'.\nplain text\nThe application settings have been changed.");

  UseLocale("ru_RU.UTF-8");
  EXPECT_EQ(vul::tr(list), "Неизвестный параметр «TraceLevel».\nplain text\nПараметры программы изменены.");
}

TEST_F(LocalizationTest, TrFillsArgumentsInOrderAndToleratesWrongCounts) {
  MessageList two;
  two.push_back(TrMessage::FromText("abc"));
  two.push_back(TrMessage::FromText("Name"));
  MessageList list;
  list.push_back(TrMessage::FromId(vul::msg::kInvalidSettingValue, two));
  EXPECT_EQ(vul::tr(list), "Invalid value 'abc' for setting 'Name'.");

  // A missing argument leaves its placeholder empty and a surplus one is dropped. Neither throws,
  // because the renderer switches off those two Boost.Format errors.
  MessageList missing;
  missing.push_back(TrMessage::FromId(vul::msg::kInvalidSettingValue));
  EXPECT_EQ(vul::tr(missing), "Invalid value '' for setting ''.");

  MessageList surplus;
  surplus.push_back(TrMessage::FromId(vul::msg::kSettingsChanged, two));
  EXPECT_EQ(vul::tr(surplus), "The application settings have been changed.");
}

TEST_F(LocalizationTest, ArgumentTextsAreNotFormatDirectives) {
  MessageList arguments;
  // Only the catalogue text is parsed as a format. The argument is inserted as it is, so its %1%
  // is not expanded again.
  arguments.push_back(TrMessage::FromText("100%1% %s %"));
  MessageList list;
  list.push_back(TrMessage::FromId(vul::msg::kErrorWithText, arguments));
  EXPECT_EQ(vul::tr(list), "Error: 100%1% %s %");
}

TEST_F(LocalizationTest, NestedMessagesRenderAsArguments) {
  MessageList inner;
  inner.push_back(TrMessage::FromId(vul::msg::kResultAccessDenied));
  MessageList list;
  list.push_back(TrMessage::FromId(vul::msg::kErrorWithText, inner));
  EXPECT_EQ(vul::tr(list), "Error: Access denied.");
}

// An unknown id falls back in steps: first to the message's own text, then to a line naming the
// id. A message with neither part renders as an empty line, which is why the expected text ends in
// a newline.
TEST_F(LocalizationTest, UnknownIdFallsBackToTheMessageText) {
  TrMessage withText = TrMessage::FromId(99999);
  withText.text.emplace("sender's own words");
  MessageList list;
  list.push_back(withText);
  list.push_back(TrMessage::FromId(99998));
  list.push_back(TrMessage());
  EXPECT_EQ(vul::tr(list), "sender's own words\nUnknown message (id 99998)\n");
}

TEST_F(LocalizationTest, EmptyListRendersAsNothing) { EXPECT_EQ(vul::tr(MessageList()), ""); }

TEST_F(LocalizationTest, NestingDeeperThanTheBoundIsCut) {
  // 40 levels of "Error: %1%" around a text: rendering stops at the bound instead of recursing on.
  TrMessage message = TrMessage::FromText("bottom");
  // Each round wraps the message of the round before, so the text ends up inside 40 layers.
  for (int i = 0; i < 40; ++i) {
    MessageList arguments;
    arguments.push_back(message);
    message = TrMessage::FromId(vul::msg::kErrorWithText, arguments);
  }
  MessageList list;
  list.push_back(message);
  std::string text = vul::tr(list);
  std::string expected;
  // A list element starts at depth 1, so depths 1 to the bound each add one "Error: " and the next
  // depth gives "..." in place of its content. This expectation holds only while the bound is at
  // most 40, the number of layers built above.
  for (unsigned i = 0; i < vul::kMaxTrMessageDepth; ++i) expected += "Error: ";
  expected += "...";
  EXPECT_EQ(text, expected);
}

}  // namespace

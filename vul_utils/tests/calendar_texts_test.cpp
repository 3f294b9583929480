// Weekday, month, initiator and task names, and the locale's first weekday.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "oxa/testing/scoped_locale.h"
#include "translation_fixture.h"
#include "vul_utils/calendar_texts.h"

namespace {

using vul_test::TranslationTest;
namespace gui = vul::gui;

// Marks a text that a function left alone. It must differ from whatever the functions can write,
// and their results begin with "reports-".
const QString kUnchanged = QStringLiteral("unchanged");

// The values below `limit` that replace the text; qtTrId gives an untranslated id itself.
template <typename Function>
std::vector<uint64_t> NamedValues(Function function, uint64_t limit)
{
    std::vector<uint64_t> named;
    for (uint64_t value = 0; value < limit; ++value) {
        // Reset for each value, otherwise a name written for an earlier value would be counted
        // again for one that has none.
        QString text = kUnchanged;
        function(value, text);
        if (text != kUnchanged) {
            EXPECT_TRUE(text.startsWith(QLatin1String("reports-"))) << text.toStdString();
            named.push_back(value);
        }
    }
    return named;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own while they use its
// translator_ and tracer_.
class CalendarTextsTest : public TranslationTest {};

TEST_F(CalendarTextsTest, WeekdaysAndMonthsHaveTheirIdsAndNothingBeyond)
{
    // The helper passes 64-bit values, so the lambda narrows them for the 32-bit parameter;
    // nothing is lost below the limit of 100.
    const auto days = NamedValues([](uint64_t v, QString& t) { gui::GetLocalizedDayOfWeek(static_cast<uint32_t>(v), t); }, 100);
    EXPECT_EQ(days, (std::vector<uint64_t>{0, 1, 2, 3, 4, 5, 6}));
    const auto months = NamedValues([](uint64_t v, QString& t) { gui::GetLocalizedMonth(static_cast<uint32_t>(v), t); }, 100);
    // Values are collected in ascending order without repeats, so twelve of them ending in 11 can
    // only be 0 to 11.
    EXPECT_EQ(months.size(), 12u);
    EXPECT_EQ(months.back(), 11u);

    QString text;
    gui::GetLocalizedDayOfWeek(0, text);
    EXPECT_EQ(text, "reports-Sunday");
    gui::GetLocalizedDayOfWeek(6, text);
    EXPECT_EQ(text, "reports-Saturday");
    gui::GetLocalizedMonth(0, text);
    EXPECT_EQ(text, "reports-January");
    gui::GetLocalizedMonth(11, text);
    EXPECT_EQ(text, "reports-December");
    // The text still holds the December name, so it is reset before checking that an out-of-range
    // month leaves it untouched.
    text = kUnchanged;
    gui::GetLocalizedMonth(std::numeric_limits<uint32_t>::max(), text);
    EXPECT_EQ(text, kUnchanged);
    // Values out of range are ignored silently: none of the calls above leaves a trace line.
    EXPECT_TRUE(tracer_->Lines().empty());
}

TEST_F(CalendarTextsTest, TaskNamesCoverThePredefinedTasksOnly)
{
    const auto tasks = NamedValues(gui::GetLocalizedTaskName, 64);
    // The gaps matter as much as the entries: 0, 5, 8, 9, 19 and everything from 22 to 63 must
    // leave the text unchanged.
    EXPECT_EQ(tasks, (std::vector<uint64_t>{1, 2, 3, 4, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21}));
    QString text;
    gui::GetLocalizedTaskName(13, text);
    EXPECT_EQ(text, "reports-Anti-Varlok");
    gui::GetLocalizedTaskName(10, text);
    EXPECT_EQ(text, "reports-Storage");
    // An id that only matches in its low 32 bits has no name.
    for (uint64_t id : {uint64_t{1} << 32, (uint64_t{1} << 32) + 1, std::numeric_limits<uint64_t>::max()}) {
        // Cut to 32 bits, 2^32 + 1 would become 1, which does have a name, so this value exposes a
        // narrowing of the id.
        text = kUnchanged;
        gui::GetLocalizedTaskName(id, text);
        EXPECT_EQ(text, kUnchanged) << id;
    }
}

// Unlike the weekday, month and task functions, this one has a fallback: 4 and 0xFFFFFFFF give the
// same text as 2, "reports-Application", instead of leaving the old one.
TEST_F(CalendarTextsTest, InitiatorAlwaysReplacesTheText)
{
    const struct {
        uint32_t value;
        const char* id;
    } cases[] = {{0, "reports-Fleet Console"}, {1, "reports-User"}, {2, "reports-Application"},
                 {3, "reports-Scheduler"},     {4, "reports-Application"}, {0xFFFFFFFFu, "reports-Application"}};
    for (const auto& item : cases) {
        QString text = kUnchanged;
        gui::GetLocalizedInitiator(static_cast<vul::types::Initiator::Type>(item.value), text);
        EXPECT_EQ(text, item.id) << item.value;
    }
}

TEST_F(CalendarTextsTest, TranslationsAreUsed)
{
    translator_.Add("reports-Monday", QStringLiteral("Понедельник"));
    translator_.Add("reports-Update", QStringLiteral("Обновление"));
    QString text;
    gui::GetLocalizedDayOfWeek(1, text);
    EXPECT_EQ(text, QStringLiteral("Понедельник"));
    gui::GetLocalizedTaskName(6, text);
    EXPECT_EQ(text, QStringLiteral("Обновление"));
    // No translation was added for Tuesday, so its id comes back even though other ids are
    // translated.
    gui::GetLocalizedDayOfWeek(2, text);
    EXPECT_EQ(text, "reports-Tuesday");
}

TEST(GetFirstDayOfWeek, FollowsTheLocale)
{
    {
        oxa::testing::ScopedLocale locale("en_US.UTF-8");
        // Skipping leaves the whole test, so without this locale the Russian half below is not run
        // either.
        if (!locale.ok())
            GTEST_SKIP() << "en_US.UTF-8 is not installed";
        // Days are numbered as in GetLocalizedDayOfWeek: 0 is Sunday, and 1, expected for the
        // Russian locale, is Monday.
        EXPECT_EQ(gui::GetFirstDayOfWeek(), 0);
    }
    {
        oxa::testing::ScopedLocale locale("ru_RU.UTF-8");
        if (!locale.ok())
            GTEST_SKIP() << "ru_RU.UTF-8 is not installed";
        EXPECT_EQ(gui::GetFirstDayOfWeek(), 1);
    }
}

}  // namespace

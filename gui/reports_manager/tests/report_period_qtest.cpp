// The calendar of the reports: month lengths and leap years, the steps of the period arrows, and
// the range, label and text of a period, with a fixed now in zones with and without daylight saving.
#include <QTranslator>
#include <QtTest>

#include <cstdlib>
#include <ctime>

#include "gui/reports_manager/report_period.h"

using vul::gui::PeriodRange;
namespace period = vul::gui::period;

namespace {

// Selects a time zone for the C library's local-time conversions.
void SetZone(const QString& zone) {
  ::setenv("TZ", zone.toUtf8().constData(), 1);
  ::tzset();
}

// "YYYY-MM-DD hh:mm" of the current zone as ticks.
oxa::LocalDateTime At(const QString& text) {
  // Qt only splits the text into fields; the ticks come from the C library's zone, so SetZone must
  // come first. The tm fields count years from 1900 and months from 0: March 2024 is 124 and 2.
  const QDateTime parsed = QDateTime::fromString(text, "yyyy-MM-dd hh:mm");
  std::tm tm{};
  tm.tm_year = parsed.date().year() - 1900;
  tm.tm_mon = parsed.date().month() - 1;
  tm.tm_mday = parsed.date().day();
  tm.tm_hour = parsed.time().hour();
  tm.tm_min = parsed.time().minute();
  // A negative value leaves it to the conversion to find out whether daylight saving applies; a
  // fixed 0 would claim winter time for summer dates too.
  tm.tm_isdst = -1;
  return oxa::datetime::FromBrokenDownLocalTime(tm);
}

// The reverse of At, valid only while the same zone is set. Comparing text keeps failures readable
// and catches an hour's slip over a clock change; seconds are dropped, yet an end of 23:59:59
// would still differ from the expected 00:00.
QString Local(oxa::LocalDateTime time) {
  std::tm tm{};
  oxa::datetime::ToBrokenDownLocalTime(time, tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm);
  return QString::fromLatin1(text);
}

// Texts that show their arguments; the date format of the selector.
class PeriodTexts : public QTranslator {
 public:
  // The source text serves as the key. A null result makes Qt fall back to that key, which is why
  // the tests expect texts such as "reports-Today". The bar separates the label from the dates,
  // and n is the plural count, so a wrong number of weeks or years shows in the text.
  QString translate(const char*, const char* id, const char*, int n) const override {
    const QByteArray key(id);
    if (key == "datetime-format-day") return QStringLiteral("%d.%m.%Y");
    if (key == "reports-day, from") return QStringLiteral("%1 | %2");
    if (key.endsWith("from - to")) return QStringLiteral("%1 | %2 - %3");
    if (key == "reports-n weeks ago") return QStringLiteral("%1 weeks ago").arg(n);
    if (key == "reports-n years ago") return QStringLiteral("%1 years ago").arg(n);
    return QString();
  }
  // A QTranslator with no file loaded counts as empty, and installTranslator returns false for an
  // empty one.
  bool isEmpty() const override { return false; }
};

// Indexed by the enumerator's value, so the names must stay in the order of PeriodRange::Label; a
// label added there needs its name at the same place here.
const char* LabelName(PeriodRange::Label label) {
  static const char* const names[] = {"Today",     "Yesterday", "Weekday",  "ThisWeek", "WeeksAgo",
                                      "ThisMonth", "MonthName", "ThisYear", "YearsAgo", "EntirePeriod"};
  return names[label];
}

}  // namespace

// Most tests run as a table of local times in text form and a body that converts them, calls the
// calendar function and compares text again. The zone is process-wide and outlives a test, so a
// test that converts times sets its own first. Now is passed in as an argument, which keeps the
// results independent of the day the tests run.
class ReportPeriodTest : public QObject {
  Q_OBJECT

 private:
  PeriodTexts m_texts;
  // Null when TZ was not set at all, which cleanupTestCase tells apart from a set but empty value.
  QByteArray m_savedZone;

 private slots:
  void initTestCase() {
    m_savedZone = qgetenv("TZ");
    QCoreApplication::installTranslator(&m_texts);
  }
  void cleanupTestCase() {
    QCoreApplication::removeTranslator(&m_texts);
    // An unset TZ means the system's zone, while an empty one does not, so the variable is removed
    // rather than set to an empty text.
    if (m_savedZone.isNull())
      ::unsetenv("TZ");
    else
      ::setenv("TZ", m_savedZone.constData(), 1);
    ::tzset();
  }

  // Months count from 0, as in std::tm, so 1 is February and 12 is already out of range and has 0
  // days. The years 1900 and 2000 cover both sides of the century rule: divisible by 100 is no
  // leap year unless divisible by 400.
  void daysInMonth_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("days");
    QTest::newRow("January") << 0 << 2023 << 31;
    QTest::newRow("February 2023") << 1 << 2023 << 28;
    QTest::newRow("February 2024") << 1 << 2024 << 29;
    QTest::newRow("February 1900") << 1 << 1900 << 28;
    QTest::newRow("February 2000") << 1 << 2000 << 29;
    QTest::newRow("April") << 3 << 2023 << 30;
    QTest::newRow("June") << 5 << 2023 << 30;
    QTest::newRow("July") << 6 << 2023 << 31;
    QTest::newRow("September") << 8 << 2023 << 30;
    QTest::newRow("November") << 10 << 2023 << 30;
    QTest::newRow("December") << 11 << 2023 << 31;
    QTest::newRow("no month 12") << 12 << 2023 << 0;
    QTest::newRow("no month -1") << -1 << 2023 << 0;
  }
  void daysInMonth() {
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, days);
    QCOMPARE(vul::gui::DaysInMonth(month, year), days);
  }

  void leapYears() {
    QVERIFY(!vul::gui::IsLeapYear(1900));
    QVERIFY(vul::gui::IsLeapYear(2000));
    QVERIFY(vul::gui::IsLeapYear(2024));
    QVERIFY(!vul::gui::IsLeapYear(2023));
    QVERIFY(!vul::gui::IsLeapYear(2100));
  }

  // The month rows fix two rules: the last day of a month goes to the last day of the target
  // month, and a day the target month lacks becomes its last one. The day and year rows are chosen
  // so that a fixed number of hours or days would miss the expected time.
  void calendarSteps_data() {
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    const QString msk = "Europe/Moscow";
    const QString ber = "Europe/Berlin";
    QTest::newRow("31 Jan + 1 month, leap") << msk << "months" << 1 << "2024-01-31 10:00"
                                            << "2024-02-29 10:00";
    QTest::newRow("31 Jan + 1 month") << msk << "months" << 1 << "2023-01-31 10:00"
                                      << "2023-02-28 10:00";
    // Letting the C library normalise 30 February 2023 would give 2 March and skip the month.
    QTest::newRow("30 Jan + 1 month stays in February") << msk << "months" << 1 << "2023-01-30 10:00"
                                                        << "2023-02-28 10:00";
    // 30 April is a last day, so it becomes 31 March and not 30 March.
    QTest::newRow("30 Apr - 1 month is the last of March") << msk << "months-back" << 1 << "2024-04-30 10:00"
                                                           << "2024-03-31 10:00";
    QTest::newRow("15 Mar - 1 month") << msk << "months-back" << 1 << "2024-03-15 10:00"
                                      << "2024-02-15 10:00";
    // Neither 30 nor 29 March is a last day, but February 2023 ends on the 28th, so both this row
    // and the next are cut to it.
    QTest::newRow("30 Mar - 1 month reaches February") << msk << "months-back" << 1 << "2023-03-30 10:00"
                                                       << "2023-02-28 10:00";
    QTest::newRow("29 Mar - 1 month reaches February") << msk << "months-back" << 1 << "2023-03-29 10:00"
                                                       << "2023-02-28 10:00";
    QTest::newRow("December + 1 month") << msk << "months" << 1 << "2024-12-15 10:00"
                                        << "2025-01-15 10:00";
    QTest::newRow("January - 1 month") << msk << "months-back" << 1 << "2024-01-15 10:00"
                                       << "2023-12-15 10:00";
    QTest::newRow("12 months back") << msk << "months-back" << 12 << "2024-03-15 10:00"
                                    << "2023-03-15 10:00";
    QTest::newRow("0 months") << msk << "months" << 0 << "2024-03-15 10:00"
                              << "2024-03-15 10:00";
    // 29 February 2024 lies in between, so the step is 366 days; 365 would end on 9 June.
    QTest::newRow("10 Jun 2023 + 1 year") << msk << "years" << 1 << "2023-06-10 10:00"
                                          << "2024-06-10 10:00";
    // Here 29 February 2024 lies before the target, so the step is 365 days although the target
    // year is a leap year; 366 would end on 9 March.
    QTest::newRow("10 Mar 2025 - 1 year") << msk << "years-back" << 1 << "2025-03-10 10:00"
                                          << "2024-03-10 10:00";
    // Adding the 366 days of 2024 would overshoot to 1 January 2026.
    QTest::newRow("31 Dec of a leap year + 1 year") << msk << "years" << 1 << "2024-12-31 10:00"
                                                    << "2025-12-31 10:00";
    // The step back is 366 days; 365 would stop at 1 January 2024, still in the same year.
    QTest::newRow("31 Dec of a leap year - 1 year") << msk << "years-back" << 1 << "2024-12-31 10:00"
                                                    << "2023-12-31 10:00";
    QTest::newRow("29 Feb + 1 year") << msk << "years" << 1 << "2024-02-29 10:00"
                                     << "2025-02-28 10:00";
    // Only 23 hours pass between these two noons, so adding 24 hours would give 13:00.
    QTest::newRow("a day over the spring change") << ber << "days" << 1 << "2024-03-30 12:00"
                                                  << "2024-03-31 12:00";
    // 27 October has 25 hours in Berlin, so taking off 24 would give 01:00. Days have no separate
    // backward step: AddDays takes a negative count.
    QTest::newRow("a day back over the autumn change") << ber << "days" << -1 << "2024-10-28 00:00"
                                                       << "2024-10-27 00:00";
    // This week has 167 hours; adding 168 would give 01:00 on 4 April.
    QTest::newRow("a week over the spring change") << ber << "days" << 7 << "2024-03-28 00:00"
                                                   << "2024-04-04 00:00";
  }
  void calendarSteps() {
    QFETCH(QString, zone);
    QFETCH(QString, step);
    QFETCH(int, count);
    QFETCH(QString, from);
    QFETCH(QString, to);
    SetZone(zone);
    const oxa::LocalDateTime time = At(from);
    // A row with a misspelt step name leaves the time unmoved and so fails, unless it expects no
    // change.
    oxa::LocalDateTime moved = time;
    if (step == "days") moved = vul::gui::AddDays(time, count);
    if (step == "months") moved = vul::gui::AddMonths(time, count);
    if (step == "months-back") moved = vul::gui::SubtractMonths(time, count);
    if (step == "years") moved = vul::gui::AddYears(time, count);
    if (step == "years-back") moved = vul::gui::SubtractYears(time, count);
    QCOMPARE(Local(moved), to);
  }

  // The end is exclusive: it is the start of the next period. What the number means depends on the
  // label: the weekday from Sunday as 0, the month from January as 0, or how many weeks or years
  // back. firstWeekday counts the same way, 0 for Sunday and 1 for Monday.
  void ranges_data() {
    QTest::addColumn<QString>("zone");
    QTest::addColumn<int>("firstWeekday");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("canIncrease");
    const QString msk = "Europe/Moscow";
    const QString ber = "Europe/Berlin";
    const QString nyc = "America/New_York";
    const QString now = "2024-03-06 15:00";  // a Wednesday
    QTest::newRow("today") << msk << 1 << int(period::Day) << now << now << "2024-03-06 00:00"
                           << "2024-03-07 00:00"
                           << "Today" << 3 << false;
    QTest::newRow("yesterday") << msk << 1 << int(period::Day) << "2024-03-05 15:00" << now << "2024-03-05 00:00"
                               << "2024-03-06 00:00"
                               << "Yesterday" << 2 << true;
    QTest::newRow("two days back: the weekday")
        << msk << 1 << int(period::Day) << "2024-03-04 10:00" << now << "2024-03-04 00:00"
        << "2024-03-05 00:00"
        << "Weekday" << 1 << true;
    QTest::newRow("this week from Monday") << msk << 1 << int(period::Week) << now << now << "2024-03-04 00:00"
                                           << "2024-03-11 00:00"
                                           << "ThisWeek" << 0 << false;
    QTest::newRow("this week from Sunday") << msk << 0 << int(period::Week) << now << now << "2024-03-03 00:00"
                                           << "2024-03-10 00:00"
                                           << "ThisWeek" << 0 << false;
    // The weeks start on 12 February and 4 March, 21 days apart, which makes 3 weeks.
    QTest::newRow("3 weeks ago") << msk << 1 << int(period::Week) << "2024-02-14 12:00" << now << "2024-02-12 00:00"
                                 << "2024-02-19 00:00"
                                 << "WeeksAgo" << 3 << true;
    QTest::newRow("this month") << msk << 1 << int(period::Month) << now << now << "2024-03-01 00:00"
                                << "2024-04-01 00:00"
                                << "ThisMonth" << 2 << false;
    QTest::newRow("February by name") << msk << 1 << int(period::Month) << "2024-02-10 12:00" << now
                                      << "2024-02-01 00:00"
                                      << "2024-03-01 00:00"
                                      << "MonthName" << 1 << true;
    QTest::newRow("this year") << msk << 1 << int(period::Year) << now << now << "2024-01-01 00:00"
                               << "2025-01-01 00:00"
                               << "ThisYear" << 0 << false;
    QTest::newRow("2 years ago") << msk << 1 << int(period::Year) << "2022-07-01 12:00" << now << "2022-01-01 00:00"
                                 << "2023-01-01 00:00"
                                 << "YearsAgo" << 2 << true;
    // Now is half an hour into 2024, so the distance has to come from the year numbers, 2024 -
    // 2023 = 1, and not from the time elapsed.
    QTest::newRow("last year, on 1 January") << msk << 1 << int(period::Year) << "2023-06-01 12:00"
                                             << "2024-01-01 00:30"
                                             << "2023-01-01 00:00"
                                             << "2024-01-01 00:00"
                                             << "YearsAgo" << 1 << true;
    // 31 March 2024 is short in Berlin: start plus 24 hours would put the end at 01:00 on 1 April.
    QTest::newRow("a 23-hour day") << ber << 1 << int(period::Day) << "2024-03-31 12:00"
                                   << "2024-04-02 12:00"
                                   << "2024-03-31 00:00"
                                   << "2024-04-01 00:00"
                                   << "Weekday" << 0 << true;
    // The opposite case: 3 November 2024 is long in New York, and start plus 24 hours would end
    // the day at 23:00 on the same date.
    QTest::newRow("a 25-hour day") << nyc << 1 << int(period::Day) << "2024-11-03 12:00"
                                   << "2024-11-05 12:00"
                                   << "2024-11-03 00:00"
                                   << "2024-11-04 00:00"
                                   << "Weekday" << 0 << true;
    // 10 March has 23 hours here. Dividing the 23.5 hours elapsed by 24 would give 0 days and the
    // label Today.
    QTest::newRow("yesterday, 23.5 hours after a short day began") << nyc << 1 << int(period::Day) << "2024-03-10 12:00"
                                                                   << "2024-03-11 00:30"
                                                                   << "2024-03-10 00:00"
                                                                   << "2024-03-11 00:00"
                                                                   << "Yesterday" << 0 << true;
    // The first day of this week has 25 hours, so the week has 169. The week of now starts on 17
    // November, 21 days after 27 October, hence 3.
    QTest::newRow("the week of the autumn change from Sunday") << ber << 0 << int(period::Week) << "2024-10-30 12:00"
                                                               << "2024-11-20 12:00"
                                                               << "2024-10-27 00:00"
                                                               << "2024-11-03 00:00"
                                                               << "WeeksAgo" << 3 << true;
    // Going back 72 hours from midnight of Wednesday 3 April would reach 23:00 on 30 March, a day
    // too early for the start of the week.
    QTest::newRow("the week of the spring change from Sunday") << ber << 0 << int(period::Week) << "2024-04-03 12:00"
                                                               << "2024-04-05 12:00"
                                                               << "2024-03-31 00:00"
                                                               << "2024-04-07 00:00"
                                                               << "ThisWeek" << 0 << false;
    // March has 743 hours here; 31 times 24 hours would put the end at 01:00 on 1 April.
    QTest::newRow("a month of the spring change") << nyc << 1 << int(period::Month) << "2024-03-20 12:00"
                                                  << "2024-05-01 12:00"
                                                  << "2024-03-01 00:00"
                                                  << "2024-04-01 00:00"
                                                  << "MonthName" << 2 << true;
  }
  void ranges() {
    QFETCH(QString, zone);
    QFETCH(int, firstWeekday);
    QFETCH(int, kind);
    QFETCH(QString, reference);
    QFETCH(QString, now);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, label);
    QFETCH(int, number);
    QFETCH(bool, canIncrease);
    SetZone(zone);
    const oxa::LocalDateTime nowTime = At(now);
    // The same time is passed as now and as the oldest event, so no period in the table starts
    // after the oldest event.
    const PeriodRange range =
        vul::gui::ComputePeriodRange(static_cast<period::Kind>(kind), At(reference), nowTime, nowTime, firstWeekday);
    QVERIFY(range.active);
    QCOMPARE(Local(range.start), start);
    QCOMPARE(Local(range.end), end);
    QCOMPARE(QString(LabelName(range.label)), label);
    // These four labels name the current period and need no number, so the number column of their
    // rows is not compared.
    if (range.label != PeriodRange::ThisWeek && range.label != PeriodRange::ThisYear &&
        range.label != PeriodRange::Today && range.label != PeriodRange::ThisMonth)
      QCOMPARE(range.number, number);
    QCOMPARE(range.canBeIncreased, canIncrease);
    QVERIFY(!range.canBeDecreased);  // the oldest event is now
  }

  // Checks both sides of the boundary. An event at 23:59 the day before lies ahead of the period's
  // start and allows a step back; one at exactly 00:00 belongs to the period and does not.
  void theOldestEventAllowsMovingBack() {
    SetZone("Europe/Moscow");
    const oxa::LocalDateTime now = At("2024-03-06 15:00");
    const PeriodRange before = vul::gui::ComputePeriodRange(period::Day, now, now, At("2024-03-05 23:59"), 1);
    QVERIFY(before.canBeDecreased);
    const PeriodRange within = vul::gui::ComputePeriodRange(period::Day, now, now, At("2024-03-06 00:00"), 1);
    QVERIFY(!within.canBeDecreased);
  }

  void theEntirePeriodHasNoRange() {
    for (period::Kind kind : {period::All, period::InvalidPeriod}) {
      // The oldest event, -1, is earlier than the reference 0, yet without a range neither arrow
      // may be enabled. Plain ticks are enough, so no zone is set.
      const PeriodRange range = vul::gui::ComputePeriodRange(kind, 0, 0, -1, 1);
      QVERIFY(!range.active);
      QVERIFY(!range.canBeDecreased);
      QVERIFY(!range.canBeIncreased);
      QCOMPARE(vul::gui::PeriodText(range), QString("reports-Entire period"));
    }
  }

  // The arrows move whole periods: from any day of a month or year the next step is the next one.
  void arrowsNeitherStallNorSkip_data() {
    // The references are days on which a naive step goes wrong. From 30 March, a 30 February
    // normalised to 2 March would stall in March; from 30 January it would skip February. From 31
    // December 2024, 366 days forward would skip 2025, and 365 days back would stay in 2024.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("start");
    QTest::newRow("month back from 30 March") << int(period::Month) << -1 << "2023-03-30 12:00"
                                              << "2023-02-01 00:00";
    QTest::newRow("month forward from 30 January") << int(period::Month) << 1 << "2023-01-30 12:00"
                                                   << "2023-02-01 00:00";
    QTest::newRow("year forward from 31 December 2024") << int(period::Year) << 1 << "2024-12-31 12:00"
                                                        << "2025-01-01 00:00";
    QTest::newRow("year back from 31 December 2024") << int(period::Year) << -1 << "2024-12-31 12:00"
                                                     << "2023-01-01 00:00";
    QTest::newRow("day back over the autumn change") << int(period::Day) << -1 << "2024-10-28 00:30"
                                                     << "2024-10-27 00:00";
  }
  void arrowsNeitherStallNorSkip() {
    QFETCH(int, kind);
    QFETCH(int, position);
    QFETCH(QString, reference);
    QFETCH(QString, start);
    SetZone("Europe/Berlin");
    const auto k = static_cast<period::Kind>(kind);
    const oxa::LocalDateTime moved = vul::gui::MovePeriod(k, At(reference), position);
    // Later than every start in the table, so each period lies in the past.
    const oxa::LocalDateTime now = At("2026-01-01 00:00");
    // MovePeriod may return any moment inside the neighbouring period; what counts is the start
    // that ComputePeriodRange derives from it.
    QCOMPARE(Local(vul::gui::ComputePeriodRange(k, moved, now, now, 1).start), start);
  }

  // Twelve single steps lead from March 2024 to March 2023, with the same month number as now. The
  // label must still be MonthName, so the year has to be compared along with the month.
  void twelveMonthsBackNamesTheMonth() {
    SetZone("Europe/Moscow");
    const oxa::LocalDateTime now = At("2024-03-06 15:00");
    oxa::LocalDateTime reference = now;
    for (int i = 0; i < 12; ++i) reference = vul::gui::MovePeriod(period::Month, reference, -1);
    const PeriodRange range = vul::gui::ComputePeriodRange(period::Month, reference, now, now, 1);
    QCOMPARE(range.label, PeriodRange::MonthName);
    QCOMPARE(range.number, 2);
    QCOMPARE(Local(range.start), QString("2023-03-01 00:00"));
  }

  // Covers the way from range to text: the label's key, the count and the dates. The second date
  // is the exclusive end, so the week from Monday 4 March reads up to 11 March.
  void periodTexts() {
    SetZone("Europe/Moscow");
    const oxa::LocalDateTime now = At("2024-03-06 15:00");
    const auto text = [&](period::Kind kind, const QString& reference) {
      return vul::gui::PeriodText(vul::gui::ComputePeriodRange(kind, At(reference), now, now, 1));
    };
    QCOMPARE(text(period::Day, "2024-03-06 10:00"), QString("reports-Today | 06.03.2024"));
    QCOMPARE(text(period::Day, "2024-03-05 10:00"), QString("reports-Yesterday | 05.03.2024"));
    QCOMPARE(text(period::Day, "2024-03-04 10:00"), QString("reports-Monday | 04.03.2024"));
    QCOMPARE(text(period::Week, "2024-03-06 10:00"), QString("reports-This week | 04.03.2024 - 11.03.2024"));
    // The count reaches the translator as the plural number, which puts the 3 into the label.
    QCOMPARE(text(period::Week, "2024-02-14 10:00"), QString("3 weeks ago | 12.02.2024 - 19.02.2024"));
    QCOMPARE(text(period::Month, "2024-02-14 10:00"), QString("reports-February | 01.02.2024 - 01.03.2024"));
    QCOMPARE(text(period::Year, "2022-02-14 10:00"), QString("2 years ago | 01.01.2022 - 01.01.2023"));
  }

  // The test translator does not know these keys, so they come back unchanged. InvalidPeriod
  // shares its name with All.
  void periodNames() {
    QCOMPARE(vul::gui::PeriodName(period::Day), QString("reports-Day"));
    QCOMPARE(vul::gui::PeriodName(period::Week), QString("reports-Week"));
    QCOMPARE(vul::gui::PeriodName(period::Month), QString("reports-Month"));
    QCOMPARE(vul::gui::PeriodName(period::Year), QString("reports-Year"));
    QCOMPARE(vul::gui::PeriodName(period::All), QString("reports-Entire period"));
    QCOMPARE(vul::gui::PeriodName(period::InvalidPeriod), QString("reports-Entire period"));
  }
};

// Runs with a QCoreApplication and no display, which is enough for the translator.
QTEST_GUILESS_MAIN(ReportPeriodTest)
#include "report_period_qtest.moc"

/*
 * Works out which calendar span a report period covers and the texts that name it.
 * ComputePeriodRange reduces the reference instant to a local date, finds the first date of the
 * period and the first one after it, and turns both into midnights; PeriodText then words the
 * result. MovePeriod shifts the reference by one period, ready for the next computation. Days,
 * months and years are counted on local dates rather than on ticks, so the time of day survives a
 * daylight saving change. The only state kept between calls is the translated date format.
 */
#include "gui/reports_manager/report_period.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "vul_utils/calendar_texts.h"
#include "vul_utils/date_to_string.h"

namespace vul::gui {

namespace {

using oxa::LocalDateTime;
using oxa::datetime::ticksPerSecond;

// A local calendar date: month 0 to 11.
struct Date {
  int year = 1970;
  int month = 0;
  int day = 1;
};

// A local date and the time of day of an instant, with the ticks below the second.
struct LocalTime {
  Date date;
  int hour = 0;
  int minute = 0;
  int second = 0;
  LocalDateTime subsecond = 0;
};

// Days since 1970-01-01 of a proleptic Gregorian date (month 0 to 11), and back.
long long DaysFromCivil(int year, int month, int day) {
  // Years run from March here, so January and February count to the year before and a leap day
  // falls at the very end.
  long long y = static_cast<long long>(year) - (month < 2 ? 1 : 0);
  // The shift by 399 makes the division round down for negative years: -1 gives era -1 and year
  // 399 of it, not era 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long mp = (month + 10) % 12;  // March = 0
  // The fraction gives the days before month mp: 31 for April (mp 1), 61 for May (mp 2).
  const long long doy = (153 * mp + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01 the era is 4 and doe 135080, which add up
  // to 719468, so the result is 0.
  return era * 146097 + doe - 719468;
}

Date CivilFromDays(long long days) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long doe = days - era * 146097;
  // Takes the leap days out before dividing by 365. Day 1460 is the leap day closing the fourth
  // year: 1459 / 365 gives year 3, where a plain division would already give 4.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  Date date;
  date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 2 : mp - 10);
  date.year = static_cast<int>(yoe + era * 400 + (date.month < 2 ? 1 : 0));
  return date;
}

long long DayNumber(const Date& date) { return DaysFromCivil(date.year, date.month, date.day); }

// 0 = Sunday.
int WeekdayOf(const Date& date) {
  const long long days = DayNumber(date) + 4;  // 1970-01-01 was a Thursday
  // The second modulo keeps dates before 1970 in 0 to 6: day -5 gives -1, then 6, a Saturday.
  return static_cast<int>(((days % 7) + 7) % 7);
}

Date AddToDate(const Date& date, long long days) { return CivilFromDays(DayNumber(date) + days); }

LocalTime ToLocal(LocalDateTime time) {
  std::tm tm{};
  oxa::datetime::ToBrokenDownLocalTime(time, tm);
  LocalTime local;
  local.date = Date{tm.tm_year + 1900, tm.tm_mon, tm.tm_mday};
  local.hour = tm.tm_hour;
  local.minute = tm.tm_min;
  local.second = tm.tm_sec;
  // The broken-down time ends at whole seconds, so the rest is kept apart for FromLocal to add
  // back; otherwise each move would drop it.
  local.subsecond = time % ticksPerSecond;
  if (local.subsecond < 0) local.subsecond += ticksPerSecond;
  return local;
}

// The instant of a local date and time of day; the time library decides whether daylight saving
// applies there (a time of day that the change skips comes out moved by the change).
LocalDateTime FromLocal(const Date& date, int hour, int minute, int second, LocalDateTime subsecond) {
  std::tm tm{};
  tm.tm_year = date.year - 1900;
  tm.tm_mon = date.month;
  tm.tm_mday = date.day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return oxa::datetime::FromBrokenDownLocalTime(tm) + subsecond;
}

LocalDateTime Midnight(const Date& date) { return FromLocal(date, 0, 0, 0, 0); }

LocalDateTime WithDate(const LocalTime& local, const Date& date) {
  return FromLocal(date, local.hour, local.minute, local.second, local.subsecond);
}

// The date months later (negative: earlier), by the rule of the period arrows.
Date MoveMonths(const Date& date, long long months) {
  // The last day of a month stays the last day, other days are only cut to the month's length.
  // January 30, 2023 moves to February 28, and from there one more month leads to March 31, so two
  // single steps can differ from one step of two.
  const bool lastDay = date.day == DaysInMonth(date.month, date.year);
  // Months counted from year 0 carry over the year's end by themselves: December 2023 plus one is
  // 2023 * 12 + 11 + 1 = 24288, which is month 0 of 2024.
  const long long index = static_cast<long long>(date.year) * 12 + date.month + months;
  Date moved;
  moved.year = static_cast<int>(index >= 0 ? index / 12 : (index - 11) / 12);
  moved.month = static_cast<int>(index - static_cast<long long>(moved.year) * 12);
  const int length = DaysInMonth(moved.month, moved.year);
  moved.day = lastDay ? length : std::min(date.day, length);
  return moved;
}

// The time years later (negative: earlier) on the same day, or the last of a shorter February.
LocalDateTime MoveYears(LocalDateTime time, int years) {
  const LocalTime local = ToLocal(time);
  Date moved = local.date;
  moved.year += years;
  // February 29, 2024 becomes February 28, 2025; moving back gives February 28, 2024, since the
  // last day is not kept as in MoveMonths.
  moved.day = std::min(moved.day, DaysInMonth(moved.month, moved.year));
  return WithDate(local, moved);
}

// The format of the selector's dates, as UTF-8, translated on first use and kept.
const std::string& DayFormat() {
  static const std::string format = qtTrId("datetime-format-day").toUtf8().toStdString();
  return format;
}

QString FormatDay(LocalDateTime time) {
  const std::string text = vul::utils::DateToString(static_cast<time_t>(time / ticksPerSecond), DayFormat().c_str());
  return QString::fromUtf8(text.c_str(), static_cast<int>(text.size()));
}

QString LabelText(const PeriodRange& range) {
  QString text;
  switch (range.label) {
    case PeriodRange::Today:
      return qtTrId("reports-Today");
    case PeriodRange::Yesterday:
      return qtTrId("reports-Yesterday");
    case PeriodRange::Weekday:
      GetLocalizedDayOfWeek(static_cast<uint32_t>(range.number), text);
      return text;
    case PeriodRange::ThisWeek:
      return qtTrId("reports-This week");
    case PeriodRange::WeeksAgo:
      // The number passed to qtTrId also selects the plural form of the translation.
      return qtTrId("reports-n weeks ago", range.number);
    case PeriodRange::ThisMonth:
      return qtTrId("reports-This month");
    case PeriodRange::MonthName:
      GetLocalizedMonth(static_cast<uint32_t>(range.number), text);
      return text;
    case PeriodRange::ThisYear:
      return qtTrId("reports-This year");
    case PeriodRange::YearsAgo:
      return qtTrId("reports-n years ago", range.number);
    case PeriodRange::EntirePeriod:
      break;
  }
  return qtTrId("reports-Entire period");
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int month, int year) {
  // Months count from 0, so 1 is February; a month outside the year has no days instead of
  // failing.
  if (month < 0 || month > 11) return 0;
  if (month == 1) return IsLeapYear(year) ? 29 : 28;
  if (month == 3 || month == 5 || month == 8 || month == 10) return 30;
  return 31;
}

// A negative count goes back. The step is made on the date, so 10:00 stays 10:00 even across a day
// of 23 or 25 hours.
LocalDateTime AddDays(LocalDateTime time, int count) {
  if (count == 0) return time;
  const LocalTime local = ToLocal(time);
  return WithDate(local, AddToDate(local.date, count));
}

LocalDateTime AddMonths(LocalDateTime time, int count) {
  // Unlike AddDays, a negative count changes nothing here, which is why MovePeriod calls
  // SubtractMonths to go back.
  if (count <= 0) return time;
  const LocalTime local = ToLocal(time);
  return WithDate(local, MoveMonths(local.date, count));
}

LocalDateTime SubtractMonths(LocalDateTime time, int count) {
  if (count <= 0) return time;
  const LocalTime local = ToLocal(time);
  return WithDate(local, MoveMonths(local.date, -static_cast<long long>(count)));
}

LocalDateTime AddYears(LocalDateTime time, int count) { return count <= 0 ? time : MoveYears(time, count); }

LocalDateTime SubtractYears(LocalDateTime time, int count) { return count <= 0 ? time : MoveYears(time, -count); }

// Only the sign of position matters: 5 moves as far as 1, a single period. A kind without a
// calendar length leaves the reference as it is.
LocalDateTime MovePeriod(period::Kind kind, LocalDateTime reference, int position) {
  if (position == 0) return reference;
  const bool forward = position > 0;
  switch (kind) {
    case period::Day:
      return AddDays(reference, forward ? 1 : -1);
    case period::Week:
      return AddDays(reference, forward ? 7 : -7);
    case period::Month:
      return forward ? AddMonths(reference, 1) : SubtractMonths(reference, 1);
    case period::Year:
      return forward ? AddYears(reference, 1) : SubtractYears(reference, 1);
    default:
      return reference;
  }
}

// The range runs from start up to but not including end. The reference may be any instant inside
// the period; now decides the label and whether a later period exists, oldestEvent whether an
// earlier one is worth showing.
PeriodRange ComputePeriodRange(period::Kind kind, LocalDateTime reference, LocalDateTime now, LocalDateTime oldestEvent,
                               int firstWeekday) {
  PeriodRange range;
  range.kind = kind;
  if (kind != period::Day && kind != period::Week && kind != period::Month && kind != period::Year) return range;

  const Date referenceDate = ToLocal(reference).date;
  const Date nowDate = ToLocal(now).date;
  Date first = referenceDate;
  Date afterLast = referenceDate;
  switch (kind) {
    case period::Day: {
      afterLast = AddToDate(first, 1);
      const long long days = DayNumber(nowDate) - DayNumber(first);
      // Dates are compared, not hours: 23:59 last night is already Yesterday at 00:01. A reference
      // date after today is also labelled Today, and from two days back the weekday is named.
      range.label = days < 1 ? PeriodRange::Today : days < 2 ? PeriodRange::Yesterday : PeriodRange::Weekday;
      range.number = WeekdayOf(first);
      break;
    }
    case period::Week: {
      // Back to the locale's first weekday: at most six days.
      const int steps = ((WeekdayOf(first) - firstWeekday) % 7 + 7) % 7;
      // With Monday (1) as first weekday, a Sunday (0) gives 6 steps and so closes its week, while
      // a Monday gives 0.
      first = AddToDate(first, -steps);
      afterLast = AddToDate(first, 7);
      // Counted from the first day of the week, so 7 to 13 days make one week ago and 14 make two,
      // whatever weekday today is.
      const long long days = DayNumber(nowDate) - DayNumber(first);
      range.label = days >= 7 ? PeriodRange::WeeksAgo : PeriodRange::ThisWeek;
      range.number = static_cast<int>(days / 7);
      break;
    }
    case period::Month:
      // Must come before MoveMonths: from the 1st, which is no month's last day, the move lands on
      // the 1st of the next month.
      first.day = 1;
      afterLast = MoveMonths(first, 1);
      range.label = referenceDate.year == nowDate.year && referenceDate.month == nowDate.month ? PeriodRange::ThisMonth
                                                                                               : PeriodRange::MonthName;
      range.number = referenceDate.month;
      break;
    default:  // Year
      first.month = 0;
      first.day = 1;
      afterLast = first;
      afterLast.year += 1;
      range.number = nowDate.year - first.year;
      range.label = range.number != 0 ? PeriodRange::YearsAgo : PeriodRange::ThisYear;
      break;
  }
  range.active = true;
  range.start = Midnight(first);
  range.end = Midnight(afterLast);
  // An event exactly at start lies inside this period, so only an older one allows a step back;
  // now exactly at end already belongs to the next period.
  range.canBeDecreased = oldestEvent < range.start;
  range.canBeIncreased = now >= range.end;
  return range;
}

QString PeriodText(const PeriodRange& range) {
  if (!range.active) return LabelText(range);
  const QString label = LabelText(range);
  const QString from = FormatDay(range.start);
  if (range.kind == period::Day) return qtTrId("reports-day, from").arg(label, from);
  const QString to = FormatDay(range.end);
  const QString text = range.kind == period::Week    ? qtTrId("reports-week, from - to")
                       : range.kind == period::Month ? qtTrId("reports-month, from - to")
                                                     : qtTrId("reports-year, from - to");
  // Passing all three texts in one call replaces the placeholders in a single pass, so a percent
  // sign inside a label or date is not taken for another placeholder.
  return text.arg(label, from, to);
}

// Names the kind alone, without dates; a value outside the four calendar kinds reads as the entire
// period.
QString PeriodName(int kind) {
  switch (kind) {
    case period::Day:
      return qtTrId("reports-Day");
    case period::Week:
      return qtTrId("reports-Week");
    case period::Month:
      return qtTrId("reports-Month");
    case period::Year:
      return qtTrId("reports-Year");
    default:
      return qtTrId("reports-Entire period");
  }
}

}  // namespace vul::gui

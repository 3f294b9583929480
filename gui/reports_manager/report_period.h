// The calendar of the reports: the period kinds, the steps of the period arrows, the range and the
// label of the period shown, and its text. Calendar fields are those of the local time zone. Every
// step works on the local date (and keeps the local time of day), and every boundary is a local
// midnight, so that days of 23 or 25 hours around a daylight-saving change, months of any length
// and leap years move by whole calendar units.
#pragma once

#include <QString>

#include "oxa/datetime.h"

namespace vul::gui {

// The period kinds; the event list model publishes the same values as its EventPeriod.
namespace period {
enum Kind : int { Day = 0, Week = 1, Month = 2, Year = 3, All = 4, InvalidPeriod = 5 };
}  // namespace period

// A year divisible by 4 and either not by 100 or by 400.
bool IsLeapYear(int year);
// Days of a month 0 (January) to 11 of a year; 0 for a month above 11 (or below 0).
int DaysInMonth(int month, int year);

// The time moved by whole local calendar units, keeping the local time of day. A date on the last
// day of its month lands on the last day of the target month; any other day keeps its number, or
// the last day of the target month when that is shorter (30 January + 1 month is 28 February).
// A count of 0 or less returns the time unchanged. The conversions throw
// oxa::datetime::TimeSystemError for times the C library cannot represent.
oxa::LocalDateTime AddDays(oxa::LocalDateTime time, int count);  // count may be negative
oxa::LocalDateTime AddMonths(oxa::LocalDateTime time, int count);
oxa::LocalDateTime SubtractMonths(oxa::LocalDateTime time, int count);
oxa::LocalDateTime AddYears(oxa::LocalDateTime time, int count);
oxa::LocalDateTime SubtractYears(oxa::LocalDateTime time, int count);

// The reference time moved to the next (position > 0) or previous (position < 0) period of the
// kind; All and InvalidPeriod do not move.
oxa::LocalDateTime MovePeriod(period::Kind kind, oxa::LocalDateTime reference, int position);

// The period that holds the reference time, and what its selector shows.
struct PeriodRange {
  enum Label {
    Today,         // the day of now
    Yesterday,     // the day before now's
    Weekday,       // an older (or later) day: the weekday of start, number 0 = Sunday
    ThisWeek,      // less than 7 days from start to now's date
    WeeksAgo,      // number whole weeks from start to now's date
    ThisMonth,     // the month and year of now
    MonthName,     // another month: number 0 = January
    ThisYear,      // the year of now
    YearsAgo,      // number calendar years before now's
    EntirePeriod,  // All, or no valid kind
  };

  period::Kind kind = period::InvalidPeriod;
  bool active = false;           // false for All (and InvalidPeriod): no date condition
  oxa::LocalDateTime start = 0;  // local midnight that begins the period
  oxa::LocalDateTime end = 0;    // local midnight after the period (exclusive)
  Label label = EntirePeriod;
  int number = 0;
  bool canBeDecreased = false;  // an older event exists: the oldest one is before start
  bool canBeIncreased = false;  // now lies at or after end
};

// The range of the kind around the reference time, with now, the time of the oldest stored event
// and the locale's first weekday (0 = Sunday). Throws as the calendar steps do.
PeriodRange ComputePeriodRange(period::Kind kind, oxa::LocalDateTime reference, oxa::LocalDateTime now,
                               oxa::LocalDateTime oldestEvent, int firstWeekday);

// The text of the selector: the label, and the dates of start and of end (the day after the
// period) in the translation of "datetime-format-day" (taken once per process), by the kind's
// text ("reports-day, from" and its week, month and year forms), or "reports-Entire period".
// Throws std::out_of_range for a date format that strftime cannot use.
QString PeriodText(const PeriodRange& range);

// The translated name of a period kind ("reports-Day" ... "reports-Year"; any other value
// "reports-Entire period").
QString PeriodName(int kind);

}  // namespace vul::gui

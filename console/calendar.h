#pragma once
// Calendar dates: what Clock::today reads, and what a replay keeps of the day it was played on.

#include <cstdint>
#include <string>

namespace qx {

// A proleptic Gregorian date.
struct CalendarDate {
  int year = 1970, month = 1, day = 1;
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Days since 1970-01-01, and back.
int64_t daysSinceEpoch(CalendarDate date);
CalendarDate dateFromDays(int64_t days);
// "2026-12-21".
std::string dateText(CalendarDate date);

}  // namespace qx

// Calendar dates and their day numbers, both ways, across leap days, centuries and 1970.
#include "console/calendar.h"

#include <gtest/gtest.h>

#include <string>

namespace qx {
namespace {

TEST(Calendar, DatesAndDaysSinceEpoch) {
  const struct {
    CalendarDate date;
    int64_t days;
  } table[] = {
      {{1970, 1, 1}, 0},         {{1969, 12, 31}, -1},   {{1900, 3, 1}, -25508},
      {{2000, 2, 29}, 11016},    {{2000, 3, 1}, 11017},  {{2024, 3, 5}, 19787},
      {{2026, 12, 21}, 20808},   {{2100, 2, 28}, 47540}, {{2100, 3, 1}, 47541},
      {{9999, 12, 31}, 2932896},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::to_string(row.date.year) + "-" + std::to_string(row.date.month) + "-" +
                 std::to_string(row.date.day));
    EXPECT_EQ(daysSinceEpoch(row.date), row.days);
    EXPECT_EQ(dateFromDays(row.days), row.date);
  }
}

}  // namespace
}  // namespace qx

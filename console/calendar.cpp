#include "console/calendar.h"

#include <chrono>

#include "console/numbers.h"

namespace qx {

// The C++20 calendar of <chrono>, which both g++ 12's libstdc++ and the libc++ of Debian's
// Emscripten 3.1.6 have. Neither has its time zones (current_zone, zoned_time): a local date
// comes from the host's own local time.

int64_t daysSinceEpoch(CalendarDate date) {
  using namespace std::chrono;
  const year_month_day ymd{year{date.year}, month{static_cast<unsigned>(date.month)},
                           day{static_cast<unsigned>(date.day)}};
  return sys_days{ymd}.time_since_epoch().count();
}

CalendarDate dateFromDays(int64_t days) {
  using namespace std::chrono;
  const year_month_day ymd{sys_days{std::chrono::days{days}}};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::string dateText(CalendarDate date) {
  return zeroPadded(date.year, 4) + "-" + zeroPadded(date.month, 2) + "-" + zeroPadded(date.day, 2);
}

}  // namespace qx

#include "platform/system_clock.h"

#include <time.h>

namespace qx {

LocalTime SystemClock::now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  return LocalTime{
      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
      // a leap second (60) is still within the same minute's last second
      local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(ts.tv_nsec / 10'000'000)};
}

CalendarDate SystemClock::today() {
  const LocalTime time = now();
  return {time.year, time.month, time.day};
}

}  // namespace qx

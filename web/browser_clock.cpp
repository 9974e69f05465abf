/*
 * Takes the local time from a JavaScript Date in one call that fills seven ints in LocalTime's
 * order, the last in hundredths of a second, so 987 ms gives 98.
 */
#include "web/browser_clock.h"

#include <emscripten.h>

namespace qx {
namespace {

// clang-format off
EM_JS(void, pageNow, (int* out), {
  const d = new Date();
  HEAP32.set([d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(),
              d.getSeconds(), Math.floor(d.getMilliseconds() / 10)], out >> 2);
});
// clang-format on

}  // namespace

LocalTime BrowserClock::now() {
  int f[7];
  pageNow(f);
  return LocalTime{f[0], f[1], f[2], f[3], f[4], f[5], f[6]};
}

CalendarDate BrowserClock::today() {
  const LocalTime time = now();
  return {time.year, time.month, time.day};
}

}  // namespace qx

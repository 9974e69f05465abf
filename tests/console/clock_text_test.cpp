// The clock text of the play menu and the final score box.
#include "console/clock_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/headless.h"

namespace qx {
namespace {

TEST(ClockText, MinutesAndSecondsInTwoColumnsEach) {
  struct Case {
    int16_t minutes, seconds;
    const char* shown;
  };
  // Minutes from 1 to 9 are padded with a blank, but zero shows as 00. A negative minute or second
  // shows the clock as run out, 00:00.
  const Case cases[] = {
      {1, 30, "TIME:  1:30"},  {1, 5, "TIME:  1:05"}, {0, 20, "TIME: 00:20"},
      {-1, 0, "TIME: 00:00"},  {1, 0, "TIME:  1:00"}, {0, -3, "TIME: 00:00"},
      {12, 59, "TIME: 12:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    test::HeadlessConsole h;
    // Twelve cells are filled and the clock takes eleven, so the x left in column 21 shows that it
    // writes no further.
    h.console.printAt(3, 10, std::string(12, 'x'));
    printClock(h.console, 3, 10, "TIME: ", c.minutes, c.seconds);
    std::string row;
    for (int column = 10; column < 22; ++column)
      row += static_cast<char>(h.console.screen().at(3, column).ch);
    EXPECT_EQ(row, std::string(c.shown) + "x");
  }
}

}  // namespace
}  // namespace qx

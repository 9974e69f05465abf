/*
 * Prints the label and minutes first, then places the colon and seconds by absolute column, so
 * they stay put whatever the minutes printed.
 */
#include "console/clock_text.h"

#include <string>

namespace qx {

void printClock(Console& console, int row, int column, std::string_view label, int16_t minutes,
                int16_t seconds) {
  console.locate(row, column);
  if (minutes <= 0) {
    console.print(std::string(label) + "00");
  } else {
    console.printUsing(std::string(label) + "##", minutes);
  }
  // A five-character label at column 10 puts the colon at 10 + 5 + 2 = 17.
  const int colon = column + static_cast<int>(label.size()) + 2;
  console.printAt(row, colon, ":");
  if (seconds <= 0) {
    console.printAt(row, colon + 1, "00");
  } else if (seconds <= 9) {
    console.printAt(row, colon + 1, "0");
    console.locate(row, colon + 2);
    console.printInteger(seconds);
  } else {
    console.printUsingAt(row, colon + 1, "##", seconds);
  }
}

}  // namespace qx

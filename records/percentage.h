#pragma once
// The percentage shown on the statistics screens and in the report.

#include <cstdint>

namespace qx {

// part / whole x 100, rounded to the nearest whole number (halves to even). A zero divisor gives
// 0 and a result beyond the 16-bit range is clamped to it: damaged or hand-edited records can
// hold counters that the game never writes, and those must not stop the program.
int16_t percentage(double part, double whole);

}  // namespace qx

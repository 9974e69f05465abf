#pragma once
// The game clock as the screens show it.

#include <cstdint>
#include <string_view>

#include "console/console.h"

namespace qx {

// From (row, column): `label` and the minutes right-aligned in two columns ("00" when none are
// left), then ":" and the seconds in two columns ("00" at or below zero, a leading "0" below 10).
// The ":" stands at a fixed column, two after the label.
void printClock(Console& console, int row, int column, std::string_view label, int16_t minutes,
                int16_t seconds);

}  // namespace qx

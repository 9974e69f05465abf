#pragma once
// The speed screen's settings: where the bar ends when Enter is pressed, and what that sets.

#include <array>

namespace qx {

struct SpeedSetting {
  int speedCursor;
  float speedFactor;
  float speedMarker;
};

inline constexpr int kSlowestCursor = 35;
inline constexpr int kFastestCursor = 44;

// clang-format off
inline constexpr std::array<SpeedSetting, 10> kSpeedTable{{
  // cursor factor marker
  {35,     32,    1},
  {36,     25,    2},
  {37,     18,    3},
  {38,     12,    4},
  {39,      8,    5},
  {40,      6,    6},
  {41,      5,    7},
  {42,      3,    8},
  {43,      2,    9},
  {44,      1,   10},
}};
// clang-format on

static_assert(kSpeedTable.size() == kFastestCursor - kSlowestCursor + 1);
static_assert([] {
  for (size_t i = 0; i < kSpeedTable.size(); ++i) {
    if (kSpeedTable[i].speedCursor != kSlowestCursor + static_cast<int>(i)) return false;
    if (kSpeedTable[i].speedMarker != static_cast<float>(i + 1)) return false;
    if (i > 0 && kSpeedTable[i].speedFactor >= kSpeedTable[i - 1].speedFactor) return false;
  }
  return true;
}());

}  // namespace qx

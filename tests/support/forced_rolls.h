#pragma once
// A generator that gives chosen rolls: searches the reseed values for one whose first draws are
// the wanted rolls, so a test can force a play's row, a clock run-off or a kick.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "console/rng.h"

namespace qx::test {

struct WantedRoll {
  int range;  // roll(range)
  int value;  // 0..range-1
};

// An Rng whose next draws are roll(range) == value for each wanted roll in order. Fails the test
// when no reseed value gives them.
inline Rng rngGiving(std::initializer_list<WantedRoll> rolls) {
  for (int n = 0; n < 65536; ++n) {
    Rng rng;
    rng.reseed(static_cast<int16_t>(n));
    bool match = true;
    for (const WantedRoll& roll : rolls) {
      if (rng.roll(roll.range) != roll.value) {
        match = false;
        break;
      }
    }
    if (match) {
      Rng result;
      result.reseed(static_cast<int16_t>(n));
      return result;
    }
  }
  ADD_FAILURE() << "no reseed value gives the wanted rolls";
  return Rng{};
}

}  // namespace qx::test

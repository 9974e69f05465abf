/*
 * Steps a 32-bit linear congruential generator and rounds computed values to 16 bits; the same
 * seed and order of draws give the same results.
 */
#include "console/rng.h"

#include <cmath>

#include "console/runtime_error.h"

namespace qx {

void Rng::reseed(int16_t n) {
  seed_ = static_cast<uint16_t>(n) * 65537u;
}

double Rng::next() {
  seed_ = seed_ * 214013u + 2531011u;
  return static_cast<double>(seed_ & 0xFFFFFu) / 1048576.0;
}

double Rng::roll(int n) {
  return std::floor(next() * n);
}

int16_t roundToInt(double x) {
  // Written out rather than left to the floating-point rounding mode.
  double whole = std::floor(x);
  double fraction = x - whole;
  const bool odd = std::floor(whole / 2.0) != whole / 2.0;
  // 2.5 stays 2 and 3.5 becomes 4; -2.5 has the odd floor -3 and becomes -2.
  if (fraction > 0.5 || (fraction == 0.5 && odd)) whole += 1.0;
  // Negated so that a NaN, which fails both comparisons, throws too.
  if (!(whole >= -32768.0 && whole <= 32767.0)) throw RuntimeError(ErrorNumber::Overflow);
  return static_cast<int16_t>(whole);
}

}  // namespace qx

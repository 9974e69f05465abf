#pragma once
// The pseudo-random generator that decides every outcome of the game, and the rounding rule used
// wherever a computed value becomes an integer.

#include <cstdint>

namespace qx {

class Rng {
 public:
  static constexpr uint32_t kStartSeed = 1210877285;

  // Both 16-bit halves of the seed become n.
  void reseed(int16_t n);
  // A value in [0, 1): the low 20 bits of the stepped seed over 2^20.
  double next();
  // floor(next() * n): a whole number 0..n-1.
  double roll(int n);
  uint32_t seed() const { return seed_; }

 private:
  uint32_t seed_ = kStartSeed;
};

// Nearest integer, exact halves to the even neighbour; RuntimeError 34 outside -32768..32767.
int16_t roundToInt(double x);

}  // namespace qx

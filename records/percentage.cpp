/*
 * Clamps the quotient before rounding it, since 32767.5 would round to 32768, outside int16_t.
 */
#include "records/percentage.h"

#include "console/rng.h"

namespace qx {

int16_t percentage(double part, double whole) {
  if (whole == 0) return 0;
  double value = part / whole * 100;
  if (value >= 32767.5) return 32767;
  if (value <= -32768.5) return -32768;
  return roundToInt(value);
}

}  // namespace qx

#pragma once
// The host's wall clock.

#include "console/host.h"

namespace qx {

// Reads CLOCK_REALTIME and converts it with localtime_r, so a faked or frozen wall clock (for
// example under libfaketime) is what the game sees.
class SystemClock : public Clock {
 public:
  LocalTime now() override;
  CalendarDate today() override;
};

}  // namespace qx

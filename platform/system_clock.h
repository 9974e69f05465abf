#pragma once
// The host's local time of day and date.

#include "console/host.h"

namespace qx {

// Reads CLOCK_REALTIME and converts it with localtime_r, so a faked or frozen wall clock (for
// example under libfaketime) is what the game sees.
class SystemClock : public Clock {
 public:
  LocalTime now() override;
};

}  // namespace qx

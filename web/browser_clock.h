#pragma once
// The page's local time of day and date (its wall clock, which a test may freeze).

#include "console/host.h"
#include "replay/replay.h"

namespace qx {

// The page's date in UTC, the day a drive of the day is played on.
UtcDate browserUtcDate();

class BrowserClock : public Clock {
 public:
  LocalTime now() override;
};

}  // namespace qx

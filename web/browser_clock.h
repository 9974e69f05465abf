#pragma once
// The page's local time of day and date (its wall clock, which a test may freeze).

#include "console/host.h"

namespace qx {

class BrowserClock : public Clock {
 public:
  LocalTime now() override;
};

}  // namespace qx

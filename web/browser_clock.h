#pragma once
// The page's wall clock, which a test may freeze.

#include "console/host.h"

namespace qx {

class BrowserClock : public Clock {
 public:
  LocalTime now() override;
  CalendarDate today() override;
};

}  // namespace qx

#pragma once
// The host printer: collects one report's bytes and, when the report is complete, hands them to
// the print spooler or appends them to REPORT.PRN in the working directory.

#include <string>
#include <string_view>

#include "console/host.h"

namespace qx {

// Where a finished report goes. When LPDEST (or else PRINTER) names a destination and `lp` is
// found on PATH, the report is run through `lp -d DEST` (started with an argument vector, never a
// shell) as UTF-8 text; when there is no destination, or lp cannot be started or exits non-zero,
// the code page 437 bytes are appended unchanged to REPORT.PRN so that no report is lost.
class SystemPrinter : public Printer {
 public:
  SystemPrinter() = default;
  void write(std::string_view bytes) override;
  void endJob() override;

 private:
  std::string job_;
};

}  // namespace qx

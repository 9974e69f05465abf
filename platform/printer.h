#pragma once
// The host printer: collects one report's bytes and, when the report is complete, hands them to
// the print spooler or appends them to REPORT.PRN in the play folder.

#include <string>
#include <string_view>

#include "console/host.h"

namespace qx {

// Where a finished report goes.
struct PrintRoute {
  std::string destination;  // the spooler's destination; empty: no spooler
  std::string searchPath;   // where `lp` is looked for, PATH style
  std::string reportFile = "REPORT.PRN";
};

// The route the environment names: LPDEST, or else PRINTER, and PATH; REPORT.PRN in `folder`
// (the working directory when empty).
PrintRoute routeFromEnvironment(const std::string& folder);

// With a destination and `lp` found on the search path, runs `lp -d DEST` (from an argument
// vector, never through a shell) and feeds it the report as UTF-8 text with its CR LF line ends.
// When there is no destination, or lp cannot be started or exits non-zero, appends the code page
// 437 bytes unchanged to the report file, so that no report is lost.
void deliverReport(std::string_view bytes, const PrintRoute& route);

// The Printer of the program: every job is delivered by the route of the environment at the time
// the job ends.
class SystemPrinter : public Printer {
 public:
  explicit SystemPrinter(std::string folder = "");
  void write(std::string_view bytes) override;
  void endJob() override;

 private:
  std::string folder_;
  std::string job_;
};

}  // namespace qx

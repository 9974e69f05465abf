#pragma once
// The host printer: collects one report's bytes and, when the report is complete, hands them to
// the print spooler or appends them to REPORT.PRN in the play folder. Nothing of this is shown on
// the game screen (device errors never prompt the player); where each report went is told once,
// in one line, when the run ends.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"

namespace qx {

// Where a finished report goes.
struct PrintRoute {
  std::string destination;  // the spooler's destination; empty: no spooler
  std::string searchPath;   // where `lp` is looked for, PATH style
  std::string reportFile = "REPORT.PRN";
  // How long lp may take the report before the game goes on without it; tests shorten it.
  std::chrono::seconds spoolerTimeLimit{30};
};

// The route the environment names: LPDEST, or else PRINTER, and PATH; REPORT.PRN in `folder`
// (the working directory when empty).
PrintRoute routeFromEnvironment(const std::string& folder);

// With a destination and `lp` found on the search path, runs `lp -d DEST` (from an argument
// vector, never through a shell, in its own process group, its output sent to /dev/null) and
// feeds it the report as UTF-8 text with its CR LF line ends. When there is no destination, or lp
// cannot be started, exits non-zero, or has not finished within the time limit (it is then left
// running on its own), appends the code page 437 bytes unchanged to the report file.
//
// While lp runs, SIGTERM, SIGHUP and SIGQUIT end the game as everywhere else (ProgramEnd with
// 128 + the signal; lp is left running); a Ctrl-C does not cut the report off.
//
// lp also gets the report's title (-t, its first line). After lp has ended, the bytes it left
// unread in the pipe are counted: a report it did not read whole counts as not printed. A
// REPORT.PRN that is not a regular file (a FIFO, a device) is not written, and opening it never
// waits.
//
// Returns what became of the report and where it went, for the end-of-run line, e.g. "sent to
// lp -d office", "appended to /home/ann/REPORT.PRN", "not printed by lp -d office (exit status
// 1), appended to ...", "lost: /home/ann/REPORT.PRN: Is a directory", "not written:
// /home/ann/REPORT.PRN is not a regular file", "cut after 69 of 211 lines (...)".
enum class DeliveryKind { Sent, Filed, FiledInstead, Cut, Lost };
struct Delivery {
  DeliveryKind kind;
  std::string where;
};
Delivery deliverReport(std::string_view bytes, const PrintRoute& route);

// The Printer of the program: every job is delivered by the route of the environment at the time
// the job ends.
class SystemPrinter : public Printer {
 public:
  explicit SystemPrinter(std::string folder = "");
  void write(std::string_view bytes) override;
  Task<> endJob() override;

  // "quorvandelistrax: report appended to /home/ann/REPORT.PRN\n" and the like: one line on where
  // the run's reports went, or "" when none was printed.
  std::string endOfRunLine() const;
  // The same for the farewell box, which a player started from a desktop entry sees when the
  // terminal closes with the game: "REPORT SENT TO THE PRINTER", "REPORTS SAVED IN REPORT.PRN",
  // "A REPORT LOST: REPORT.PRN NOT WRITTEN"; the worst outcome when they differ.
  std::string farewellNote() const override;

 private:
  std::string folder_;
  std::string job_;
  std::vector<Delivery> deliveries_;
};

}  // namespace qx

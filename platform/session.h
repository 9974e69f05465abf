#pragma once
// One run of the console on the real terminal, and every way out of it.
//
// runOnTerminal starts the terminal (stdin and stdout must be terminals; installSignalHandlers()
// must have run), builds a Console on it and calls `body` with the console and the terminal (the
// game uses only the console; test drivers may show a screen on the terminal directly). It returns
// the process exit status:
//   body returns         console.endProgram() runs; status 0.
//   ProgramEnd{s}        (endProgram, Ctrl-C, a break request, SIGTERM/SIGHUP/SIGQUIT) status s.
//   RuntimeError n       the report is printed on the game screen at the cursor, endProgram runs,
//                        and after the terminal is restored "quorvandelistrax: " and the report
//                        (with its detail) go to stderr; status n, so a failure is never 0.
//   any other exception  the terminal is restored and the error goes to stderr; status 70.
// The terminal is restored on every path. After a normal end and after a run-time error the last
// screen's text is written again on the terminal's main screen, where it stays in view (the
// alternate screen it was drawn on is gone once the terminal is restored); after a signal it is
// not. When the terminal cannot be started, the reason goes to stderr and the status is kExitUsage.
// On every path where the terminal was started, if a report was printed during the run, the
// printer's end-of-run line (where the report went) goes to stderr first, after the terminal is
// restored.

//
// runReplayOnTerminal does the same for a recorded run, on a ReplayHost (replay/replay_host.h)
// over the real terminal at `pace`, the real one marked with `mark` (see NcursesTerminal::markAs):
// nothing is printed or written anywhere.

#include <functional>
#include <string_view>

#include "console/console.h"
#include "console/host.h"
#include "platform/printer.h"
#include "replay/replay.h"
#include "replay/replay_terminal.h"

namespace qx {

int runOnTerminal(SystemPrinter& printer, Clock& clock,
                  const std::function<void(Console&, Terminal&)>& body);

int runReplayOnTerminal(const Replay& replay, ReplayPace pace, std::string_view mark,
                        const std::function<void(Console&)>& body);

}  // namespace qx

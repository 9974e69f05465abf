#pragma once
// One run of the console in the page, and every way out of it.
//
// runInBrowser builds a Console on the page's terminal and runs `body` with it, then tells the
// page that the run has ended; the task's result is the exit status (runToEnd's). Every ending
// leaves the last screen as it stands:
//   body returns         console.endProgram() runs.
//   ProgramEnd           (endProgram, Ctrl-C) nothing more.
//   RuntimeError n       the report is printed on the game screen at the cursor and endProgram
//                        runs; "quorvandelistrax: " and the report with its detail go to the
//                        page's error log.
//   any other exception  the error goes to the page's error log.
// The page then offers to start again.
//
// runReplayInBrowser does the same for a recorded run, on a ReplayHost over the page's terminal
// (replay/replay_host.h), whose pace and hold the page sets through the exported
// qx_web_replay_pace (0 normal, 1 fast) and qx_web_replay_hold (1 held, 0 going on); no stored
// file is touched.

#include <string>

#include "console/console.h"
#include "console/host.h"
#include "console/run_to_end.h"
#include "replay/replay.h"
#include "replay/replay_terminal.h"

namespace qx {

Task<int> runInBrowser(Printer& printer, Clock& clock, RunBody body);

Task<int> runReplayInBrowser(const Replay& replay, ReplayPace pace, RunBody body);

// The address's fragment ("#daily", "#replay=CODE"), "" when there is none.
std::string pageFragment();

// Hands the page a finished run's replay code, result card and result line (run/card.h's
// resultLine; qxPage.runRecorded, when the page has it), to keep and to show.
void tellRunRecorded(const std::string& code, const std::string& card, const std::string& line);

// Tells the page that the replay it was asked for cannot be played, and why (qxPage.ended).
void tellReplayRefused(const std::string& message);

}  // namespace qx

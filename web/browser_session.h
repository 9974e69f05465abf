#pragma once
// One run of the console in the page, and every way out of it.
//
// runInBrowser builds a Console on the page's terminal and calls `body` with it, then tells the
// page that the run has ended. Every ending leaves the last screen as it stands:
//   body returns         console.endProgram() runs.
//   ProgramEnd           (endProgram, Ctrl-C) nothing more.
//   RuntimeError n       the report is printed on the game screen at the cursor and endProgram
//                        runs; "quorvandelistrax: " and the report with its detail go to the
//                        page's error log.
//   any other exception  the error goes to the page's error log.
// The page then offers to start again.

#include <functional>

#include "console/console.h"
#include "console/host.h"

namespace qx {

void runInBrowser(Printer& printer, Clock& clock, const std::function<void(Console&)>& body);

}  // namespace qx

// The browser entry: the game on the page's host, its files kept in the browser (see
// web/browser_session.h for the ways a run ends).

#include "game/program.h"
#include "web/browser_clock.h"
#include "web/browser_files.h"
#include "web/browser_session.h"

int main() {
  qx::BrowserPrinter printer;
  qx::BrowserClock clock;
  qx::BrowserRecordFileOpener opener;
  qx::runInBrowser(printer, clock,
                   [&opener](qx::Console& console) { qx::runProgram(console, opener); });
  return 0;
}

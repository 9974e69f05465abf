// The browser entry: the game on the page's host, its files kept in the browser (see
// web/browser_session.h for the ways a run ends).

#include "console/rng.h"
#include "game/game.h"
#include "game/phases.h"
#include "records/team_file.h"
#include "web/browser_clock.h"
#include "web/browser_files.h"
#include "web/browser_session.h"

int main() {
  qx::BrowserPrinter printer;
  qx::BrowserClock clock;
  qx::BrowserRecordFileOpener opener;
  qx::runInBrowser(printer, clock, [&opener](qx::Console& console) {
    qx::TeamFile teamFile(opener);
    qx::Rng rng;
    qx::Game game{console, rng, teamFile};
    qx::runGame(game);
  });
  return 0;
}

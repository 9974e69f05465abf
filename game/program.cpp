#include "game/program.h"

#include "console/rng.h"
#include "game/game.h"
#include "game/phases.h"

namespace qx {

// Joins the console, generator and team file in one Game for runGame.
void runProgram(Console& console, RecordFileOpener& opener) {
  TeamFile teamFile(opener);
  Rng rng;
  Game game{console, rng, teamFile};
  runGame(game);
}

}  // namespace qx

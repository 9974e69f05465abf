#pragma once
// What every phase is handed: the console, the generator, the team file and the two records.

#include "console/console.h"
#include "console/rng.h"
#include "game/state.h"
#include "stats/team_file.h"

namespace qx {

struct Game {
  Console& console;
  Rng& rng;
  TeamFile& teamFile;
  GameState state{};
  DayTotals day{};
};

}  // namespace qx

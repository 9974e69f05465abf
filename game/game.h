#pragma once
// What every phase is handed: the console, the generator, the team file and the two records.

#include "console/console.h"
#include "console/rng.h"
#include "records/state.h"
#include "records/team_file.h"

namespace qx {

struct Game {
  Console& console;
  Rng& rng;
  TeamFile& teamFile;
  GameState state{};
  DayTotals day{};
};

}  // namespace qx

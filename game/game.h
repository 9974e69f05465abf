#pragma once
// What every phase is handed: the console, the generator, the team file and the two records.

#include <cstdint>

#include "console/console.h"
#include "console/rng.h"
#include "game/phase.h"
#include "records/state.h"
#include "records/team_file.h"

namespace qx {

struct Game;

// What a run beside the loop needs from it (see run/run.h): where each game's reseed value comes
// from, and each phase as it ends.
class RunHooks {
 public:
  virtual ~RunHooks() = default;
  virtual int16_t reseedValue(Game& game) = 0;
  virtual void phaseDone(Phase done, Phase next, const Game& game) = 0;
};

struct Game {
  Console& console;
  Rng& rng;
  TeamFile& teamFile;
  GameState state{};
  DayTotals day{};
  RunHooks* hooks = nullptr;  // null: reseeded from the time of day, nothing told
};

// roundToInt(secondsSinceMidnight / 3): every game's reseed value unless hooks give another.
int16_t timeOfDayReseed(Console& console);

// Whether a game reseeded with `reseed` opens with its kickoff returned for a touchdown (the
// kickoff makes the first draws after the reseed). What the drive of the day passes over.
bool kickoffReturnedAfter(int16_t reseed);

}  // namespace qx

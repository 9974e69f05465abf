#pragma once
// The golden whole game, as tests/fixtures/golden_game.txt describes it for every harness that
// plays it (the steps are explained there): its frozen time, its team, its snaps and the golden
// files taken on the way, in tests/fixtures/e2e/games/.

#include <cstdint>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/keys.h"

namespace qx::test {

struct GoldenSnap {
  char key = 0;
  int column = 0;       // of the result message on row 11
  std::string message;  // the result message
  std::string menu;     // the golden of the play menu before the snap, or ""
  std::string result;   // the golden of its result screen, or ""
};

struct GoldenGame {
  std::string time;     // "YYYY-MM-DD HH:MM:SS", the local time the clock stands at
  LocalTime localTime;  // the same, for a headless clock
  int16_t reseed = 0;   // what that time reseeds each game with
  int team = 0;
  std::vector<GoldenSnap> snaps;
  std::string final;     // the golden of the final score box
  char answer = 0;       // to the play-again question
  std::string teamFile;  // the golden of the team file after the run

  // The golden screens in the order the game shows them.
  std::vector<std::string> screens() const;
  // Every key of the run in the order its waits take them, for a headless script.
  std::vector<Key> keys() const;
};

// The game of tests/fixtures/golden_game.txt, read once; a line it cannot read throws.
const GoldenGame& goldenGame();

}  // namespace qx::test

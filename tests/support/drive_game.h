#pragma once
// A game in the middle of a drive on the headless host, for the tests of the drive and the plays.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "console/rng.h"
#include "game/game.h"
#include "records/team_file.h"
#include "tests/support/headless.h"
#include "tests/support/memory_record_file.h"

namespace qx::test {

struct DriveGame {
  HeadlessConsole host;
  Rng rng;
  MemoryRecordFileOpener opener;
  TeamFile teamFile{opener};
  Game game{host.console, rng, teamFile};

  // The first game against the FALCONS, 42 to 36, first and 10, 1:30 on the clock.
  DriveGame() {
    game.day.teamNickname = "FALCONS";
    game.state.computerScore = 42;
    game.state.playerScore = 36;
    game.state.secondsLeft = 30;
  }

  // The ball on the player's own yard line `own`, or on the computer's `opp` when own is 0, as the
  // menu preparation leaves it.
  void placeBall(int16_t own, int16_t opp) {
    game.state.ownYardLine = own;
    game.state.oppYardLine = opp;
    game.state.inOpponentHalf = own == 0;
  }

  // Every pause since the last clearRecords, in pause counts.
  std::vector<long> pauseCounts() const {
    std::vector<long> counts;
    for (auto sleep : host.terminal.sleeps()) {
      counts.push_back(std::lround(std::chrono::duration<double, std::nano>(sleep).count() /
                                   static_cast<double>(Console::kPauseUnit.count())));
    }
    return counts;
  }

  const Screen& screen() const { return host.console.screen(); }

  // The code page 437 bytes of `length` cells of the screen from (row, column).
  std::string textAt(int row, int column, int length) const {
    std::string text;
    for (int c = column; c < column + length; ++c)
      text += static_cast<char>(screen().at(row, c).ch);
    return text;
  }
};

}  // namespace qx::test

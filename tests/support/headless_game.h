#pragma once
// A whole game on the headless host with an in-memory team file: what every test of the game's
// phases starts from.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "console/rng.h"
#include "game/game.h"
#include "records/team_file.h"
#include "tests/support/headless.h"
#include "tests/support/memory_record_file.h"

namespace qx::test {

// Where a test's game starts: as the program starts it, or in the drive the drive tests share
// (the first game against the FALCONS, 42 to 36, first and 10, 1:30 on the clock).
enum class GameStart { Fresh, MidDrive };

template <class TerminalType = HeadlessTerminal, class ClockType = FixedClock>
struct BasicHeadlessGame {
  BasicHeadlessConsole<TerminalType, ClockType> host;
  Rng rng;
  MemoryRecordFileOpener opener;
  TeamFile teamFile{opener};
  Game game{host.console, rng, teamFile};

  explicit BasicHeadlessGame(GameStart start = GameStart::Fresh) {
    if (start == GameStart::MidDrive) {
      game.day.teamNickname = "FALCONS";
      game.state.computerScore = 42;
      game.state.playerScore = 36;
      game.state.secondsLeft = 30;
    }
  }

  // The ball on the player's own yard line `own`, or on the computer's `opp` when own is 0, as the
  // menu preparation leaves it.
  void placeBall(int16_t own, int16_t opp) {
    game.state.ownYardLine = own;
    game.state.oppYardLine = opp;
    game.state.inOpponentHalf = own == 0;
  }

  // Opens a team file made of `records` (record n is records[n - 1]) and loads team `team`, as
  // team selection leaves it.
  void openWith(const std::vector<TeamRecord>& records, int team) {
    storeRecords(opener, records);
    runToCompletion(teamFile.openFile());
    teamFile.readRecord(team);
    game.day.teamNumber = static_cast<int16_t>(team);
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
  // The screen as a whole-screen fixture holds it.
  std::string dump() const { return screenDump(screen()); }

  // The code page 437 bytes of `length` cells of the screen from (row, column).
  std::string textAt(int row, int column, int length) const {
    std::string text;
    for (int c = column; c < column + length; ++c)
      text += static_cast<char>(screen().at(row, c).ch);
    return text;
  }

  // Row n of the screen as UTF-8 text.
  std::string row(int n) const {
    std::istringstream lines(screenText(screen()));
    std::string line;
    for (int i = 0; i < n; ++i) std::getline(lines, line);
    return line;
  }
};
using HeadlessGame = BasicHeadlessGame<>;

}  // namespace qx::test

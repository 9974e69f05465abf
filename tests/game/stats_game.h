#pragma once
// A game on the headless host with an in-memory team file, for the statistics screens.

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/rng.h"
#include "game/game.h"
#include "records/team_file.h"
#include "tests/support/headless.h"
#include "tests/support/memory_record_file.h"

namespace qx::test {

struct StatsGame {
  HeadlessConsole host;
  Rng rng;
  MemoryRecordFileOpener opener;
  TeamFile teamFile{opener};
  Game game{host.console, rng, teamFile};

  // Opens a team file made of `records` (record n is records[n - 1]) and loads team `team`, as
  // team selection leaves it.
  void openWith(const std::vector<TeamRecord>& records, int team) {
    storeRecords(opener, records);
    teamFile.openFile();
    teamFile.readRecord(team);
    game.day.teamNumber = static_cast<int16_t>(team);
  }

  std::string screen() const { return screenDump(host.console.screen()); }
  // The code page 437 characters of `count` cells from row, column.
  std::string cells(int row, int column, int count) const {
    std::string out;
    for (int i = 0; i < count; ++i)
      out += static_cast<char>(host.console.screen().at(row, column + i).ch);
    return out;
  }
  // Row n of the screen as UTF-8 text.
  std::string row(int n) const {
    std::istringstream lines(screenText(host.console.screen()));
    std::string line;
    for (int i = 0; i < n; ++i) std::getline(lines, line);
    return line;
  }
};

}  // namespace qx::test

// NO_COLOR: the game's screens without colour, bright text in bold, as on a monochrome terminal.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/e2e/game_run.h"
#include "tests/support/fixture.h"
#include "tests/support/golden_game.h"

namespace qx::e2e {
namespace {

// The parameters of every SGR sequence in `output` that selects a colour.
std::string colourSelections(const std::string& output) {
  static const std::regex sgr("\x1b\\[([0-9;]*)m");
  static const std::regex colour("(^|;)(3[0-9]|4[0-9]|9[0-7]|10[0-7])(;|$)");
  std::string found;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), sgr);
       it != std::sregex_iterator(); ++it) {
    const std::string params = (*it)[1];
    if (std::regex_search(params, colour)) found += params + " ";
  }
  return found;
}

// The golden game's first play menu with NO_COLOR set: its text as in colour, every cell in the
// terminal's own colours, and bold exactly where the fixture's colour is bright (8-F). Set but
// empty, NO_COLOR changes nothing.
TEST(NoColor, TheScreensShowInTheTerminalsColoursWithBrightTextBold) {
  const test::GoldenGame& game = test::goldenGame();
  const std::string golden = test::readFixture("e2e/games/" + game.snaps.front().menu);
  const size_t split = [&] {
    size_t at = 0;
    for (int line = 0; line < 25; ++line) at = golden.find('\n', at) + 1;
    return at;
  }();
  for (const char* value : {"1", ""}) {
    SCOPED_TRACE(std::string("NO_COLOR=") + value);
    GameFolder folder;
    folder.seededWithTeamsInit();
    Session s({QX_GAME_BINARY}, folder.frozenAt(game.time).withEnv("NO_COLOR", value));
    ASSERT_TRUE(chooseTeam(s, std::to_string(game.team)));
    ASSERT_TRUE(setFastestSpeed(s));
    const std::string dump = s.gameScreenDump();
    if (*value == '\0') {
      EXPECT_EQ(dump, golden);
      EXPECT_NE(colourSelections(s.output()), "");
      continue;
    }
    EXPECT_EQ(dump.substr(0, split), golden.substr(0, split));
    EXPECT_EQ(colourSelections(s.output()), "");
    // One letter a cell: B bold, . plain, and C for a cell in any colour but the terminal's own.
    std::string shown, wanted;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const TermCell cell = s.cell(row, column);
        const bool ownColours =
            cell.fg.kind == TermColor::Kind::Default && cell.bg.kind == TermColor::Kind::Default;
        shown += !ownColours ? 'C' : cell.bold ? 'B' : '.';
        const char letter = golden[split + static_cast<size_t>((row - 1) * 81 + column - 1)];
        const bool isBright = letter == '8' || letter == '9' || (letter >= 'A' && letter <= 'F');
        wanted += isBright ? 'B' : '.';
      }
      shown += '\n';
      wanted += '\n';
    }
    EXPECT_EQ(shown, wanted);
  }
}

}  // namespace
}  // namespace qx::e2e

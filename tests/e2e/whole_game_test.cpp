// A whole game as a golden master: the golden game of tests/fixtures/golden_game.txt, one frozen
// time of day and one key script, whose screens at chosen moments and whose team file at the end
// are compared with the files in tests/fixtures/e2e/games/. After an intended change,
// tests/bless.sh rewrites them; check the new files by eye before committing.

#include <gtest/gtest.h>

#include <source_location>
#include <string>

#include "tests/e2e/game_run.h"
#include "tests/support/fixture.h"
#include "tests/support/golden_game.h"

namespace qx::e2e {
namespace {

void expectGolden(const std::string& name, const std::string& actual,
                  std::source_location where = std::source_location::current()) {
  test::expectFixture("e2e/games/" + name, actual, where);
}

std::string hexByte(unsigned char byte) {
  constexpr const char* kDigits = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

// The team file one record per line: the record number, the reserved byte in hex, the name as
// text between bars (a byte outside printable ASCII, and the backslash, as \xNN), then each of the
// eight counter fields as hex bytes, the fields separated by bars.
std::string recordsText(const std::string& file) {
  std::string text;
  for (size_t start = 0; start < file.size(); start += 50) {
    const std::string record = file.substr(start, 50);
    const size_t number = start / 50 + 1;
    text += (number < 10 ? "0" : "") + std::to_string(number) + " ";
    for (size_t i = 0; i < record.size(); ++i) {
      const auto byte = static_cast<unsigned char>(record[i]);
      const bool fieldStart =
          i == 21 || i == 24 || i == 27 || i == 30 || i == 34 || i == 38 || i == 44 || i == 47;
      if (i == 0) {
        text += hexByte(byte) + " |";
      } else if (i < 21) {
        text += byte >= 0x20 && byte < 0x7F && byte != '\\'
                    ? std::string(1, static_cast<char>(byte))
                    : "\\x" + hexByte(byte);
      } else {
        text += (fieldStart ? " | " : " ") + hexByte(byte);
      }
    }
    text += '\n';
  }
  return text;
}

TEST(WholeGame, ScreensAndTeamFileMatchTheGoldenGame) {
  const test::GoldenGame& game = test::goldenGame();
  GameRun run(game.time);
  Session& s = run.session;
  ASSERT_TRUE(chooseTeam(s, std::to_string(game.team)));
  ASSERT_TRUE(setFastestSpeed(s));

  for (const test::GoldenSnap& snap : game.snaps) {
    SCOPED_TRACE(snap.message);
    ASSERT_TRUE(waitMenu(s));
    if (!snap.menu.empty()) {
      s.waitQuiet();
      expectGolden(snap.menu, s.gameScreenDump());
    }
    s.send(std::string(1, snap.key));
    ASSERT_TRUE(waitShown(s, 11, snap.column, snap.message, playColor(snap.key)));
    if (!snap.result.empty()) expectGolden(snap.result, s.gameScreenDump());
  }

  ASSERT_TRUE(waitShown(s, 24, 25, "Would you like to play again (Y/N/D)?", 15));
  // The box's title blinks: the screen is taken while it shows.
  ASSERT_TRUE(s.waitUntil([&] { return s.cell(16, 14).glyph == U'*'; }, kGameWait));
  expectGolden(game.final, s.gameScreenDump());

  s.send(std::string(1, game.answer));
  expectExitWithUpdate(s);
  expectGolden(game.teamFile, recordsText(run.teamFile()));
}

}  // namespace
}  // namespace qx::e2e

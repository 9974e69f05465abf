/*
 * Drives the team selection phase with keys typed ahead and checks the menu, the team it loads and
 * the ways out of the prompt. A valid number loads that team's record and leads to the kickoff, E
 * leads to the farewell, and other answers bring the prompt back. Where no valid answer is typed,
 * the script runs out of keys and throws, which stops the phase at its prompt so that the last
 * presented screen can be examined.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "game/game.h"
#include "game/phases.h"
#include "tests/support/fixture.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

// A full team file whose record n has reserved byte n and n wins.
std::vector<uint8_t> numberedTeamFile() {
  // The records are encoded one after another in team order. Giving each its own number in two
  // fields lets a test tell which record was read; 28 teams fit easily in the reserved byte.
  std::vector<uint8_t> bytes;
  for (int n = 1; n <= kTeamCount; ++n) {
    TeamRecord record;
    record.recReserved = static_cast<uint8_t>(n);
    record.recWins = static_cast<int16_t>(n);
    const auto image = encodeRecord(record);
    bytes.insert(bytes.end(), image.begin(), image.end());
  }
  return bytes;
}

// Team selection on the headless console with the keys typed ahead.
struct Selection : test::HeadlessGame {
  // The file bytes are in place before the phase runs, since it is the phase itself that opens the
  // team file.
  explicit Selection(std::string_view keys) {
    opener.bytes = numberedTeamFile();
    host.terminal.type(keys);
  }
};

// `dump` with text row `row` replaced.
std::string withTextRow(const std::string& dump, int row, const std::string& text) {
  // Rows count from 1 at the top of the dump. Every line is written back with a newline, so the
  // result equals the dump apart from the replaced row only if the dump ends in a newline too.
  std::istringstream in(dump);
  std::string out, line;
  for (int n = 1; std::getline(in, line); ++n) out += (n == row ? text : line) + "\n";
  return out;
}

TEST(TeamSelection, OpensTheFileThenDrawsTheMenuAndWaitsAfterThePrompt) {
  Selection s("");
  EXPECT_THROW(runToCompletion(runTeamSelection(s.game)), test::ScriptExhausted);
  EXPECT_EQ(s.opener.openedNames.size(), 1u);
  const Screen& screen = s.host.terminal.lastPresented();
  test::expectFixture("game/selection.screen", test::screenDump(screen));
  EXPECT_TRUE(screen.cursor.visible);
  EXPECT_EQ(screen.cursor.row, 23);
  // The prompt follows 27 spaces and is 26 characters long, so it ends in column 53 and typing
  // starts in column 54.
  EXPECT_EQ(screen.cursor.column, 54);
}

TEST(TeamSelection, ExactTeamNumberChoosesTheTeamAndLoadsItsRecord) {
  struct Case {
    const char* keys;
    int team;
    const char* nickname;
  };
  // Only the plain decimal number matches: 01, +1 and 1.0 are turned down although their value is
  // 1, and E1 is not taken as the E that leaves.
  const Case cases[] = {
      {"7\r", 7, "BRONCOS"},
      {"1\r", 1, "FALCONS"},
      {"28\r", 28, "REDSKINS"},
      {"25\r", 25, "49ERS"},
      {" 12 \r", 12, "CHIEFS"},                            // spaces around it are removed
      {"9\b8\r", 8, "LIONS"},                              // the line as edited
      {"29\r0\rE1\rx\r\r01\r+1\r1.0\r4\r", 4, "BENGALS"},  // asked again until a match
      {"1,2\r3\r", 3, "BEARS"},                            // ?REDO FROM START, then a new line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Selection s(c.keys);
    EXPECT_EQ(runToCompletion(runTeamSelection(s.game)), Phase::Kickoff);
    EXPECT_EQ(s.game.day.teamNumber, c.team);
    EXPECT_EQ(s.game.day.teamNickname, c.nickname);
    // The reserved byte and the wins both equal the record's number, so together they prove that
    // the chosen record was loaded and not a neighbour.
    EXPECT_EQ(s.teamFile.currentRecord().recReserved, c.team);
    EXPECT_EQ(s.teamFile.currentRecord().recWins, c.team);
    EXPECT_EQ(s.host.console.attribute(), 7);
    EXPECT_TRUE(s.teamFile.isOpen());
    EXPECT_EQ(s.opener.writes, 0);
    EXPECT_EQ(s.host.terminal.dayResults(), std::vector{DayResults::Unwritten});
    // No key may be left over, which shows that each rejected line was read up to its Enter.
    EXPECT_EQ(s.host.terminal.keysLeft(), 0u);
  }
}

TEST(TeamSelection, WrongAnswerIsBlankedInColumns54To57AndAskedAgain) {
  struct Case {
    const char* keys;
    const char* row23;
  };
  // Rebuilds row 23 as it stands after blanking. For 123456 the digits fill columns 54 to 59;
  // clearing 54 to 57 leaves 5 and 6 in columns 58 and 59, hence four spaces before them.
  const std::string prompt = std::string(27, ' ') + "What team would you like? ";
  const Case cases[] = {
      {"29\r", ""}, {"0\r", ""},   {"E1\r", ""},           {"x\r", ""}, {"\r", ""}, {"01\r", ""},
      {"+1\r", ""}, {"1.0\r", ""}, {"123456\r", "    56"},  // past column 57 stays
  };
  const std::string menu = test::readFixture("game/selection.screen");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Selection s(c.keys);
    EXPECT_THROW(runToCompletion(runTeamSelection(s.game)), test::ScriptExhausted);
    EXPECT_EQ(s.game.day.teamNumber, 0);
    std::string row23 = prompt + c.row23;
    row23.resize(80, ' ');
    const Screen& screen = s.host.terminal.lastPresented();
    // The rest of the screen must equal the untouched menu, so blanking may not disturb other rows
    // or their recorded look.
    EXPECT_EQ(test::screenDump(screen), withTextRow(menu, 23, row23));
    EXPECT_EQ(screen.cursor.row, 23);
    EXPECT_EQ(screen.cursor.column, 54);
  }
}

TEST(TeamSelection, CommaAndSecondFieldAsksToRedo) {
  Selection s("1,2\r");
  EXPECT_THROW(runToCompletion(runTeamSelection(s.game)), test::ScriptExhausted);
  EXPECT_EQ(s.game.day.teamNumber, 0);
  // The newline in front pins the message to the first column of its row.
  EXPECT_NE(test::screenText(s.host.terminal.lastPresented()).find("\n?REDO FROM START    "),
            std::string::npos);
}

TEST(TeamSelection, ELeavesForTheFarewellWithoutChoosingOrWriting) {
  for (const char* keys : {"e\r", "E\r", " e \r"}) {
    SCOPED_TRACE(keys);
    Selection s(keys);
    EXPECT_EQ(runToCompletion(runTeamSelection(s.game)), Phase::Farewell);
    EXPECT_EQ(s.game.day.teamNumber, 0);
    EXPECT_EQ(s.opener.writes, 0);
    // The current record is still the default one, so leaving this way reads no team.
    EXPECT_EQ(s.teamFile.currentRecord(), TeamRecord{});
    EXPECT_TRUE(s.host.terminal.dayResults().empty());
  }
}

}  // namespace
}  // namespace qx

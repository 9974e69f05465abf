/*
 * Tests how the day's counters reach the team file and how the program ends. The update phase adds
 * the day to the record in memory and writes it back once; the farewell phase closes the file
 * without writing. The first tests run these phases alone on a file of known bytes and compare
 * whole file images, so a stray write to another record shows up. The last ones feed keys to the
 * complete phase loop, which finishes by throwing ProgramEnd.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "console/runtime_error.h"
#include "game/game.h"
#include "game/phases.h"
#include "tests/support/fixture.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

using Bytes = std::vector<uint8_t>;

// Converts pause units to the type the terminal records, so both sides of a comparison are cut to
// whole microseconds alike.
std::chrono::microseconds pauseOf(int counts) {
  return std::chrono::duration_cast<std::chrono::microseconds>(counts * Console::kPauseUnit);
}

// The exit on the headless console, after team `team` was chosen from a file of 28 records
// whose every byte is 0x41 ("A": counters 16705, padding not yet spaces).
struct Exit : test::HeadlessGame {
  explicit Exit(int team) {
    // 28 records of 50 bytes make 1400. Two bytes of 0x41 read as 0x4141, which is 16705.
    opener.bytes.assign(1400, 0x41);
    runToCompletion(teamFile.openFile());
    // The file must be open before a record is read, and the update phase needs this record as the
    // base for its sums.
    teamFile.readRecord(team);
    game.day.teamNumber = static_cast<int16_t>(team);
    host.terminal.keepPauseFrames(true);
  }
};

// Counters as stored, low byte first, each padded with spaces to its field.
Bytes counterBytes(std::array<int16_t, 8> values) {
  // Field widths in stored order: wins, losses, ties, attempts, completions, yardage, touchdowns,
  // interceptions. Two bytes of each hold the value and the rest is padding. They add up to 29,
  // which with the reserved byte and a 20-byte name fills the 50-byte record.
  constexpr int widths[] = {3, 3, 3, 4, 4, 6, 3, 3};
  Bytes bytes;
  for (int i = 0; i < 8; ++i) {
    // The unsigned copy gives negative counters their two's complement bytes; -4 is stored as FC
    // FF.
    auto v = static_cast<uint16_t>(values[i]);
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    bytes.insert(bytes.end(), widths[i] - 2, 0x20);
  }
  return bytes;
}

TEST(ExitWithUpdate, ShowsTheUpdateThenAddsTheDayIntoTheRecordAndWritesItOnce) {
  Exit e(7);
  DayTotals& day = e.game.day;
  day.dayWins = 1;
  day.dayLosses = 2;
  day.dayTies = 3;
  day.dayAttempts = 10;
  day.dayCompletions = 6;
  day.dayPassYards = 85;
  day.dayTouchdowns = 1;
  day.dayInterceptions = 0;
  day.daySacks = 4;  // not kept in the record
  const Bytes before = e.opener.bytes;

  EXPECT_EQ(runToCompletion(runExitWithUpdate(e.game)), Phase::Farewell);

  ASSERT_EQ(e.host.terminal.sleeps().size(), 1u);
  EXPECT_EQ(e.host.terminal.sleeps()[0], pauseOf(1500));
  test::expectFixture("game/updating.screen", test::screenDump(e.host.terminal.pauseFrames()[0]));
  EXPECT_EQ(e.host.console.attribute(), 7);

  EXPECT_EQ(e.opener.writes, 1);
  EXPECT_EQ(e.host.terminal.dayResults(), std::vector{DayResults::Saved});
  Bytes expected = before;
  // Each value is 16705 plus the day's figure: 16705 + 10 = 16715 attempts and 16705 + 85 = 16790
  // yards.
  const Bytes counters = counterBytes({16706, 16707, 16708, 16715, 16711, 16790, 16706, 16705});
  // Team 7 starts at 6 * 50 = 300, and its counters follow 21 bytes later.
  std::copy(counters.begin(), counters.end(), expected.begin() + 300 + 21);
  EXPECT_EQ(e.opener.bytes, expected);  // reserved byte and name as read, other records untouched
}

TEST(ExitWithUpdate, NoFinishedGameRewritesTheRecordWithUnchangedCounts) {
  Exit e(28);
  const Bytes before = e.opener.bytes;
  runToCompletion(runExitWithUpdate(e.game));
  EXPECT_EQ(e.opener.writes, 1);
  Bytes expected = before;
  // The values stay at 16705, yet the file still changes, because writing turns the 0x41 padding
  // into spaces. Record 28 begins at 27 * 50 = 1350.
  const Bytes counters = counterBytes({16705, 16705, 16705, 16705, 16705, 16705, 16705, 16705});
  std::copy(counters.begin(), counters.end(), expected.begin() + 1350 + 21);
  EXPECT_EQ(e.opener.bytes, expected);
}

TEST(ExitWithUpdate, SumOutsideSixteenBitsIsHeldAtTheEndOfTheRange) {
  // The sum is held at the limits instead of wrapping: 32767 + 1 would otherwise become -32768 and
  // turn a long winning record negative. 32000 + 767 is exactly 32767 and must pass unchanged.
  struct Case {
    const char* what;
    int16_t stored;
    int16_t dayValue;
    int16_t written;
  };
  const Case cases[] = {
      {"just fits", 32000, 767, 32767},
      {"one past the top", 32767, 1, 32767},
      {"far past the top", 30000, 30000, 32767},
      {"below the bottom", -32000, -1000, -32768},
      {"an ordinary sum", -5, 12, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exit e(1);
    // This changes the copy in memory and not the file; the exit phase adds the day to that copy.
    TeamRecord& record = e.teamFile.currentRecord();
    record.recWins = record.recYardage = record.recInterceptions = c.stored;
    e.game.day.dayWins = e.game.day.dayPassYards = e.game.day.dayInterceptions = c.dayValue;
    runToCompletion(runExitWithUpdate(e.game));
    // Reading the record again replaces the copy in memory, so the checks see what was really
    // written.
    e.teamFile.readRecord(1);
    EXPECT_EQ(e.teamFile.currentRecord().recWins, c.written);
    EXPECT_EQ(e.teamFile.currentRecord().recYardage, c.written);
    EXPECT_EQ(e.teamFile.currentRecord().recInterceptions, c.written);
  }
}

TEST(Farewell, ShowsTheBoxThenClearsClosesTheFileAndEnds) {
  Exit e(3);
  const Bytes before = e.opener.bytes;
  EXPECT_EQ(runToCompletion(runFarewell(e.game)), Phase::End);
  ASSERT_EQ(e.host.terminal.sleeps().size(), 1u);
  EXPECT_EQ(e.host.terminal.sleeps()[0], pauseOf(5000));
  test::expectFixture("game/farewell.screen", test::screenDump(e.host.terminal.pauseFrames()[0]));
  EXPECT_EQ(test::screenDump(e.host.console.screen()), test::screenDump(Screen{}));
  EXPECT_FALSE(e.teamFile.isOpen());
  // Saving belongs to the update phase, so reaching the farewell directly leaves the file as it
  // was.
  EXPECT_EQ(e.opener.writes, 0);
  EXPECT_EQ(e.opener.bytes, before);
}

// Whole runs through the phase loop, from start-up to the end of the program.
struct WholeRun : test::HeadlessGame {
  explicit WholeRun(std::string_view keys) {
    TeamRecord stored;
    stored.recReserved = 0xB3;
    stored.recWins = 5;
    stored.recLosses = 4;
    stored.recTies = 3;
    stored.recAttempts = 100;
    stored.recCompletions = 60;
    stored.recYardage = 900;
    stored.recTouchdowns = 7;
    stored.recInterceptions = 2;
    for (int n = 1; n <= kTeamCount; ++n) {
      const auto image = encodeRecord(stored);
      opener.bytes.insert(opener.bytes.end(), image.begin(), image.end());
    }
    // Offset 23 within the record is the byte after the two of the wins counter at 21 and 22. The
    // odd value makes a rewrite visible even if no counter changes.
    opener.bytes[6 * 50 + 23] = 0x41;  // padding of team 7's wins, rewritten as a space
    // The copy is taken after the padding change, so it matches the file exactly as the program
    // finds it.
    original = opener.bytes;
    host.terminal.type(keys);
  }
  TeamRecord teamSeven() const {
    return decodeRecord(std::span<const uint8_t, 50>(opener.bytes.data() + 300, 50));
  }
  Bytes original;
};

TEST(ExitPaths, EscAtTheFirstPlayMenuRewritesTheRecordWithUnchangedCounts) {
  // The space leaves the opening screen, 7 and Enter choose the team, and Esc answers the first
  // play menu.
  WholeRun run(" 7\r\x1b");
  EXPECT_THROW(runToCompletion(runGame(run.game)), ProgramEnd);
  EXPECT_EQ(run.opener.writes, 1);
  Bytes expected = run.original;
  // This padding byte is the one expected difference; it proves that the record was written
  // although no game was finished.
  expected[6 * 50 + 23] = 0x20;
  EXPECT_EQ(run.opener.bytes, expected);
  EXPECT_FALSE(run.teamFile.isOpen());
}

TEST(ExitPaths, EAtTeamSelectionEndsWithoutWriting) {
  // Same start, but e in place of a team number. No team is chosen, so there is no record to
  // update.
  WholeRun run(" e\r");
  EXPECT_THROW(runToCompletion(runGame(run.game)), ProgramEnd);
  EXPECT_EQ(run.opener.writes, 0);
  EXPECT_EQ(run.opener.bytes, run.original);
  EXPECT_FALSE(run.teamFile.isOpen());
  EXPECT_EQ(test::screenDump(run.host.console.screen()), test::screenDump(Screen{}));
}

TEST(ExitPaths, OneFinishedGameThenNAddsThatGameToTheRecord) {
  // Plays F and A in turn until the game ends; N answers the play-again question (the play menu
  // ignores N, and the question ignores the letters of plays).
  std::string keys = " 7\r";
  // 900 keys are far more than one game should need; those left when the program ends are not
  // read.
  for (int i = 0; i < 300; ++i) keys += "FAN";
  WholeRun run(keys);
  EXPECT_THROW(runToCompletion(runGame(run.game)), ProgramEnd);
  const DayTotals& day = run.game.day;
  // The random result may be a win, a loss or a tie, so the sum is checked. It also shows that one
  // game was played and no second one began.
  EXPECT_EQ(day.dayWins + day.dayLosses + day.dayTies, 1);
  EXPECT_EQ(run.opener.writes, 1);
  const TeamRecord written = run.teamSeven();
  // The reserved byte has to survive decoding and encoding unchanged.
  EXPECT_EQ(written.recReserved, 0xB3);
  EXPECT_EQ(written.recWins, 5 + day.dayWins);
  EXPECT_EQ(written.recLosses, 4 + day.dayLosses);
  EXPECT_EQ(written.recTies, 3 + day.dayTies);
  EXPECT_EQ(written.recAttempts, 100 + day.dayAttempts);
  EXPECT_EQ(written.recCompletions, 60 + day.dayCompletions);
  EXPECT_EQ(written.recYardage, 900 + day.dayPassYards);
  EXPECT_EQ(written.recTouchdowns, 7 + day.dayTouchdowns);
  EXPECT_EQ(written.recInterceptions, 2 + day.dayInterceptions);
  // Every other record keeps its bytes.
  EXPECT_TRUE(
      std::equal(run.original.begin(), run.original.begin() + 300, run.opener.bytes.begin()));
  EXPECT_TRUE(
      std::equal(run.original.begin() + 350, run.original.end(), run.opener.bytes.begin() + 350));
}

}  // namespace
}  // namespace qx

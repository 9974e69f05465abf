/*
 * Runs the screens that read the team file on damaged images of it, first cut short at every
 * length, then full-sized but filled with random bytes. Both tests go through one helper, which
 * opens the image, reads the chosen team's record and shows the screens in turn. Each screen must
 * end in its usual next phase, and together they must leave the chosen record current and the file
 * unwritten.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "game/phases.h"
#include "records/team_table.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

using test::HeadlessGame;

// The screens that read the whole team file, run on `bytes` as the file with team `team` chosen.
void showEveryFileScreen(const std::vector<uint8_t>& bytes, int team) {
  HeadlessGame s;
  s.opener.bytes = bytes;
  runToCompletion(s.teamFile.openFile());
  s.teamFile.readRecord(team);
  s.game.day.teamNumber = static_cast<int16_t>(team);
  const TeamRecord chosen = s.teamFile.currentRecord();
  s.host.terminal.type("xyz");
  EXPECT_EQ(runToCompletion(runCurrentTeamStats(s.game)), Phase::DisplayOptions);
  EXPECT_EQ(runToCompletion(runOverallStats(s.game)), Phase::DisplayOptions);
  EXPECT_EQ(runToCompletion(runPrintReport(s.game)), Phase::Utilities);
  // Two of the three typed keys are used; the spare one shows that no screen waited for more.
  EXPECT_EQ(s.host.terminal.keysLeft(), 1u);
  EXPECT_EQ(s.teamFile.currentRecord(), chosen);
  EXPECT_EQ(s.opener.writes, 0);
}

std::vector<uint8_t> seededBytes() {
  std::vector<uint8_t> bytes;
  for (const TeamEntry& entry : kTeams) {
    const auto image = encodeRecord(test::teamRecord(entry.menuText, 3, 1, 2, 40, 25, 900, 5, 3));
    bytes.insert(bytes.end(), image.begin(), image.end());
  }
  return bytes;
}

TEST(DamagedTeamFile, FileCutShortAtEveryLengthShowsEveryScreen) {
  const std::vector<uint8_t> full = seededBytes();
  // Both ends count: length 0 is an empty file, the last length the whole one.
  for (size_t length = 0; length <= full.size(); ++length) {
    SCOPED_TRACE(length);
    // The chosen team changes with the length, so its own record may lie before, across or beyond
    // the cut.
    showEveryFileScreen({full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length)},
                        static_cast<int>(length % kTeamCount) + 1);
    // A failed check in the helper does not end this loop, so stop at the first bad length.
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}

TEST(DamagedTeamFile, RandomBytesShowEveryScreen) {
  std::mt19937 random(20241220);
  // The standard does not allow a byte type here, so the draw is an int.
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> bytes(kTeamCount * kRecordSize);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(byte(random));
    showEveryFileScreen(bytes, round % kTeamCount + 1);
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}

}  // namespace
}  // namespace qx

// Taking on a shared run (--play, #play=): the code's reseeds game for game and its team, with the
// player's own keys. Played with other keys than the golden game's and the drive of the day's,
// each game of the code opens on the same kickoff, and the new run's code checks.
#include <gtest/gtest.h>

#include "run/card.h"
#include "run/program.h"
#include "tests/run/run_support.h"
#include "tests/support/fixture.h"
#include "tests/support/golden_game.h"

namespace qx::test {
namespace {

// The kickoff screens of a run's frames, one a game: the first screen each game shows.
std::vector<std::string> kickoffs(const std::vector<std::string>& frames) {
  std::vector<std::string> found;
  for (const std::string& frame : frames) {
    size_t start = 0;
    for (int row = 1; row < 24; ++row) start = frame.find('\n', start) + 1;
    const std::string row24 = frame.substr(start, frame.find('\n', start) - start);
    if (row24.find("KICKOFF") != std::string::npos || row24.find("TOUCHBACK") != std::string::npos)
      found.push_back(frame);
  }
  return found;
}

TEST(TakeOn, ASharedRunPlaysOnItsDrivesWithThePlayersOwnKeys) {
  for (const char* fixture : {"replay/golden_game.code", "replay/daily_drive.code"}) {
    SCOPED_TRACE(fixture);
    const RunRecord drive = std::get<RunRecord>(checkCode(readFixture(fixture)));
    const std::vector<std::string> theirs = kickoffs(playBack(drive.replay).frames);
    ASSERT_EQ(theirs.size(), drive.summary.games.size());

    // Other keys than the codes': the team is typed for the player, who never gets asked.
    TwoGamePlayer player("", "GFBAHD");
    FixedClock clock;
    clock.time = {2027, 2, 1, 18, 0, 0, 0};
    const LiveRun mine =
        playLive(player, clock, {SeedSource::TimeOfDay, &drive.replay}, seedTeamFile());
    ASSERT_EQ(mine.summary.games.size(), 2u);
    EXPECT_EQ(mine.summary.team, drive.summary.team);
    EXPECT_NE(mine.replay.keys, drive.replay.keys);
    const std::vector<std::string> ours = kickoffs(mine.frames);
    ASSERT_EQ(ours.size(), 2u);
    for (size_t game = 0; game < theirs.size(); ++game) {
      SCOPED_TRACE("game " + std::to_string(game + 1));
      EXPECT_EQ(ours[game], theirs[game]);
      EXPECT_EQ(mine.summary.games[game].reseed, drive.summary.games[game].reseed);
    }
    // A drive of the day stays that day's; a run of the time of day goes on by the clock.
    EXPECT_EQ(mine.summary.seeds, drive.summary.seeds);
    EXPECT_EQ(mine.summary.date,
              drive.summary.seeds == SeedSource::Daily ? drive.summary.date : clock.today());
    EXPECT_EQ(checked(decoded(encodeReplay(mine.replay))), mine.summary);
    // The golden game's first menu, but for the colour of its blank cells, which the speed
    // screen it came back from left.
    if (std::string(fixture) == "replay/golden_game.code") {
      const std::string golden = readFixture("e2e/games/" + goldenGame().snaps[0].menu);
      const auto glyphs = [](const std::string& dump) {
        size_t end = 0;
        for (int row = 0; row < 25; ++row) end = dump.find('\n', end) + 1;
        return dump.substr(0, end);
      };
      EXPECT_EQ(glyphs(player.firstMenu), glyphs(golden));
    }
    EXPECT_NE(resultCard(mine.summary, "C", false, &drive.summary).find("Took on the "),
              std::string::npos);
  }
}

}  // namespace
}  // namespace qx::test

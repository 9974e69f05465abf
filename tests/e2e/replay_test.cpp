// Replays of real runs in the pseudo-terminal: the golden game's recording plays back to its
// golden screens, marked as a replay and touching no file; --check prints its result; daily runs
// at two times of day play alike; only a run that chose a team keeps its replay and card.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/game_run.h"
#include "tests/support/fixture.h"
#include "tests/support/golden_game.h"

namespace qx::e2e {
namespace {

// A replay dwells a second at each prompt.
inline constexpr Millis kReplayWait = 60s;

// The files of the folder's replays/ folder.
std::vector<std::filesystem::path> replayFiles(const GameFolder& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "replays", error)) {
    files.push_back(entry.path());
  }
  return files;
}

void playGoldenGame(Session& s) {
  const test::GoldenGame& game = test::goldenGame();
  ASSERT_TRUE(chooseTeam(s, std::to_string(game.team)));
  ASSERT_TRUE(setFastestSpeed(s));
  for (const test::GoldenSnap& snap : game.snaps) {
    ASSERT_TRUE(waitMenu(s));
    s.send(std::string(1, snap.key));
    ASSERT_TRUE(waitShown(s, 11, snap.column, snap.message, playColor(snap.key)));
  }
  ASSERT_TRUE(waitShown(s, 24, 25, "Would you like to play again (Y/N/D)?", 15));
  s.send(std::string(1, game.answer));
  expectExitWithUpdate(s);
}

// As the pseudo-terminal passes it on, the line break as CR LF.
constexpr const char* kGoldenJson =
    "{\"seeds\":\"time-of-day\",\"date\":\"2024-03-05\",\"team\":{\"number\":25,\"name\":"
    "\"49ERS\"},\"games\":[{\"reseed\":13805,\"result\":\"won\",\"ending\":\"touchdown\","
    "\"score\":[43,42],\"plays\":6,\"timeLeft\":\"0:47\",\"marks\":\"++-++T\"}],\"end\":"
    "\"normal\"}\r\n";

TEST(Replay, TheGoldenGameReplaysToItsGoldenScreensAndTouchesNoFile) {
  GameRun run(test::goldenGame().time);
  playGoldenGame(run.session);
  ASSERT_EQ(replayFiles(run.folder).size(), 1u);
  // The code the headless game and the page record for the same keys.
  EXPECT_EQ(run.folder.read("replays/" + replayFiles(run.folder).front().filename().string()),
            test::readFixture("replay/golden_game.code"));
  const std::string teamFile = run.teamFile();

  Session check({QX_GAME_BINARY, "--replay", "last", "--check"},
                run.folder.frozenAt(test::goldenGame().time));
  EXPECT_EQ(check.waitExit(kGameWait), ExitStatus::exited(0)) << check.stderrText();
  EXPECT_NE(check.output().find(kGoldenJson), std::string::npos) << check.output();

  // A window larger than the screen shows the replay's line below it. The screens are compared
  // once the replay has ended, every one it refreshed: a result stands for a third of a second.
  Session s({QX_GAME_BINARY, "--replay", replayFiles(run.folder).front().string()},
            run.folder.frozenAt("2030-01-01 00:00:00").withSize(82, 27).withScreensRecorded());
  EXPECT_EQ(s.waitExit(kReplayWait), ExitStatus::exited(0)) << s.stderrText();
  const std::vector<RecordedScreen> shown = s.recordedScreens(s.centredTop(), s.centredLeft());
  auto at = shown.begin();
  for (const std::string& golden : test::goldenGame().screens()) {
    SCOPED_TRACE(golden);
    const std::string expected = test::readFixture("e2e/games/" + golden);
    at = std::find_if(at, shown.end(), [&](const RecordedScreen& r) { return r.game == expected; });
    ASSERT_TRUE(at != shown.end()) << "not shown in order among " << shown.size() << " screens";
    EXPECT_NE(at->text.find("REPLAY, not a live game"), std::string::npos) << at->text;
  }
  EXPECT_NE(s.output().find("\x1b]2;QUORVANDELISTRAX - REPLAY"), std::string::npos);
  EXPECT_EQ(run.teamFile(), teamFile);
  EXPECT_FALSE(std::filesystem::exists(run.folder.path() / "REPORT.PRN"));
  EXPECT_EQ(replayFiles(run.folder).size(), 1u);
}

TEST(Replay, EscEndsAReplayAndADamagedCodeIsRefused) {
  const std::string code = test::readFixture("replay/golden_game.code");
  GameFolder folder;
  Session s({QX_GAME_BINARY, "--replay", code, "--card"}, folder.frozenAt(test::goldenGame().time));
  ASSERT_TRUE(waitText(s, "What team would you like? "));
  s.send("Y");
  s.send(keys::kEsc);
  EXPECT_EQ(s.waitExit(kGameWait), ExitStatus::exited(0));
  expectTerminalRestored(s);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / kTeamFileName));
  // Stopped by the viewer: no card, rather than one of the run as far as it was watched.
  EXPECT_EQ(s.output().find("QUORVANDELISTRAX run of"), std::string::npos) << s.output();

  // Watched to its end, the card is the recorded run's.
  Session whole({QX_GAME_BINARY, "--replay", code, "--card", "--fast"},
                folder.frozenAt(test::goldenGame().time));
  EXPECT_EQ(whole.waitExit(kReplayWait), ExitStatus::exited(0));
  EXPECT_NE(whole.screenText().find("49ERS won 43-42, 6 plays, 0:47 left"), std::string::npos)
      << whole.screenText();

  Session damaged({QX_GAME_BINARY, "--replay", code.substr(0, 30), "--check"},
                  folder.frozenAt(test::goldenGame().time));
  EXPECT_EQ(damaged.waitExit(kGameWait), ExitStatus::exited(2));
  EXPECT_EQ(damaged.stderrText(),
            "quorvandelistrax: damaged replay code: its checksum does not match (cut short or "
            "mistyped?)\n");
  EXPECT_EQ(damaged.output().find("\x1b[?1049h"), std::string::npos);
}

// What the program says on stderr, and its status, for `arguments` started in `cwd` with the
// play folder `folder`.
struct Said {
  ExitStatus status;
  std::string out, err;
};
Said runIn(const GameFolder& folder, const std::string& cwd, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), QX_GAME_BINARY);
  Session s(arguments, folder.frozenAt(test::goldenGame().time)
                           .withCwd(cwd)
                           .withEnv("QUORVANDELISTRAX_HOME", folder.path().string())
                           .withEnv("TZ", "UTC"));
  const ExitStatus status = s.waitExit(kGameWait);
  return {status, s.output(), s.stderrText()};
}

TEST(Replay, ReplayFilesAreFoundFromAnywhereAndRefusedWithTheirNameAndReason) {
  GameFolder folder;
  const std::string elsewhere = (folder.path() / "elsewhere").string();
  std::filesystem::create_directories(elsewhere);
  Said none = runIn(folder, elsewhere, {"--list-replays"});
  EXPECT_EQ(none.status, ExitStatus::exited(0));
  EXPECT_EQ(none.err,
            "quorvandelistrax: no replay is kept in " + folder.path().string() + "/replays\n");

  const std::string name = "20240305-113015-00.replay";
  std::filesystem::create_directories(folder.path() / "replays");
  folder.write("replays/" + name, test::readFixture("replay/golden_game.code"));
  Said listed = runIn(folder, elsewhere, {"--list-replays"});
  EXPECT_EQ(listed.status, ExitStatus::exited(0)) << listed.err;
  EXPECT_EQ(listed.out, name + "  2024-03-05 11:30  run    49ERS  won 43-42\r\n");
  Said checked = runIn(folder, elsewhere, {"--replay", name, "--check"});
  EXPECT_EQ(checked.status, ExitStatus::exited(0)) << checked.err;
  EXPECT_EQ(checked.out, kGoldenJson);

  folder.write("elsewhere/empty", "");
  std::filesystem::create_symlink("loop", elsewhere + "/loop");
  struct Case {
    std::string source;
    std::string said;  // after "quorvandelistrax: "
  };
  const Case cases[] = {
      {elsewhere, elsewhere + ": Is a directory"},
      {"/dev/zero", "/dev/zero: not a regular file"},
      {"empty", "empty: empty file"},
      {"loop", "loop: Too many levels of symbolic links"},
      {"nosuch.replay", "nosuch.replay: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const Said said = runIn(folder, elsewhere, {"--replay", c.source, "--check"});
    EXPECT_EQ(said.status, ExitStatus::exited(2));
    EXPECT_EQ(said.err, "quorvandelistrax: " + c.said + "\n");
  }
}

// The first play menu of a daily run of the BEARS started at `localTime` in the time zone `zone`:
// the clock and the ball come from the reseed. The run is left at once; `card` gets what the
// terminal shows after it.
std::string dailyFirstMenu(const std::string& localTime, const std::string& zone,
                           std::string* card) {
  GameFolder folder;
  folder.seededWithTeamsInit();
  Session s({QX_GAME_BINARY, "--daily"}, folder.frozenAt(localTime).withEnv("TZ", zone));
  EXPECT_TRUE(chooseTeam(s, "3"));
  const std::string screen = s.gameScreenDump();
  s.send(keys::kEsc);
  EXPECT_TRUE(waitText(s, "THANK'S FOR PLAYING QUORVANDELISTRAX"));
  EXPECT_EQ(s.waitExit(kGameWait), ExitStatus::exited(0));
  *card = s.screenText();
  return screen;
}

TEST(Replay, DailyRunsAtTwoTimesOfDayPlayAlikeAndPrintTheirCard) {
  std::string morningCard, eveningCard;
  const std::string morning = dailyFirstMenu("2026-12-22 06:00:00", "UTC", &morningCard);
  const std::string evening = dailyFirstMenu("2026-12-22 21:30:09", "UTC", &eveningCard);
  EXPECT_EQ(morning, evening);
  for (const std::string* card : {&morningCard, &eveningCard}) {
    EXPECT_NE(card->find("QUORVANDELISTRAX drive of the day 2026-12-22"), std::string::npos)
        << *card;
    EXPECT_NE(card->find("BEARS unfinished"), std::string::npos) << *card;
    EXPECT_NE(card->find("Watch it with quorvandelistrax --replay CODE"), std::string::npos)
        << *card;
  }
}

// At 20:00 in Los Angeles it is already the next day in UTC: the drive is the player's date's,
// 2026-12-21, whose first candidate (a kickoff returned for a touchdown) was passed over.
TEST(Replay, TheDriveOfTheDayFollowsThePlayersOwnDate) {
  std::string card;
  dailyFirstMenu("2026-12-21 20:00:00", "America/Los_Angeles", &card);
  EXPECT_NE(card.find("QUORVANDELISTRAX drive of the day 2026-12-21"), std::string::npos) << card;
  EXPECT_NE(card.find("BEARS unfinished 36-42, 0 plays"), std::string::npos) << card;
}

TEST(Replay, ARunIsKeptAndCardedOnlyOnceATeamIsChosen) {
  GameFolder folder;
  folder.seededWithTeamsInit();
  Session left({QX_GAME_BINARY, "--card"}, folder.frozenAt(test::goldenGame().time));
  ASSERT_TRUE(passIntro(left));
  left.send("E\r");
  EXPECT_EQ(left.waitExit(kGameWait), ExitStatus::exited(0)) << left.stderrText();
  EXPECT_EQ(left.output().find("QUORVANDELISTRAX run of"), std::string::npos) << left.screenText();

  Session stopped({QX_GAME_BINARY, "--daily"}, folder.frozenAt(test::goldenGame().time));
  ASSERT_TRUE(waitText(stopped, "Press any key to continue"));
  stopped.signal(SIGTERM);
  EXPECT_EQ(stopped.waitExit(kGameWait), ExitStatus::exited(128 + SIGTERM));
  EXPECT_EQ(stopped.output().find("drive of the day"), std::string::npos);

  Session first = folder.startGame(test::goldenGame().time);
  ASSERT_TRUE(chooseTeam(first, "1"));
  Session second = folder.startGame(test::goldenGame().time);
  ASSERT_TRUE(waitText(second, "Press any key to continue"));
  second.send(" ");
  EXPECT_EQ(second.waitExit(kGameWait), ExitStatus::exited(21));
  EXPECT_TRUE(replayFiles(folder).empty());

  std::filesystem::rename(folder.path() / kTeamFileName, folder.path() / "moved");
  first.send(keys::kEsc);
  EXPECT_EQ(first.waitExit(kGameWait), ExitStatus::exited(21));
  Session list({QX_GAME_BINARY, "--list-replays"}, folder.frozenAt(test::goldenGame().time));
  EXPECT_EQ(list.waitExit(kGameWait), ExitStatus::exited(0));
  EXPECT_NE(list.output().find("FALCONS  unfinished 36-42  run-time error 21"), std::string::npos)
      << list.output();
  EXPECT_EQ(replayFiles(folder).size(), 1u);
}

}  // namespace
}  // namespace qx::e2e

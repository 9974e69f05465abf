// NFLTEAMS.DAT through the real game in a pseudo-terminal: the record written back after a game,
// the rewrite on Esc, no write on E, exclusive use by one game, and file-system failures.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/game_run.h"

namespace qx::e2e {
namespace {

using namespace std::string_literals;

constexpr int kTeam = 7;  // BRONCOS

// At 10:30:00 the generator is reseeded with 12600.
constexpr const char* kRecordsTime = "2024-03-05 10:30:00";

// Every byte different from what a rewrite would put there: no counter padding is a space.
std::string patternFile() {
  std::string bytes(28 * kRecordSize, ' ');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 37 + 11) % 95 + 33);
  return bytes;
}

// The team's lifetime record before the run: a zero reserved byte and a zero byte in the name,
// which must come back as they are.
const Record kBefore{.reserved = 0,
                     .name = "DENVER\0BRONCOS"s,
                     .wins = 300,
                     .losses = 2,
                     .ties = 1,
                     .attempts = 1000,
                     .completions = 600,
                     .yardage = 7000,
                     .touchdowns = 40,
                     .interceptions = 12};

// The seeded file: the pattern with team `team`'s record in place, its padding 'A' (0x41).
std::string seededFile(int team = kTeam, const Record& record = kBefore) {
  std::string bytes = patternFile();
  const std::string image = encode(record, 'A');
  std::copy(image.begin(), image.end(), bytes.begin() + kRecordSize * (team - 1));
  return bytes;
}

std::string withRecord(std::string file, int team, const std::string& image) {
  std::copy(image.begin(), image.end(), file.begin() + kRecordSize * (team - 1));
  return file;
}

TEST(TeamFileEndToEnd, WonGameThenNAddsTheGameIntoTheTeamsRecordOnly) {
  GameFolder folder;
  folder.write(kTeamFileName, seededFile());
  Session s = folder.startGame(kRecordsTime);
  ASSERT_TRUE(chooseTeam(s, "7"));
  ASSERT_TRUE(setFastestSpeed(s));
  // At the frozen time, flair passes win the game; keys beyond its end are ignored by the
  // play-again question.
  s.send(std::string(30, 'H'));
  ASSERT_TRUE(s.waitForText("Would you like to play again (Y/N/D)?", 40s)) << s.screenText();
  s.waitQuiet();
  for (const char* figure : {"Att  :   11", "Comps:    8", "Yards:   99", "TD's :    1",
                             "Int. :    0", "WINS: 1    LOSSES: 0     TIES: 0"}) {
    EXPECT_TRUE(s.containsText(figure)) << figure << "\n" << s.screenText();
  }

  s.send("n");
  expectExitWithUpdate(s);
  Record after = kBefore;
  after.wins += 1;
  after.attempts += 11;
  after.completions += 8;
  after.yardage += 99;
  after.touchdowns += 1;
  EXPECT_EQ(folder.read(kTeamFileName), withRecord(seededFile(), kTeam, encode(after)));
}

TEST(TeamFileEndToEnd, EscAtTheFirstPlayMenuRewritesTheRecordWithUnchangedCounts) {
  GameFolder folder;
  folder.write(kTeamFileName, seededFile());
  Session s = folder.startGame(kRecordsTime);
  ASSERT_TRUE(chooseTeam(s, "7"));
  s.send(keys::kEsc);
  expectExitWithUpdate(s);
  // Only the padding of the team's counters changes, to spaces.
  EXPECT_EQ(folder.read(kTeamFileName), withRecord(seededFile(), kTeam, encode(kBefore)));
}

TEST(TeamFileEndToEnd, ExitFromTeamSelectionLeavesTheFileUntouched) {
  GameFolder folder;
  folder.write(kTeamFileName, seededFile());
  Session s = folder.startGame(kRecordsTime);
  ASSERT_TRUE(passIntro(s));
  s.send("E\r");
  EXPECT_TRUE(waitText(s, "THANK'S FOR PLAYING QUORVANDELISTRAX"));
  EXPECT_EQ(s.waitExit(kGameWait), ExitStatus::exited(0)) << s.stderrText();
  EXPECT_FALSE(s.containsText("UPDATING")) << s.screenText();
  EXPECT_EQ(folder.read(kTeamFileName), seededFile());
}

TEST(TeamFileEndToEnd, SecondGameInTheSameFolderStopsWithError21AndTheFirstPlaysOn) {
  GameFolder folder;
  folder.write(kTeamFileName, seededFile());
  Session first = folder.startGame(kRecordsTime);
  ASSERT_TRUE(chooseTeam(first, "7"));

  Session second = folder.startGame(kRecordsTime);
  ASSERT_TRUE(waitText(second, "Press any key to continue"));
  second.send(" ");
  EXPECT_EQ(second.waitExit(kGameWait), ExitStatus::exited(21)) << second.stderrText();
  EXPECT_TRUE(second.containsText("Run-time error #21")) << second.screenText();
  EXPECT_NE(second.stderrText().find("NFLTEAMS.DAT: in use by another game"), std::string::npos)
      << second.stderrText();
  expectTerminalRestored(second);

  // The first game still holds the file and leaves through the record update.
  EXPECT_TRUE(first.containsText("QUORVANDELISTRAX - PLAY MENU")) << first.screenText();
  first.send(keys::kEsc);
  EXPECT_EQ(first.waitExit(kGameWait), ExitStatus::exited(0)) << first.stderrText();
  EXPECT_EQ(folder.read(kTeamFileName), withRecord(seededFile(), kTeam, encode(kBefore)));
}

TEST(TeamFileEndToEnd, FolderNamedLikeTheTeamFileIsError21WithTheReasonOnStderr) {
  GameFolder folder;
  std::filesystem::create_directory(folder.path() / kTeamFileName);
  Session s = folder.startGame(kRecordsTime);
  ASSERT_TRUE(waitText(s, "Press any key to continue"));
  s.send(" ");
  EXPECT_EQ(s.waitExit(kGameWait), ExitStatus::exited(21)) << s.stderrText();
  EXPECT_TRUE(s.containsText("Run-time error #21")) << s.screenText();
  EXPECT_NE(s.stderrText().find("Run-time error #21"), std::string::npos) << s.stderrText();
  EXPECT_NE(s.stderrText().find("NFLTEAMS.DAT: Is a directory"), std::string::npos)
      << s.stderrText();
  expectTerminalRestored(s);
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / kTeamFileName));
}

// At the frozen time, flair passes win the game at the fastest speed; N ends the run through the
// record update.
testing::AssertionResult winAGameThenN(Session& s) {
  if (auto fast = setFastestSpeed(s); !fast) return fast;
  // Keys beyond the game's end are ignored by the play-again question.
  s.send(std::string(30, 'H'));
  if (!s.waitForText("Would you like to play again (Y/N/D)?", 40s))
    return testing::AssertionFailure() << "no play-again question; screen:\n" << s.screenText();
  s.send("n");
  return testing::AssertionSuccess();
}

// The file-size limit of 1024 bytes stands for a full disk. The process is not told to ignore
// SIGXFSZ: the game itself must survive the limit. A record is never left half new.
TEST(TeamFileEndToEnd, WriteThatRunsOutOfSpaceIsError12AndLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    int team;
    const char* reason;
  };
  const Case cases[] = {
      {"record across the limit: a short write", 21,
       "disk full, 24 of 50 bytes written, the old record put back"},
      {"record wholly past the limit", 28, "File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    folder.write(kTeamFileName, seededFile(c.team));
    Session s({"/usr/bin/prlimit", "--fsize=1024", QX_GAME_BINARY}, folder.frozenAt(kRecordsTime));
    ASSERT_TRUE(chooseTeam(s, std::to_string(c.team)));
    ASSERT_TRUE(winAGameThenN(s));
    ASSERT_EQ(s.waitExit(kGameWait), ExitStatus::exited(12)) << s.stderrText();
    EXPECT_TRUE(s.containsText("Run-time error #12")) << s.screenText();
    EXPECT_NE(s.stderrText().find(std::string("NFLTEAMS.DAT: ") + c.reason), std::string::npos)
        << s.stderrText();
    expectTerminalRestored(s);
    EXPECT_FALSE(s.containsText("THANK'S FOR PLAYING")) << s.screenText();
    EXPECT_EQ(folder.read(kTeamFileName), seededFile(c.team));
  }
}

TEST(TeamFileEndToEnd, FileRemovedOrReplacedDuringTheGameIsError21AndGetsNoRecord) {
  struct Case {
    const char* what;
    bool replaced;  // a new file takes the name; else the name is gone
  };
  for (const Case& c : {Case{"removed", false}, Case{"replaced", true}}) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    folder.write(kTeamFileName, seededFile());
    Session s = folder.startGame(kRecordsTime);
    ASSERT_TRUE(chooseTeam(s, "7"));
    std::filesystem::rename(folder.path() / kTeamFileName, folder.path() / "moved");
    if (c.replaced) folder.write(kTeamFileName, patternFile());
    s.send(keys::kEsc);
    ASSERT_EQ(s.waitExit(kGameWait), ExitStatus::exited(21)) << s.stderrText();
    EXPECT_TRUE(s.containsText("Run-time error #21")) << s.screenText();
    EXPECT_NE(s.stderrText().find("NFLTEAMS.DAT: removed or replaced during the game"),
              std::string::npos)
        << s.stderrText();
    expectTerminalRestored(s);
    EXPECT_EQ(folder.read("moved"), seededFile());
    EXPECT_EQ(std::filesystem::exists(folder.path() / kTeamFileName), c.replaced);
    if (c.replaced) {
      EXPECT_EQ(folder.read(kTeamFileName), patternFile());
    }
  }
}

// On a terminal, `reset --all` asks first; anything but y leaves the file alone, and --yes or an
// input that is not a terminal asks nothing.
TEST(TeamsToolEndToEnd, ResetAllAsksFirstOnATerminal) {
  GameFolder folder;
  folder.write(kTeamFileName, patternFile());
  const std::string path = (folder.path() / kTeamFileName).string();
  const std::string question = "Set every count in " + path + " to 0? [y/N] ";
  struct Case {
    const char* what;
    std::vector<std::string> extra;
    const char* answer;  // nullptr: no question expected
    bool reset;
  };
  const Case cases[] = {
      {"declined", {}, "n\r", false},
      {"empty answer", {}, "\r", false},
      {"accepted", {}, "y\r", true},
      {"--yes", {"--yes"}, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.write(kTeamFileName, patternFile());
    std::vector<std::string> argv{QX_TEAMS_BINARY, "reset", "--all"};
    argv.insert(argv.end(), c.extra.begin(), c.extra.end());
    argv.push_back(path);
    Session s(argv, SessionOptions{}.withSize(200, 25));
    if (c.answer != nullptr) {
      ASSERT_TRUE(s.waitUntil([&] { return s.stderrText() == question; })) << s.stderrText();
      s.send(c.answer);
    }
    EXPECT_EQ(s.waitExit(kGameWait), ExitStatus::exited(c.reset ? 0 : 1)) << s.stderrText();
    EXPECT_EQ(folder.read(kTeamFileName) == patternFile(), !c.reset);
    if (c.reset) {
      EXPECT_TRUE(s.containsText(path + ": counts of all 28 records set to 0")) << s.screenText();
    } else {
      EXPECT_NE(s.stderrText().find("nothing changed"), std::string::npos) << s.stderrText();
    }
  }
  Session piped(
      {"/bin/sh", "-c", std::string(QX_TEAMS_BINARY) + " reset --all " + path + " </dev/null"});
  EXPECT_EQ(piped.waitExit(kGameWait), ExitStatus::exited(0)) << piped.stderrText();
  EXPECT_EQ(piped.stderrText(), "");
}

// The size notice takes no key, but Ctrl-C there ends the run as a break: no farewell, no write,
// and the run's replay is kept, ending in the break.
TEST(TeamFileEndToEnd, CtrlCAtTheSizeNoticeEndsTheRunAsABreakWithoutAWrite) {
  GameFolder folder;
  folder.write(kTeamFileName, patternFile());
  Session s = folder.startGame(kRecordsTime);
  ASSERT_TRUE(chooseTeam(s, std::to_string(kTeam)));
  s.resize(80, 24);
  ASSERT_TRUE(waitText(s, "Ctrl-C leaves the game here"));
  s.send(keys::kEsc);
  s.send(keys::kCtrlC);
  EXPECT_EQ(s.waitExit(kGameWait), ExitStatus::exited(0)) << s.stderrText();
  expectTerminalRestored(s);
  EXPECT_FALSE(s.containsText("THANK'S FOR PLAYING")) << s.screenText();
  expectOnlyTheReplayKeptLine(s);
  EXPECT_EQ(folder.read(kTeamFileName), patternFile());

  Session check({QX_GAME_BINARY, "--replay", "last", "--check"}, folder.frozenAt(kRecordsTime));
  EXPECT_EQ(check.waitExit(kGameWait), ExitStatus::exited(0)) << check.stderrText();
  EXPECT_NE(check.output().find("\"end\":\"break\""), std::string::npos) << check.output();
}

}  // namespace
}  // namespace qx::e2e

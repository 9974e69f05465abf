// The utilities, the statistics screens and the printed report through the real game in a
// pseudo-terminal: every way through them and back to the same game, and where the report goes.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/e2e/game_run.h"
#include "tests/support/fixture.h"

namespace qx::e2e {
namespace {

constexpr const char* kMenuTexts[28] = {
    "ATLANTA FALCONS",      "BUFFALO BILLS",       "CHICAGO BEARS",        "CINCINNATI BENGALS",
    "CLEVELAND BROWNS",     "DALLAS COWBOYS",      "DENVER BRONCOS",       "DETRIOT LIONS",
    "GREEN BAY PACKERS",    "HOUSTON OILERS",      "INDIANAPOLIS COLTS",   "KANSAS CITY CHIEFS",
    "LOS ANGELES RAIDERS",  "LOS ANGELES RAMS",    "MIAMI DOLPHINS",       "MINNESOTA VIKINGS",
    "NEW ENGLAND PATRIOTS", "NEW ORLEANS SAINTS",  "NEW YORK GIANTS",      "NEW YORK JETS",
    "PHILADELPHIA EAGLES",  "PITTSBURGH STEELERS", "PHOENIX CARDINALS",    "SAN DIEGO CHARGERS",
    "SAN FRANCISCO 49ers",  "SEATTLE SEAHAWKS",    "TAMPA BAY BUCCANEERS", "WASHINGTON REDSKINS",
};

// The report is dated 03-05-2024.
constexpr const char* kReportTime = "2024-03-05 10:30:00";

// A fresh file's 28 named records, three of them with lifetime results.
std::string seededFile() {
  std::vector<Record> records;
  for (const char* name : kMenuTexts) records.push_back(Record{.name = name});
  records[0] = Record{.name = kMenuTexts[0], .losses = 5, .attempts = 5};
  records[11] = Record{.name = kMenuTexts[11],
                       .wins = 3,
                       .losses = 1,
                       .ties = 2,
                       .attempts = 40,
                       .completions = 25,
                       .yardage = 310,
                       .touchdowns = 3,
                       .interceptions = 2};
  records[27] = Record{.name = kMenuTexts[27],
                       .wins = 1000,
                       .losses = 999,
                       .ties = 7,
                       .attempts = 1200,
                       .completions = 700,
                       .yardage = 9000,
                       .touchdowns = 55,
                       .interceptions = 30};
  return fileOf(records);
}

// The game started in `folder` with no print destination in its environment.
Session startWithoutPrinter(const GameFolder& folder) {
  return Session({"/usr/bin/env", "-u", "LPDEST", "-u", "PRINTER", QX_GAME_BINARY},
                 folder.frozenAt(kReportTime));
}

// Down, distance, clock and the ball line: what must be the same when the game comes back.
std::string scoreboard(const Session& s) {
  std::string text;
  for (int row = 19; row <= 23; ++row) text += s.rowText(row) + "\n";
  return text;
}

void backAtTheSameGame(Session& s, const std::string& before) {
  ASSERT_TRUE(waitMenu(s));
  s.waitQuiet();
  EXPECT_EQ(scoreboard(s), before);
}

// A screen whose last line blinks, dumped while that line shows (the back end blinks it itself:
// its cells are steady colour 7 when they show).
std::string dumpWhenShown(Session& s, int row, int firstCol, int lastCol) {
  EXPECT_TRUE(s.waitUntil(
      [&] { return s.cell(row, firstCol).glyph != U' ' && s.cell(row, lastCol).glyph != U' '; },
      kGameWait))
      << s.screenText();
  return s.gameScreenDump();
}

// Every line of the report ends in CR LF, and nothing else (no page feed) is sent.
void expectReport(const std::string& report) {
  const std::string head =
      "                   N.F.L. TEAM STATISTICS REPORT\r\n"
      "                      Report Date: 03-05-2024\r\n" +
      std::string(68, '=') + "\r\n\r\n";
  const std::string chiefs =
      "KANSAS CITY CHIEFS    (  3    1    2 )          ATTEMPTS:        40\r\n"
      "                                             COMPLETIONS:        25\r\n"
      "                                              COMP. PCT.:        62 %\r\n"
      "                                                 YARDAGE:       310\r\n"
      "                                              TOUCHDOWNS:         3\r\n"
      "                                           INTERCEPTIONS:         2\r\n\r\n";
  const std::string redskins =
      "\r\nWASHINGTON REDSKINS   (%%%  999    7 )          ATTEMPTS:     1,200\r\n";
  const std::string tail = std::string(69, '=') +
                           "\r\n"
                           "TOTAL WINS:   1,003      TOTAL LOSSES:   1,005    TOTAL TIES:     9\r\n"
                           "\r\n"
                           "\r\n"
                           " Overall Quarterback Statistics:\r\n"
                           "---------------------------------\r\n"
                           "TOTAL ATTEMPTS:   1,245         TOTAL COMPLETIONS:       725\r\n"
                           "  PASSING PCT.:      58 %           TOTAL YARDAGE:     9,310\r\n"
                           "OVERALL T.D.'s:      58            OVERALL INT.'s:        32\r\n"
                           "\r\n"
                           "OVERALL WINNING PERCENTAGE:  50 %\r\n";
  EXPECT_TRUE(report.starts_with(head)) << report;
  EXPECT_TRUE(report.ends_with(tail)) << report;
  EXPECT_NE(report.find("\r\n\r\n" + chiefs), std::string::npos) << report;
  EXPECT_NE(report.find(redskins), std::string::npos) << report;
  // Heading, seven lines per team, the totals; no CR or LF on its own.
  const long lines = 4 + 28 * 7 + 11;
  long lineEnds = 0;
  for (size_t at = report.find("\r\n"); at != std::string::npos; at = report.find("\r\n", at + 2))
    ++lineEnds;
  EXPECT_EQ(lineEnds, lines);
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), lines);
  EXPECT_EQ(std::count(report.begin(), report.end(), '\r'), lines);
  EXPECT_EQ(report.find('\f'), std::string::npos);
}

TEST(UtilitiesEndToEnd, EveryUtilitiesPathComesBackToTheSameGame) {
  GameFolder folder;
  folder.write(kTeamFileName, seededFile());
  Session s = startWithoutPrinter(folder);
  ASSERT_TRUE(chooseTeam(s, "12"));
  const std::string before = scoreboard(s);

  ASSERT_TRUE(sendAndWait(s, "1", "UTILITIES MENU"));
  // Four right, one left: the bar covers columns 35 to 38; the marker shows the start setting.
  ASSERT_TRUE(sendAndWait(s, "1", "press ENTER."));
  for (std::string_view key : {keys::kRight, keys::kRight, keys::kRight, keys::kRight, keys::kLeft})
    s.send(key);
  s.waitQuiet();
  for (int col = 35; col <= 44; ++col) {
    SCOPED_TRACE(col);
    EXPECT_EQ(s.cell(10, col).glyph, col <= 38 ? U'\u2588' : U' ');
    EXPECT_EQ(s.cell(11, col).glyph, col == 39 ? U'^' : U' ');
  }
  ASSERT_TRUE(sendAndWait(s, keys::kEnter, "UTILITIES MENU"));
  // The setting chosen moves the marker; the bar starts at the slow end again.
  ASSERT_TRUE(sendAndWait(s, "1", "press ENTER."));
  s.waitQuiet();
  EXPECT_EQ(s.cell(11, 38).glyph, U'^');
  EXPECT_EQ(s.cell(10, 36).glyph, U' ');
  ASSERT_TRUE(sendAndWait(s, keys::kEnter, "UTILITIES MENU"));

  ASSERT_TRUE(sendAndWait(s, "3", "DISPLAY OPTION MENU"));
  ASSERT_TRUE(sendAndWait(s, "a", "Current Team:"));
  test::expectFixture("e2e/records/current_team_chiefs.screen", dumpWhenShown(s, 24, 22, 60));
  ASSERT_TRUE(sendAndWait(s, " ", "DISPLAY OPTION MENU"));
  ASSERT_TRUE(sendAndWait(s, "B", "OVERALL STATISTICS"));
  test::expectFixture("e2e/records/overall_seeded_file.screen", dumpWhenShown(s, 23, 21, 59));
  ASSERT_TRUE(sendAndWait(s, " ", "DISPLAY OPTION MENU"));
  // The overall screen read all 28 records and put the current team's back.
  ASSERT_TRUE(sendAndWait(s, "A", "Current Team:"));
  EXPECT_TRUE(s.containsText("Current Team:  KANSAS CITY CHIEFS")) << s.screenText();
  ASSERT_TRUE(sendAndWait(s, "x", "DISPLAY OPTION MENU"));
  ASSERT_TRUE(sendAndWait(s, "c", "UTILITIES MENU"));

  ASSERT_TRUE(sendAndWait(s, "2", "PRINTING OUT TEAM STATISTICS REPORT"));
  ASSERT_TRUE(waitText(s, "UTILITIES MENU"));
  expectReport(folder.read("REPORT.PRN"));
  s.send("4");
  ASSERT_NO_FATAL_FAILURE(backAtTheSameGame(s, before));

  // The other ways back: Esc at the utilities menu; D, d and Esc at the display menu.
  ASSERT_TRUE(sendAndWait(s, "1", "UTILITIES MENU"));
  s.send(keys::kEsc);
  ASSERT_NO_FATAL_FAILURE(backAtTheSameGame(s, before));
  for (std::string_view key : {std::string_view("D"), std::string_view("d"), keys::kEsc}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(sendAndWait(s, "1", "UTILITIES MENU"));
    ASSERT_TRUE(sendAndWait(s, "3", "DISPLAY OPTION MENU"));
    s.send(key);
    ASSERT_NO_FATAL_FAILURE(backAtTheSameGame(s, before));
  }
  EXPECT_EQ(folder.read(kTeamFileName), seededFile()) << "written during play";
}

TEST(UtilitiesEndToEnd, QuarterbackStatisticsKeyShowsTheDayAndReturnsToTheSameMenu) {
  GameFolder folder;
  folder.write(kTeamFileName, seededFile());
  Session s = startWithoutPrinter(folder);
  ASSERT_TRUE(chooseTeam(s, "12"));
  const std::string before = scoreboard(s);
  ASSERT_TRUE(sendAndWait(s, "2", "QUARTERBACK STATISTICS FOR THE DAY"));
  test::expectFixture("e2e/records/day_stats_first_game.screen", dumpWhenShown(s, 24, 29, 53));
  s.send(keys::kEnter);
  ASSERT_NO_FATAL_FAILURE(backAtTheSameGame(s, before));
}

// A stand-in spooler that records its arguments and its input (or reads none of it) and exits
// with `status`.
void installSpooler(const GameFolder& folder, int status, bool reads = true) {
  const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > lp.args\n" +
                             std::string(reads ? "cat > lp.input\n" : "") + "exit " +
                             std::to_string(status) + "\n";
  folder.write("lp", script);
  std::filesystem::permissions(folder.path() / "lp", std::filesystem::perms::owner_all);
}

// From the utilities menu back to the game and out through Esc: status 0, the terminal back, and
// the farewell box's free row saying `note`; returns what the game said on stderr before the line
// about the kept replay.
std::string leaveFromTheUtilities(Session& s, std::string_view note) {
  s.send("4");
  EXPECT_TRUE(waitMenu(s));
  s.send(keys::kEsc);
  EXPECT_TRUE(waitText(s, "THANK'S FOR PLAYING QUORVANDELISTRAX"));
  EXPECT_TRUE(waitText(s, note)) << s.screenText();
  // Within the frame, a blank each side.
  EXPECT_NE(s.rowText(12).find(" " + std::string(note) + " "), std::string::npos) << s.rowText(12);
  EXPECT_EQ(s.waitExit(kGameWait), ExitStatus::exited(0)) << s.stderrText();
  expectTerminalRestored(s);
  return beforeTheReplayKeptLine(s.stderrText());
}

void printReport(Session& s) {
  ASSERT_TRUE(chooseTeam(s, "12"));
  ASSERT_TRUE(sendAndWait(s, "1", "UTILITIES MENU"));
  ASSERT_TRUE(sendAndWait(s, "2", "PRINTING OUT TEAM STATISTICS REPORT"));
  ASSERT_TRUE(waitText(s, "UTILITIES MENU"));
}

std::string reportFile(const GameFolder& folder) {
  return (std::filesystem::canonical(folder.path()) / "REPORT.PRN").string();
}

TEST(UtilitiesEndToEnd, ReportGoesToTheNamedPrinterThroughLpAndToTheFileWhenLpFails) {
  struct Case {
    const char* name;
    const char* variable;  // the one print destination set; the other is removed
    const char* other;
    int lpStatus;
    bool reads;
    std::string why;  // why it was not printed; empty: it was
  };
  const Case cases[] = {
      {"lp prints it", "LPDEST", "PRINTER", 0, true, ""},
      {"lp fails", "PRINTER", "LPDEST", 1, true, "exit status 1"},
      // The report fits in the pipe: only the count of what lp read tells.
      {"lp exits 0 without reading", "LPDEST", "PRINTER", 0, false, "read only 0 of "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder folder;
    folder.write(kTeamFileName, seededFile());
    installSpooler(folder, c.lpStatus, c.reads);
    Session s({"/usr/bin/env", "-u", c.other, QX_GAME_BINARY},
              folder.frozenAt(kReportTime)
                  .withEnv(c.variable, "office")
                  .withEnv("PATH", folder.path().string() + ":/usr/bin:/bin"));
    ASSERT_NO_FATAL_FAILURE(printReport(s));

    EXPECT_EQ(folder.read("lp.args"), "-d\noffice\n-t\nN.F.L. TEAM STATISTICS REPORT\n");
    // The report is plain ASCII: its UTF-8 text is the same bytes.
    if (c.reads) expectReport(folder.read("lp.input"));
    const bool toFile = !c.why.empty();
    EXPECT_EQ(std::filesystem::exists(folder.path() / "REPORT.PRN"), toFile);
    if (!toFile) {
      EXPECT_EQ(leaveFromTheUtilities(s, "REPORT SENT TO THE PRINTER"),
                "quorvandelistrax: report sent to lp -d office\n");
      continue;
    }
    const std::string report = folder.read("REPORT.PRN");
    expectReport(report);
    const std::string why = c.reads ? c.why : c.why + std::to_string(report.size()) + " bytes";
    EXPECT_EQ(leaveFromTheUtilities(s, "PRINTER FAILED: REPORT IN REPORT.PRN"),
              "quorvandelistrax: report not printed by lp -d office (" + why + "), appended to " +
                  reportFile(folder) + "\n");
  }
}

// The screens stay as they are whatever becomes of the report; the line on stderr at the end
// says where it went, or that it was lost or cut and why.
TEST(UtilitiesEndToEnd, EndOfRunLineSaysWhereTheReportWentOrHowItWasLost) {
  GameFolder unlimited;
  unlimited.write(kTeamFileName, seededFile());
  Session plain = startWithoutPrinter(unlimited);
  ASSERT_NO_FATAL_FAILURE(printReport(plain));
  const std::string report = unlimited.read("REPORT.PRN");
  expectReport(report);
  EXPECT_EQ(leaveFromTheUtilities(plain, "REPORT SAVED IN REPORT.PRN"),
            "quorvandelistrax: report appended to " + reportFile(unlimited) + "\n");

  GameFolder folder;
  folder.write(kTeamFileName, seededFile());
  std::filesystem::create_directory(folder.path() / "REPORT.PRN");
  Session lost = startWithoutPrinter(folder);
  ASSERT_NO_FATAL_FAILURE(printReport(lost));
  EXPECT_EQ(leaveFromTheUtilities(lost, "REPORT LOST: REPORT.PRN NOT WRITTEN"),
            "quorvandelistrax: report lost: " + reportFile(folder) + ": Is a directory\n");

  // A FIFO with no reader: the game goes on at once and writes nothing.
  GameFolder fifo;
  fifo.write(kTeamFileName, seededFile());
  ASSERT_EQ(mkfifo((fifo.path() / "REPORT.PRN").c_str(), 0644), 0);
  Session unwritten = startWithoutPrinter(fifo);
  ASSERT_NO_FATAL_FAILURE(printReport(unwritten));
  EXPECT_EQ(
      leaveFromTheUtilities(unwritten, "REPORT LOST: REPORT.PRN NOT WRITTEN"),
      "quorvandelistrax: report not written: " + reportFile(fifo) + " is not a regular file\n");

  // A full disk, as a file-size limit of 4096 bytes: the report stops in its 25th line.
  GameFolder full;
  full.write(kTeamFileName, seededFile());
  Session cut({"/usr/bin/prlimit", "--fsize=4096", "/usr/bin/env", "-u", "LPDEST", "-u", "PRINTER",
               QX_GAME_BINARY},
              full.frozenAt(kReportTime));
  ASSERT_NO_FATAL_FAILURE(printReport(cut));
  EXPECT_EQ(full.read("REPORT.PRN"), report.substr(0, 4096));
  const auto linesKept = std::count(report.begin(), report.begin() + 4096, '\n');
  EXPECT_EQ(leaveFromTheUtilities(cut, "REPORT CUT SHORT IN REPORT.PRN"),
            "quorvandelistrax: report cut after " + std::to_string(linesKept) +
                " of 211 lines (4096 of " + std::to_string(report.size()) +
                " bytes): " + reportFile(full) + ": File too large\n");
}

// A spooler that never ends: the game gives up on it after 30 s (the time limit is tested on
// the printer itself); a terminating signal meanwhile ends the game at once, lp left running.
TEST(UtilitiesEndToEnd, TerminatingSignalWhileTheSpoolerHangsEndsTheGame) {
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    GameFolder folder;
    folder.write(kTeamFileName, seededFile());
    folder.write("lp", "#!/bin/sh\necho $$ > lp.pid\ncat > lp.input\nexec sleep 600\n");
    std::filesystem::permissions(folder.path() / "lp", std::filesystem::perms::owner_all);
    Session s({"/usr/bin/env", "-u", "PRINTER", QX_GAME_BINARY},
              folder.frozenAt(kReportTime)
                  .withEnv("LPDEST", "office")
                  .withEnv("PATH", folder.path().string() + ":/usr/bin:/bin"));
    ASSERT_TRUE(chooseTeam(s, "12"));
    ASSERT_TRUE(sendAndWait(s, "1", "UTILITIES MENU"));
    ASSERT_TRUE(sendAndWait(s, "2", "PRINTING OUT TEAM STATISTICS REPORT"));
    ASSERT_TRUE(s.waitUntil([&] { return !folder.read("lp.pid").empty(); }, kGameWait));
    const pid_t lp = std::stoi(folder.read("lp.pid"));
    s.signal(signal);
    EXPECT_EQ(s.waitExit(kGameWait), ExitStatus::exited(128 + signal)) << s.stderrText();
    expectTerminalRestored(s);
    EXPECT_EQ(beforeTheReplayKeptLine(s.stderrText()),
              "quorvandelistrax: report left with lp -d office, still running when the game was "
              "stopped\n");
    EXPECT_EQ(kill(lp, 0), 0) << "lp was not left running";
    kill(-lp, SIGKILL);
    EXPECT_EQ(folder.read(kTeamFileName), seededFile()) << "record written after a signal";
  }
}

}  // namespace
}  // namespace qx::e2e

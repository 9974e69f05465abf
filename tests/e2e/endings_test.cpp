// Every ending of a game in the real program, one game after another in one run: each game after
// Y starts at the kickoff, and its final score box shows the game and the day so far.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/game_run.h"

namespace qx::e2e {
namespace {

// At 15:01:06 the generator is reseeded with 18022 at the start of every game: the kickoff is
// returned 10 yards and the clock starts at 1:33, so each game below is decided by its keys.
constexpr const char* kEndingsTime = "2024-03-05 15:01:06";

struct Snap {
  char key;
  int column;  // of the result on row 11
  const char* message;
};

struct Line {
  int row;
  int column;
  const char* text;
};

struct Ending {
  const char* name;
  std::vector<Snap> snaps;
  Line headline;  // colour 15
  Line reason;    // colour 14
  bool touchdown;
  const char* box[5];  // rows 16 to 20, columns 12 to 71
  const char* day;     // row 22 from column 16
};

const Ending kEndings[] = {
    {"interception on the first snap",
     {{'H', 28, "FLAIR PASS WAS INTERCEPTED"}},
     {4, 26, "IT'S A TOUGH WAY TO LOSE A GAME"},
     {6, 17, "You can't win the game by throwing interceptions."},
     false,
     {"║ * Final Score *       Number of plays       Att  :    1  ║",
      "║                       executed:   1         Comps:    0  ║",
      "║   CHIEFS: 36                                Yards:    0  ║",
      "║   COMPUTER: 42        Time left:  1:33      TD's :    0  ║",
      "║                                             Int. :    1  ║"},
     "Today's Results  >  WINS: 0    LOSSES: 1     TIES: 0"},
    // The last pass goes 6 yards into the end zone: 96 yards thrown, 90 counted.
    {"win after a touchdown pass",
     {{'I', 21, "BOMB COMPLETED - GOOD FOR A 41 YARD GAIN"},
      {'j', 21, "DOWN & OUT PASS GOOD FOR A 17 YARD GAIN"},
      {'L', 15, "QUARTERBACK OPTION PASS COMPLETED FOR A 28 YARD GAIN"},
      {'j', 21, "DOWN & OUT PASS GOOD FOR A 10 YARD GAIN"}},
     {4, 31, "MAY I CALL YOU JOE ?"},
     {6, 17, "You've beaten the computer.   You may now consider"},
     true,
     {"║ * Final Score *       Number of plays       Att  :    4  ║",
      "║                       executed:   4         Comps:    4  ║",
      "║   CHIEFS: 35                                Yards:   90  ║",
      "║   COMPUTER: 34        Time left: 00:59      TD's :    1  ║",
      "║                       L.O.D.: 90 yards      Int. :    0  ║"},
     "Today's Results  >  WINS: 1    LOSSES: 1     TIES: 0"},
    // The touchdown lands exactly on the goal line; the kick (roll 9) misses.
    {"tie after a missed extra point",
     {{'I', 21, "BOMB COMPLETED - GOOD FOR A 41 YARD GAIN"},
      {'f', 23, "SCREEN PASS GOOD FOR AN 11 YARD GAIN"},
      {'I', 21, "BOMB COMPLETED - GOOD FOR A 38 YARD GAIN"}},
     {4, 26, "JUST LIKE KISSING YOUR SISTER"},
     {6, 17, "Well the best you could do was a tie. I guess it's"},
     true,
     {"║ * Final Score *       Number of plays       Att  :    3  ║",
      "║                       executed:   3         Comps:    3  ║",
      "║   CHIEFS: 35                                Yards:   90  ║",
      "║   COMPUTER: 35        Time left:  1:05      TD's :    1  ║",
      "║                       L.O.D.: 90 yards      Int. :    0  ║"},
     "Today's Results  >  WINS: 1    LOSSES: 1     TIES: 1"},
    // A sack from the 12 on fourth down: the safety is the reason, and the computer scores 2.
    {"safety",
     {{'E', 20, "QUARTERBACK SNEAK GOOD FOR A 2 YARD GAIN"},
      {'l', 27, "FLEA FLICKER PASS INCOMPLETE"},
      {'J', 26, "DOWN & OUT PASS IS INCOMPLETE"},
      {'k', 21, "QUARTERBACK SACKED FOR A 12 YARD LOSS"}},
     {5, 20, "YOU TRIED BUT YOU JUST COULDN'T DO IT !"},
     {8, 20, "You went and gave up a safety to stop the drive."},
     false,
     {"║ * Final Score *       Number of plays       Att  :    2  ║",
      "║                       executed:   4         Comps:    0  ║",
      "║   CHIEFS: 34                                Yards:    0  ║",
      "║   COMPUTER: 42        Time left: 00:59      TD's :    0  ║",
      "║                                             Int. :    0  ║"},
     "Today's Results  >  WINS: 1    LOSSES: 2     TIES: 1"},
    {"fourth down failed",
     {{'G', 25, "PLAY ACTION PASS IS INCOMPLETE"},
      {'e', 20, "QUARTERBACK SNEAK GOOD FOR A 3 YARD GAIN"},
      {'A', 26, "DRAW PLAY GOOD FOR 1 YARD GAIN"},
      {'f', 22, "QUARTERBACK SACKED FOR A 4 YARD LOSS"}},
     {5, 20, "YOU TRIED BUT YOU JUST COULDN'T DO IT !"},
     {8, 20, "You must make sure you get the first down."},
     false,
     {"║ * Final Score *       Number of plays       Att  :    1  ║",
      "║                       executed:   4         Comps:    0  ║",
      "║   CHIEFS: 35                                Yards:    0  ║",
      "║   COMPUTER: 41        Time left: 00:59      TD's :    0  ║",
      "║                                             Int. :    0  ║"},
     "Today's Results  >  WINS: 1    LOSSES: 3     TIES: 1"},
    // The last snap fails on fourth down and runs out the clock: time is the reason shown.
    {"clock run out",
     {{'J', 26, "DOWN & OUT PASS IS INCOMPLETE"},
      {'e', 20, "QUARTERBACK SNEAK GOOD FOR A 3 YARD GAIN"},
      {'C', 26, "SWEEP GOOD FOR A 12 YARD GAIN"},
      {'d', 21, "END REVERSE STOPPED FOR A 9 YARD LOSS"},
      {'C', 26, "SWEEP GOOD FOR A 21 YARD GAIN"},
      {'i', 21, "BOMB COMPLETED - GOOD FOR A 41 YARD GAIN"},
      {'L', 16, "STATUE OF LIBERTY PLAY STOPPED FOR A 11 YARD LOSS"},
      {'a', 26, "DRAW PLAY STOPPED FOR A 1 YARD LOSS"},
      {'F', 28, "SCREEN PASS IS INCOMPLETE"},
      {'j', 26, "DOWN & OUT PASS IS INCOMPLETE"}},
     {5, 20, "YOU TRIED BUT YOU JUST COULDN'T DO IT !"},
     {8, 20, "Sorry my friend but you ran out of time."},
     false,
     {"║ * Final Score *       Number of plays       Att  :    4  ║",
      "║                       executed:  10         Comps:    1  ║",
      "║   CHIEFS: 35                                Yards:   41  ║",
      "║   COMPUTER: 41        Time left: 00:00      TD's :    0  ║",
      "║                                             Int. :    0  ║"},
     "Today's Results  >  WINS: 1    LOSSES: 4     TIES: 1"},
    // The receiver's fumble counts its catch as a completion without yards.
    {"fumble",
     {{'F', 23, "SCREEN PASS GOOD FOR A 5 YARD GAIN"},
      {'a', 26, "DRAW PLAY GOOD FOR 5 YARD GAIN"},
      {'A', 26, "DRAW PLAY GOOD FOR 1 YARD GAIN"},
      {'a', 26, "DRAW PLAY STOPPED FOR A 3 YARD LOSS"},
      {'K', 16, "POST PATTERN COMPLETED - BUT FUMBLED BY THE RECEIVER"}},
     {4, 26, "IT'S A TOUGH WAY TO LOSE A GAME"},
     {6, 17, "You know you can't win the game if your team fumbles."},
     false,
     {"║ * Final Score *       Number of plays       Att  :    2  ║",
      "║                       executed:   5         Comps:    2  ║",
      "║   CHIEFS: 6                                 Yards:    5  ║",
      "║   COMPUTER: 12        Time left: 00:59      TD's :    0  ║",
      "║                                             Int. :    0  ║"},
     "Today's Results  >  WINS: 1    LOSSES: 5     TIES: 1"},
};

void playToTheEnd(Session& s, const Ending& ending) {
  for (const Snap& snap : ending.snaps) {
    SCOPED_TRACE(snap.message);
    ASSERT_TRUE(waitMenu(s));
    s.send(std::string(1, snap.key));
    ASSERT_TRUE(waitShown(s, 11, snap.column, snap.message, playColor(snap.key)));
  }
  if (ending.touchdown) {
    // The flash ends in light grey.
    ASSERT_TRUE(waitShown(s, 11, 30, "T O U C H D O W N !", 7));
    ASSERT_TRUE(waitShown(s, 10, 18, "PLEASE WAIT, PREPARING FOR EXTRA POINT . . .", 4));
  }
  ASSERT_TRUE(waitShown(s, 24, 25, "Would you like to play again (Y/N/D)?", 15));
  // The box's title blinks: compare the rows while it shows.
  ASSERT_TRUE(s.waitUntil([&] { return s.cell(16, 14).glyph == U'*'; }, kGameWait));
}

void expectFinalScreen(const Session& s, const Ending& ending) {
  EXPECT_TRUE(shownAt(s, ending.headline.row, ending.headline.column, ending.headline.text, 15))
      << s.screenText();
  EXPECT_TRUE(shownAt(s, ending.reason.row, ending.reason.column, ending.reason.text, 14))
      << s.screenText();
  EXPECT_EQ(cellsText(s, 15, 12, 60), "╔" + repeated("═", 58) + "╗");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(cellsText(s, 16 + i, 12, 60), ending.box[i]);
  EXPECT_EQ(cellsText(s, 21, 12, 60), "╚" + repeated("═", 58) + "╝");
  EXPECT_TRUE(shownAt(s, 22, 16, ending.day, 2)) << s.rowText(22);
  for (int row : {11, 12, 13, 14, 23, 25}) EXPECT_EQ(s.rowText(row), std::string(80, ' ')) << row;
}

int16_t counterAt(const std::string& file, size_t offset) {
  return static_cast<int16_t>(static_cast<uint8_t>(file[offset]) |
                              static_cast<uint8_t>(file[offset + 1]) << 8);
}

TEST(Endings, EachEndingShowsItsScreenAndBoxThenYStartsTheNextGameAtTheKickoff) {
  GameRun run(kEndingsTime);
  Session& s = run.session;
  const std::string seededFile = run.teamFile();
  ASSERT_TRUE(chooseTeam(s, "12"));
  ASSERT_TRUE(setFastestSpeed(s));

  bool first = true;
  for (const Ending& ending : kEndings) {
    SCOPED_TRACE(ending.name);
    if (!first) {
      const size_t before = s.output().size();
      s.send("Y");
      ASSERT_TRUE(waitShown(s, 24, 27, "KICKOFF RETURNED FOR 10 YARDS.", 2));
      ASSERT_TRUE(waitMenu(s));
      const std::string sinceY = s.output().substr(before);
      EXPECT_EQ(sinceY.find("WELCOME"), std::string::npos) << "the intro was shown again";
      EXPECT_EQ(sinceY.find("TEAM SELECTION"), std::string::npos) << "team selection again";
    }
    first = false;
    ASSERT_NO_FATAL_FAILURE(playToTheEnd(s, ending));
    expectFinalScreen(s, ending);
    // A key that is no answer leaves the question waiting.
    s.send("q");
    s.waitQuiet(200ms);
    EXPECT_TRUE(shownAt(s, 24, 25, "Would you like to play again (Y/N/D)?", 15));
    EXPECT_TRUE(shownAt(s, 22, 16, ending.day, 2));
  }

  // D: the day's statistics count all seven games, then the record update.
  s.send("d");
  ASSERT_TRUE(waitText(s, "Overall stats after 7 game(s) played"));
  EXPECT_TRUE(shownAt(s, 3, 22, "WINS:   1", 4));
  EXPECT_TRUE(shownAt(s, 3, 38, "LOSES:  5", 4));
  EXPECT_TRUE(shownAt(s, 3, 54, "TIES:   1", 4));
  EXPECT_TRUE(shownAt(s, 9, 31, "TOTAL ATTEMPS:         17", 14));
  EXPECT_TRUE(shownAt(s, 11, 31, "COMP. PERCENTAGE:      59", 14));  // 10 of 17
  EXPECT_TRUE(shownAt(s, 12, 31, "TOTAL YARDAGE:        226", 14));
  EXPECT_TRUE(shownAt(s, 16, 31, "TOTAL SACKS:            2", 14));
  EXPECT_TRUE(shownAt(s, 17, 31, "YARDS LOST:            16", 14));
  EXPECT_FALSE(s.containsText("Now playing in game number"));
  s.send(keys::kEnter);
  expectExitWithUpdate(s);

  // Record 12 has grown by the day's results; every other byte is as seeded.
  const std::string file = run.teamFile();
  ASSERT_EQ(file.size(), seededFile.size());
  constexpr size_t kRecord = 50 * 11;
  EXPECT_EQ(file.substr(0, kRecord), seededFile.substr(0, kRecord));
  EXPECT_EQ(file.substr(kRecord + 50), seededFile.substr(kRecord + 50));
  EXPECT_EQ(file.substr(kRecord, 21), seededFile.substr(kRecord, 21));
  const struct {
    size_t offset;
    int16_t value;
  } counters[] = {{21, 1}, {24, 5}, {27, 1}, {30, 17}, {34, 10}, {38, 226}, {44, 2}, {47, 1}};
  for (const auto& c : counters) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(counterAt(file, kRecord + c.offset), c.value);
  }
}

}  // namespace
}  // namespace qx::e2e

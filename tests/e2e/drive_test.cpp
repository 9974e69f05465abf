// A drive of running plays in the real game, as a player sees it: the intro, team selection, the
// kickoff, five snaps from the play menu and Esc.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/game_run.h"

namespace qx::e2e {
namespace {

// At 10:02:15 the generator is reseeded with 12045: the kickoff is returned 47 yards and the clock
// starts at 1:20.
constexpr const char* kDriveTime = "2024-03-05 10:02:15";

// The scoreboard fields and the ball line of one play menu.
struct MenuLines {
  const char* down;       // at 20, 58
  const char* clock;      // at 21, 38
  const char* yardsToGo;  // at 21, 58
  int ballColumn;         // on row 23
  const char* ball;
};

void expectMenu(const Session& s, const MenuLines& m) {
  EXPECT_TRUE(shownAt(s, 20, 58, m.down, 7)) << s.rowText(20);
  EXPECT_TRUE(shownAt(s, 21, 38, m.clock, 7)) << s.rowText(21);
  EXPECT_TRUE(shownAt(s, 21, 58, m.yardsToGo, 7)) << s.rowText(21);
  EXPECT_TRUE(shownAt(s, 23, m.ballColumn, m.ball, 10)) << s.rowText(23);
  EXPECT_EQ(s.rowText(23).find_first_not_of(' '), static_cast<size_t>(m.ballColumn - 1));
  EXPECT_EQ(cellsText(s, 20, 8, 20), "\u2551 COMPUTER SCORE: 42");
  EXPECT_EQ(cellsText(s, 21, 8, 19), "\u2551 BRONCOS SCORE: 36");
  EXPECT_TRUE(shownAt(s, 20, 38, "QUARTER:  4", 7));
  EXPECT_EQ(cellsText(s, 20, 74, 1), "\u2551");
  EXPECT_EQ(cellsText(s, 21, 74, 1), "\u2551");
}

TEST(Drive, RunningPlaysMoveTheBallDownsAndClockOnTheScoreboardUntilEsc) {
  GameRun run(kDriveTime);
  Session& s = run.session;
  const std::string seededFile = run.teamFile();
  ASSERT_EQ(seededFile.size(), 1400u);

  ASSERT_TRUE(waitShown(s, 23, 29, "Press any key to continue", 15));
  EXPECT_TRUE(shownAt(s, 3, 22, "WELCOME TO VARNHOLT'S QUORVANDELISTRAX", 15));
  EXPECT_TRUE(shownAt(s, 13, 8, "contest.", 7));
  EXPECT_TRUE(shownAt(s, 13, 17, "QUORVANDELISTRAX", 15));
  EXPECT_TRUE(shownAt(s, 13, 34, "gives you the opportunity to test your", 7));
  EXPECT_EQ(cellsText(s, 5, 6, 2), "\u2550\u2550");
  s.send("x");
  ASSERT_TRUE(waitText(s, "What team would you like? "));
  s.send("7\r");

  // The kickoff screen: green and alone on the screen until the first menu.
  ASSERT_TRUE(waitShown(s, 24, 27, "KICKOFF RETURNED FOR 47 YARDS.", 2));
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(s.rowText(row), std::string(80, ' ')) << row;
  ASSERT_TRUE(waitMenu(s));
  const MenuLines first{"DOWN:  1", "TIME:  1:20", "YARDS TO GO: 10", 22,
                        "BRONCOS BALL ON THEIR OWN 47 YARD LINE"};
  expectMenu(s, first);
  EXPECT_TRUE(shownAt(s, 1, 1, "1 - Utilities", 14));
  EXPECT_TRUE(shownAt(s, 4, 27, "QUORVANDELISTRAX - PLAY MENU", 2));
  EXPECT_TRUE(shownAt(s, 11, 19, "[E]  QUARTERBACK KEEPER", 7));
  EXPECT_EQ(cellsText(s, 19, 8, 67), "\u2554" + repeated("\u2550", 65) + "\u2557");
  ASSERT_TRUE(setFastestSpeed(s));
  expectMenu(s, first);

  struct Snap {
    char key;
    int column;  // of the message on row 11
    const char* message;
    MenuLines after;
  };
  const Snap snaps[] = {
      {'a',
       26,
       "DRAW PLAY GOOD FOR 5 YARD GAIN",
       {"DOWN:  2", "TIME:  1:11", "YARDS TO GO:  5", 20,
        "BRONCOS BALL ON THE COMPUTER'S 48 YARD LINE"}},
      // Pushed back onto the 50, the ball stays in the computer's half; the clock skips :00.
      {'B',
       20,
       "OFF TACKLE PLAY STOPPED FOR A 2 YARD LOSS",
       {"DOWN:  3", "TIME: 00:59", "YARDS TO GO:  7", 20,
        "BRONCOS BALL ON THE COMPUTER'S 50 YARD LINE"}},
      {'c',
       26,
       "SWEEP GOOD FOR A 21 YARD GAIN",
       {"DOWN:  1", "TIME: 00:50", "YARDS TO GO: 10", 20,
        "BRONCOS BALL ON THE COMPUTER'S 29 YARD LINE"}},
      {'D',
       23,
       "END REVERSE GOOD FOR AN 18 YARD GAIN",
       {"DOWN:  1", "TIME: 00:43", "YARDS TO GO: 10", 20,
        "BRONCOS BALL ON THE COMPUTER'S 11 YARD LINE"}},
      {'e',
       19,
       "QUARTERBACK SNEAK STOPPED FOR A 2 YARD LOSS",
       {"DOWN:  2", "TIME: 00:30", "YARDS TO GO: 12", 20,
        "BRONCOS BALL ON THE COMPUTER'S 13 YARD LINE"}},
  };
  for (const Snap& snap : snaps) {
    SCOPED_TRACE(snap.message);
    s.send(std::string(1, snap.key));
    ASSERT_TRUE(waitShown(s, 11, snap.column, snap.message, 4));
    for (int row = 1; row <= 25; ++row) {
      if (row != 11) {
        EXPECT_EQ(s.rowText(row), std::string(80, ' ')) << "row " << row;
      }
    }
    ASSERT_TRUE(waitMenu(s));
    expectMenu(s, snap.after);
  }

  // Keys that mean nothing leave the menu as it is.
  s.send("7 ");
  s.send(keys::kUp);
  s.waitQuiet(300ms);
  expectMenu(s, snaps[4].after);

  s.send(keys::kEsc);
  expectExitWithUpdate(s);
  // No game was finished: the record is rewritten with the counts it had.
  EXPECT_EQ(run.teamFile(), seededFile);
}

// F1 (and ?) at the play menu show its keys over it; the key that closes the help runs nothing,
// and the menu comes back as it was.
TEST(Drive, F1AtThePlayMenuShowsItsKeysUntilAKeyGivesTheMenuBack) {
  GameRun run(kDriveTime);
  Session& s = run.session;
  ASSERT_TRUE(chooseTeam(s, "7"));
  const std::string menu = s.screenText();
  s.send(keys::kF1);
  ASSERT_TRUE(waitText(s, "Any key goes back."));
  s.waitQuiet();
  EXPECT_TRUE(s.containsText("KEYS AT THE PLAY MENU")) << s.screenText();
  EXPECT_TRUE(s.containsText("Esc          end the run and record the day")) << s.screenText();
  s.send("A");
  ASSERT_TRUE(s.waitUntil([&] { return s.screenText() == menu; }, kGameWait)) << s.screenText();
  s.send("?");
  ASSERT_TRUE(waitText(s, "Any key goes back."));
  s.send(keys::kEsc);
  ASSERT_TRUE(s.waitUntil([&] { return s.screenText() == menu; }, kGameWait)) << s.screenText();
  s.waitQuiet();
  EXPECT_EQ(s.screenText(), menu) << "a key that closed the help was taken";
  s.send(keys::kEsc);
  expectExitWithUpdate(s);
}

}  // namespace
}  // namespace qx::e2e

// The play menu and scoreboard, and the dispatch of its keys.
#include <gtest/gtest.h>

#include "game/phases.h"
#include "plays/catalogue.h"
#include "tests/support/fixture.h"
#include "tests/support/forced_rolls.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

using test::rngGiving;
using test::screenDump;

// Draws the menu from `state` after the menu preparation and reads "2" to leave it.
const Screen& showMenu(test::HeadlessGame& drive) {
  // The preparation has to come before the menu itself. The "2" typed next makes runPlayMenu
  // return DayStats without running a play, so the coroutine finishes and the game state keeps the
  // values the caller set. Each call types its own key, so a test may call this more than once on
  // the same game.
  runMenuPrep(drive.game);
  drive.host.terminal.type("2");
  EXPECT_EQ(runToCompletion(runPlayMenu(drive.game)), Phase::DayStats);
  // The screen is handed on by reference, so a caller has to dump or read it while `drive` still
  // exists.
  return drive.host.terminal.lastPresented();
}

struct MenuCase {
  // Exactly one of `own` and `opp` is nonzero in each case, and that one says whose side of the
  // field the ball is on.
  const char* fixture;
  int16_t own, opp, down, yardsToGo, minutes, seconds;
};

TEST(PlayMenu, Screens) {
  // clang-format off
  const MenuCase cases[] = {
      // fixture                          own opp down togo min sec
      {"game/menu_own_half.screen",        26,  0, 1, 10, 1, 45},
      {"game/menu_midfield.screen",        50,  0, 2,  4, 1,  5},
      {"game/menu_goal_to_go.screen",       0,  3, 3,  3, 0, 45},
      {"game/menu_time_warning.screen",     0, 30, 4, 12, 0,  7},
  };
  // clang-format on
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    // Each case starts a new game, so nothing drawn or counted for one fixture can reach the next.
    test::HeadlessGame drive(test::GameStart::MidDrive);
    drive.placeBall(c.own, c.opp);
    GameState& state = drive.game.state;
    state.down = c.down;
    state.yardsToGo = c.yardsToGo;
    state.minutesLeft = c.minutes;
    state.secondsLeft = c.seconds;
    test::expectFixture(c.fixture, screenDump(showMenu(drive)));
  }
}

// ? shows the menu's keys over it; the key that closes the help is not taken (A would run a play),
// and the menu stands as it was.
TEST(PlayMenu, HelpShowsTheKeysOverTheMenuAndGivesItBack) {
  test::HeadlessGame drive(test::GameStart::MidDrive);
  drive.placeBall(26, 0);
  drive.game.state.down = 1;
  drive.game.state.yardsToGo = 10;
  drive.game.state.minutesLeft = 1;
  drive.game.state.secondsLeft = 45;
  runMenuPrep(drive.game);
  // The three keys are read in turn: ? opens the help, A closes it and is dropped, and 2 leaves
  // the menu. If A were passed on to the menu, a play would run and the phase would be DriveCheck
  // instead of DayStats.
  drive.host.terminal.type("?A2");
  EXPECT_EQ(runToCompletion(runPlayMenu(drive.game)), Phase::DayStats);
  ASSERT_EQ(drive.host.terminal.helpFrames().size(), 1u);
  test::expectFixture("game/menu_help.screen", screenDump(drive.host.terminal.helpFrames()[0]));
  // This is the fixture of the own-half case in Screens, which sets the same ball, down, distance
  // and clock. Matching it shows that the help left no cell behind.
  test::expectFixture("game/menu_own_half.screen", screenDump(drive.host.terminal.lastPresented()));
}

// The first menu after a 74-yard return: the ball on the computer's 26. The menu preparation
// clears the screen in the kickoff's green.
TEST(PlayMenu, ScreenAfterTheKickoff) {
  test::HeadlessGame drive(test::GameStart::MidDrive);
  // Each pair gives the range of a roll and the zero-based value it yields, so 73 out of 100
  // stands for a return of 74 yards. That puts the ball on the computer's 26, since 100 - 74 = 26.
  drive.rng = rngGiving({{60, 45}, {100, 73}});
  ASSERT_EQ(runToCompletion(runKickoff(drive.game)), Phase::DriveCheck);
  // The phases run in the order of the game: kickoff, drive check, then the menu preparation,
  // which showMenu performs itself. Stopping at MenuPrep here keeps the preparation from running
  // twice.
  ASSERT_EQ(runToCompletion(runDriveCheck(drive.game)), Phase::MenuPrep);
  test::expectFixture("game/menu_after_kickoff.screen", screenDump(showMenu(drive)));
}

// With a minute left the clock pads the minute with a blank, as in " 1:05", and without one it
// shows two zeros, as in "00:45". Both forms fill the same 11 cells. The warning starts at 20
// seconds, which is why 0:21 and 0:20 are both listed, and 1:00, 1:05 and 1:15 show that low
// seconds alone do not raise it.
TEST(PlayMenu, ClockFormsAndTheBlinkingWarning) {
  struct Case {
    int16_t minutes, seconds;
    const char* clock;
    bool warning;
  };
  const Case cases[] = {
      {1, 59, "TIME:  1:59", false}, {1, 5, "TIME:  1:05", false},  {1, 0, "TIME:  1:00", false},
      {1, 15, "TIME:  1:15", false}, {0, 45, "TIME: 00:45", false}, {0, 21, "TIME: 00:21", false},
      {0, 20, "TIME: 00:20", true},  {0, 7, "TIME: 00:07", true},   {0, 1, "TIME: 00:01", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    test::HeadlessGame drive(test::GameStart::MidDrive);
    drive.placeBall(30, 0);
    drive.game.state.minutesLeft = c.minutes;
    drive.game.state.secondsLeft = c.seconds;
    showMenu(drive);
    EXPECT_EQ(drive.textAt(21, 38, 11), c.clock);
    // Comparing the match with the flag tests both directions: the warning must be there when
    // expected and must be absent otherwise.
    EXPECT_EQ(drive.textAt(18, 27, 30) == "WARNING: TIME IS RUNNING OUT !", c.warning);
    if (c.warning) {
      // In a text-mode attribute the bit 0x80 is blink, so 0x87 is the normal colour 7, blinking.
      EXPECT_EQ(drive.screen().at(18, 27).attr, 0x87);
    }
  }
}

// In both menus the distance to go reaches past the goal line. First it is 10 yards with 6 to the
// goal, then a loss of 9 makes it 19 with 15 to the goal, so G has to stay although the ball is
// now outside the 10.
TEST(PlayMenu, GoalToGoStaysAfterALoss) {
  test::HeadlessGame drive(test::GameStart::MidDrive);
  drive.placeBall(0, 6);
  drive.game.state.yardsToGo = 10;
  showMenu(drive);
  // The blank after the G is part of the check: a distance with two digits would fill that cell.
  EXPECT_EQ(drive.textAt(21, 58, 15), "YARDS TO GO: G ");
  drive.game.state.oppYardLine = 15;
  drive.game.state.yardsToGo = 19;
  drive.game.state.down = 2;
  showMenu(drive);
  EXPECT_EQ(drive.textAt(21, 58, 15), "YARDS TO GO: G ");
  EXPECT_EQ(drive.textAt(23, 20, 43), "FALCONS BALL ON THE COMPUTER'S 15 YARD LINE");
}

// The same number reads differently on each side: 50 in `own` is midfield, while 50 in `opp` is
// the computer's 50. Each form has a fixed starting column that does not move with the number of
// digits, as the own 1 and the own 49 show.
TEST(PlayMenu, BallLineForms) {
  struct Case {
    int16_t own, opp;
    int column;
    const char* text;
  };
  const Case cases[] = {
      {1, 0, 22, "FALCONS BALL ON THEIR OWN 1 YARD LINE"},
      {49, 0, 22, "FALCONS BALL ON THEIR OWN 49 YARD LINE"},
      {50, 0, 28, "FALCONS BALL AT MIDFIELD"},
      {0, 50, 20, "FALCONS BALL ON THE COMPUTER'S 50 YARD LINE"},
      {0, 1, 20, "FALCONS BALL ON THE COMPUTER'S 1 YARD LINE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    test::HeadlessGame drive(test::GameStart::MidDrive);
    drive.placeBall(c.own, c.opp);
    showMenu(drive);
    const std::string text = c.text;
    // The whole row of 80 cells is compared, so stray characters on either side of the text fail
    // too. For midfield that is 27 blanks, 24 characters of text and 29 blanks.
    EXPECT_EQ(drive.textAt(23, 1, 80), std::string(static_cast<size_t>(c.column - 1), ' ') + text +
                                           std::string(80 - (c.column - 1) - text.size(), ' '));
    EXPECT_EQ(drive.screen().at(23, c.column).attr, 10);
  }
}

// The ignored keys include M and m, the letters just after L, the last play. The 2 at the end of
// that string is what lets the menu return.
TEST(PlayMenu, KeysLeadToTheirPhases) {
  struct Case {
    const char* name;
    const char* keys;
    Phase next;
    int16_t playsRun;
  };
  // clang-format off
  const Case cases[] = {
      {"upper-case play",               "C",      Phase::DriveCheck,     1},
      {"lower-case play",               "c",      Phase::DriveCheck,     1},
      {"utilities",                     "1",      Phase::Utilities,      0},
      {"quarterback statistics",        "2",      Phase::DayStats,       0},
      {"escape",                        "\x1b",   Phase::ExitWithUpdate, 0},
      {"other keys are ignored",        "309zM\r m2", Phase::DayStats, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::HeadlessGame drive(test::GameStart::MidDrive);
    drive.placeBall(30, 0);
    // Only the two play cases need these rolls: the first picks the second row of the sweep and
    // the other sets the clock run-off.
    drive.rng = rngGiving({{10, 1}, {10, 0}});
    runMenuPrep(drive.game);
    drive.host.terminal.type(c.keys);
    EXPECT_EQ(runToCompletion(runPlayMenu(drive.game)), c.next);
    // An empty queue shows that the ignored keys were read and dropped, not left waiting for the
    // next screen.
    EXPECT_EQ(drive.host.terminal.keysLeft(), 0u);
    EXPECT_EQ(drive.game.state.playsRun, c.playsRun);
  }
}

TEST(PlayMenu, IgnoredKeysLeaveTheMenuAsDrawn) {
  test::HeadlessGame drive(test::GameStart::MidDrive);
  drive.placeBall(30, 0);
  runMenuPrep(drive.game);
  drive.host.terminal.type("9");
  drive.host.terminal.typeExtended(scan::kUp);
  drive.host.terminal.typeExtended(scan::kF1);
  drive.host.terminal.type("\r 2");
  drive.host.terminal.keepPauseFrames(true);
  EXPECT_EQ(runToCompletion(runPlayMenu(drive.game)), Phase::DayStats);
  // A play pauses to show its result, so an empty list of sleeps shows that none of these keys
  // started one.
  EXPECT_TRUE(drive.host.terminal.sleeps().empty());
  const std::string menu = screenDump(drive.screen());
  // The reference is a second game in the same position that is given only the 2, so any mark the
  // ignored keys had left would show as a difference.
  test::HeadlessGame fresh(test::GameStart::MidDrive);
  fresh.placeBall(30, 0);
  EXPECT_EQ(screenDump(showMenu(fresh)), menu);
}

TEST(PlayMenu, EveryLetterInEitherCaseRunsItsPlay) {
  for (char key = 'A'; key <= 'L'; ++key) {
    for (char typed : {key, static_cast<char>(key - 'A' + 'a')}) {
      SCOPED_TRACE(std::string(1, typed));
      const PlayTable& play = *findPlay(key);
      // The index 1 here and the value 1 in the forced roll below have to agree, since both name
      // the second row of the table.
      const PlayOutcome& row = play.outcomes[1];
      test::HeadlessGame drive(test::GameStart::MidDrive);
      drive.placeBall(30, 0);
      // The range of the roll is the size of the table, which is not the same for every play: the
      // gadget plays have 12 rows and the passing plays 10.
      drive.rng = rngGiving({{static_cast<int>(play.outcomes.size()), 1}, {10, 0}});
      runMenuPrep(drive.game);
      drive.host.terminal.type(std::string(1, typed));
      drive.host.terminal.keepPauseFrames(true);
      runToCompletion(runPlayMenu(drive.game));
      // This has to be an ASSERT, because front() on an empty list is undefined behaviour.
      ASSERT_FALSE(drive.host.terminal.pauseFrames().empty());
      // The first pause is the one that holds the result of the play, so its frame is where the
      // message can be read.
      const Screen& shown = drive.host.terminal.pauseFrames().front();
      std::string message;
      for (size_t i = 0; i < row.message.size(); ++i) {
        message += static_cast<char>(shown.at(11, row.column + static_cast<int>(i)).ch);
      }
      EXPECT_EQ(message, row.message);
      EXPECT_EQ(shown.at(11, row.column).attr, static_cast<uint8_t>(familyColor(play.family)));
    }
  }
}

}  // namespace
}  // namespace qx

// The touchdown flash, the extra point, every ending screen, the final score box, the play-again
// question and the reload screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/phases.h"
#include "tests/support/fixture.h"
#include "tests/support/forced_rolls.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

using test::rngGiving;
using test::screenDump;

// One game at its end, on the headless console, with the speed setting at its start value 7.
struct EndingTest : ::testing::Test, test::HeadlessGame {
  // GoogleTest builds a new fixture for each test, so day counters start fresh there but add up
  // across the rows inside one test. The score of 42 to 36 leaves the player one touchdown short
  // of a tie: 36 + 6 is 42, and a good kick makes 43.
  EndingTest() {
    game.day.teamNickname = "FALCONS";
    game.state.computerScore = 42;
    game.state.playerScore = 36;
  }

  // Runs the final score box and answers its question with `keys`.
  Phase finalScore(const std::string& keys) {
    // The answer is queued before the box runs. Callers may queue other keys earlier, and those
    // are read first.
    host.terminal.type(keys);
    return runToCompletion(runFinalScore(game));
  }
};

// --- Touchdown flash ---

TEST_F(EndingTest, FlashTakesBackTheYardsBeyondTheGoalLineOnlyAfterAPass) {
  // goalOvershoot is the distance travelled past the goal line, which earns no passing yards. A
  // 9-yard pass from the 4 overshoots by 5, so 9 - 5 = 4 remain. The last row has an overshoot of
  // 7 but was a run, so its 20 passing yards from before must stay as they are.
  struct Case {
    const char* name;
    bool lastPlayWasPass;
    int16_t goalOvershoot;
    int16_t passYardsBefore;
    int16_t passYardsAfter;
  };
  const Case cases[] = {
      {"pass of 9 from the computer's 4", 1, 5, 9, 4},
      {"41-yard bomb from the computer's 30", 1, 11, 41, 30},
      {"15-yard completion from the computer's 10", 1, 5, 15, 10},
      {"pass ending on the goal line", 1, 0, 12, 12},
      {"run into the end zone", 0, 7, 20, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.state.lastPlayWasPass = c.lastPlayWasPass;
    game.state.goalOvershoot = c.goalOvershoot;
    game.state.passYards = c.passYardsBefore;
    runToCompletion(touchdownFlash(game));
    EXPECT_EQ(game.state.passYards, c.passYardsAfter);
  }
}

TEST_F(EndingTest, FlashCyclesSevenColoursThenHoldsAndClears) {
  host.terminal.keepPauseFrames(true);
  runToCompletion(touchdownFlash(game));

  // The seven colour steps last 250 units whatever the speed setting; the final hold alone is
  // scaled, here by the starting value 7.
  const std::vector<long> expectedPauses = {250, 250, 250, 250, 250, 250, 250, 650 * 7};
  EXPECT_EQ(pauseCounts(), expectedPauses);
  const auto& frames = host.terminal.pauseFrames();
  ASSERT_EQ(frames.size(), 8u);
  const int colors[] = {1, 3, 14, 4, 5, 9, 7};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    // The first and last columns of the headline are checked, so a colour that covers just part of
    // the text fails.
    EXPECT_EQ(frames[i].at(11, 30).attr, colors[i]);
    EXPECT_EQ(frames[i].at(11, 48).attr, colors[i]);
  }
  test::expectFixture("endings/touchdown_flash.screen", screenDump(frames[7]));
  // The flash must leave a blank screen for the extra point that follows.
  EXPECT_EQ(screenDump(host.console.screen()), screenDump(Screen{}));
  EXPECT_EQ(game.state.playerScore, 36);  // the drive check adds the six points
}

// --- Extra point ---

TEST_F(EndingTest, ExtraPointMissesOnlyOnRollsSixAndNine) {
  // The roll runs from 1 to 15, while the forced generator takes the zero-based result for a range
  // of 15. Roll 6 is therefore forced as 5 and roll 9 as 8. The neighbours 5 and 7 and the ends 1
  // and 15 show that the misses are single values and not a range.
  struct Case {
    int kickRoll;
    Phase next;
    int16_t playerScore;
  };
  const Case cases[] = {
      {6, Phase::TieScreen, 42}, {9, Phase::TieScreen, 42}, {1, Phase::WinScreen, 43},
      {5, Phase::WinScreen, 43}, {7, Phase::WinScreen, 43}, {15, Phase::WinScreen, 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kickRoll);
    rng = rngGiving({{15, c.kickRoll - 1}});
    // The rows share one game, so the score goes back to 42 after a good kick made it 43. Clearing
    // touchdownScored lets each run prove that it sets the flag itself.
    game.state.playerScore = 42;
    game.state.touchdownScored = false;
    EXPECT_EQ(runToCompletion(runExtraPoint(game)), c.next);
    EXPECT_EQ(game.state.playerScore, c.playerScore);
    EXPECT_TRUE(game.state.touchdownScored);
    EXPECT_EQ(host.console.attribute(), 7);
  }
}

TEST_F(EndingTest, ExtraPointScreensAndPauses) {
  host.terminal.keepPauseFrames(true);
  // A factor other than the starting 7 shows which pauses scale: the first stays at 2777, the
  // others become 400 * 3 = 1200 and 450 * 3 = 1350.
  game.day.speedFactor = 3;
  rng = rngGiving({{15, 0}});
  // The player still has 36 here, so a good kick makes 37 against 42 and the result is
  // nevertheless the win screen. The kick alone decides the next phase; the scores are not
  // compared.
  ASSERT_EQ(runToCompletion(runExtraPoint(game)), Phase::WinScreen);
  const std::vector<long> expectedPauses = {2777, 400 * 3, 450 * 3};
  EXPECT_EQ(pauseCounts(), expectedPauses);
  const auto& frames = host.terminal.pauseFrames();
  ASSERT_EQ(frames.size(), 3u);
  test::expectFixture("endings/extra_point_wait.screen", screenDump(frames[0]));
  test::expectFixture("endings/extra_point_kick.screen", screenDump(frames[1]));
  test::expectFixture("endings/extra_point_good.screen", screenDump(frames[2]));

  // Without this the second kick's frames would follow the first three, and both the count and
  // index 2 below would be wrong.
  host.terminal.clearRecords();
  // Forces roll 9, one of the two misses.
  rng = rngGiving({{15, 8}});
  ASSERT_EQ(runToCompletion(runExtraPoint(game)), Phase::TieScreen);
  ASSERT_EQ(host.terminal.pauseFrames().size(), 3u);
  test::expectFixture("endings/extra_point_no_good.screen",
                      screenDump(host.terminal.pauseFrames()[2]));
}

// --- Win and tie ---

TEST_F(EndingTest, WinHeadlineNamesTheKickoffReturnOnlyAfterOne) {
  // A kickReturnRoll of 100 stands for a return over the whole field and selects the kickoff
  // headline; 20 selects the other one.
  game.state.kickReturnRoll = 100;
  EXPECT_EQ(runWinScreen(game), Phase::FinalScore);
  EXPECT_EQ(textAt(4, 25, 34), "KICKOFF RAN BACK FOR A TOUCHDOWN !");
  EXPECT_EQ(host.console.screen().at(4, 25).attr, 15);

  game.state.kickReturnRoll = 20;
  runWinScreen(game);
  // The expected text is padded to the 34 columns of the kickoff headline, which shows that
  // nothing of it is left around the shorter line.
  EXPECT_EQ(textAt(4, 25, 34), "      MAY I CALL YOU JOE ?        ");
  // Each call of runWinScreen counts a win, so running the screen twice gives 2. A caller must
  // enter this phase once per game.
  EXPECT_EQ(game.day.dayWins, 2);
  EXPECT_EQ(host.console.attribute(), 7);
}

TEST_F(EndingTest, WinScreenWithFinalScoreBoxShowsTheDriveLength) {
  game.state.kickReturnRoll = 20;
  // The 20 of the kickoff return and this 80 add up to the 100 yards of the field.
  game.state.driveLength = 80;
  game.state.touchdownScored = true;
  game.state.playerScore = 43;
  game.state.playsRun = 9;
  game.state.minutesLeft = 0;
  game.state.secondsLeft = 12;
  game.state.attempts = 6;
  game.state.completions = 4;
  game.state.passYards = 61;
  game.state.touchdownPasses = 1;
  // The win is added by runWinScreen before the box is drawn, so the day then stands at 1 win, 2
  // losses and 1 tie.
  game.day.dayLosses = 2;
  game.day.dayTies = 1;
  ASSERT_EQ(runWinScreen(game), Phase::FinalScore);
  EXPECT_EQ(finalScore("Y"), Phase::Reload);
  // The comparison uses the frame last presented to the terminal, which is what the player sees
  // while the question waits.
  test::expectFixture("endings/final_score_win.screen", screenDump(host.terminal.lastPresented()));
}

TEST_F(EndingTest, TieScreenCountsATie) {
  EXPECT_EQ(runTieScreen(game), Phase::FinalScore);
  EXPECT_EQ(textAt(4, 26, 29), "JUST LIKE KISSING YOUR SISTER");
  EXPECT_EQ(textAt(10, 17, 50), "It was  your kicker  that cost your  team the win.");
  EXPECT_EQ(game.day.dayTies, 1);
  EXPECT_EQ(game.day.dayWins, 0);
  EXPECT_EQ(host.console.attribute(), 7);
}

// --- Lost games and turnovers ---

TEST_F(EndingTest, LostGameNamesItsReason) {
  struct Case {
    LossReason reason;
    const char* text;
  };
  const Case cases[] = {
      {LossReason::Time, "Sorry my friend but you ran out of time."},
      {LossReason::Downs, "You must make sure you get the first down."},
      {LossReason::Safety, "You went and gave up a safety to stop the drive."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    game.state.lossReason = c.reason;
    EXPECT_EQ(runLostGame(game), Phase::FinalScore);
    // One column more than the text is read and must be blank, so a longer message that begins
    // with the expected words would fail.
    EXPECT_EQ(textAt(8, 20, static_cast<int>(std::string(c.text).size()) + 1),
              std::string(c.text) + " ");
    EXPECT_EQ(host.console.screen().at(8, 20).attr, 14);
  }
  // Three reasons, one loss each: a safety or missed first down counts the same as lost time.
  EXPECT_EQ(game.day.dayLosses, 3);
}

TEST_F(EndingTest, LossToTheClockShowsNoTimeLeft) {
  game.state.lossReason = LossReason::Time;
  // The drive check sets a run-out clock to 0:00 before this phase; here the test sets that state
  // itself.
  game.state.minutesLeft = 0;
  game.state.secondsLeft = 0;
  game.state.playsRun = 11;
  game.state.attempts = 5;
  game.state.completions = 2;
  game.state.passYards = -4;  // a completion for a loss shows its minus sign
  game.state.touchdownScored = false;
  game.state.driveLength = 80;
  ASSERT_EQ(runLostGame(game), Phase::FinalScore);
  EXPECT_EQ(finalScore("N"), Phase::ExitWithUpdate);
  test::expectFixture("endings/final_score_time.screen", screenDump(host.terminal.lastPresented()));
}

TEST_F(EndingTest, InterceptionCountsItsAttemptOnTheTurnoverScreen) {
  // Starting from 3 attempts and 1 interception, an intercepted pass gives 4 and 2, because the
  // turnover screen is where that throw is counted. A fumble changes neither. Counting the throw
  // in the play as well would enter it twice in the box and in the day totals.
  struct Case {
    TurnoverKind kind;
    int16_t attempts;
    int16_t interceptions;
    const char* line6;
  };
  const Case cases[] = {
      {TurnoverKind::Interception, 4, 2, "You can't win the game by throwing interceptions."},
      {TurnoverKind::Fumble, 3, 1, "You know you can't win the game if your team fumbles."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line6);
    game.state.turnoverKind = c.kind;
    game.state.attempts = 3;
    game.state.interceptions = 1;
    game.state.computerScore = 42;
    EXPECT_EQ(runTurnover(game), Phase::FinalScore);
    EXPECT_EQ(game.state.attempts, c.attempts);
    EXPECT_EQ(game.state.interceptions, c.interceptions);
    EXPECT_EQ(game.state.computerScore, 42);
    EXPECT_EQ(textAt(6, 17, static_cast<int>(std::string(c.line6).size())), c.line6);
  }
  // Both kinds of turnover count as a loss, one for each row.
  EXPECT_EQ(game.day.dayLosses, 2);
}

TEST_F(EndingTest, TurnoverAfterAPassKeepsTheClockInTheBox) {
  // The intercepted pass left the screen in the passing colour; the turnover screen clears in it.
  host.console.setColor(Color::Yellow);
  game.state.turnoverKind = TurnoverKind::Interception;
  // A turnover leaves the remaining time alone, so the box has to show 1:07 and not the zeros of a
  // game lost to the clock.
  game.state.minutesLeft = 1;
  game.state.secondsLeft = 7;
  game.state.playsRun = 3;
  game.state.attempts = 1;
  game.state.completions = 1;
  game.state.passYards = 15;
  // Return and drive length again cover the field: 35 + 65 = 100.
  game.state.kickReturnRoll = 35;
  game.state.driveLength = 65;
  ASSERT_EQ(runTurnover(game), Phase::FinalScore);
  EXPECT_EQ(finalScore("D"), Phase::DayStats);
  test::expectFixture("endings/final_score_turnover.screen",
                      screenDump(host.terminal.lastPresented()));
}

// --- Final score box ---

TEST_F(EndingTest, TimeLeftForms) {
  // A minute of 1 is padded with a space, but zero minutes show as 00. Seconds have two digits in
  // both forms. Negative parts show as zero, so 1 and -4 give 1:00 and -1 and 0 give 00:00.
  struct Case {
    int16_t minutes;
    int16_t seconds;
    const char* shown;
  };
  const Case cases[] = {
      {1, 7, "Time left:  1:07"},  {1, 0, "Time left:  1:00"},  {1, 45, "Time left:  1:45"},
      {0, 30, "Time left: 00:30"}, {0, 9, "Time left: 00:09"},  {0, 10, "Time left: 00:10"},
      {0, 0, "Time left: 00:00"},  {1, -4, "Time left:  1:00"}, {-1, 0, "Time left: 00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // Clearing fills the screen with the current colour, so the colour is set first. The clear
    // also removes the previous row's box, which could otherwise satisfy the check.
    host.console.setColor(Color::LightGrey);
    host.console.clearScreen();
    game.state.minutesLeft = c.minutes;
    game.state.secondsLeft = c.seconds;
    finalScore("N");
    EXPECT_EQ(textAt(19, 36, 16), c.shown);
  }
}

TEST_F(EndingTest, BoxAddsTheGameIntoTheDayAfterDrawingIt) {
  // The day starts with values that are not zero, so a box that overwrites the totals instead of
  // adding to them fails. Negative yards count too: 90 - 4 = 86.
  game.day.dayAttempts = 10;
  game.day.dayCompletions = 6;
  game.day.dayPassYards = 90;
  game.day.dayTouchdowns = 1;
  game.day.dayInterceptions = 2;
  game.day.daySacks = 1;
  game.day.daySackYards = 9;
  game.state.attempts = 7;
  game.state.completions = 3;
  game.state.passYards = -4;
  game.state.touchdownPasses = 1;
  game.state.interceptions = 1;
  game.state.sacks = 2;
  game.state.sackYards = 16;
  finalScore("N");
  EXPECT_EQ(game.day.dayAttempts, 17);
  EXPECT_EQ(game.day.dayCompletions, 9);
  EXPECT_EQ(game.day.dayPassYards, 86);
  EXPECT_EQ(game.day.dayTouchdowns, 2);
  EXPECT_EQ(game.day.dayInterceptions, 3);
  EXPECT_EQ(game.day.daySacks, 3);
  EXPECT_EQ(game.day.daySackYards, 25);
}

TEST_F(EndingTest, PlayAgainAnswers) {
  struct Case {
    const char* keys;
    Phase next;
    bool quitAfterStats;
    int16_t gameNumber;
  };
  // D is the one answer that raises gameNumber and sets quitAfterStats; the day statistics then
  // lead to the record update instead of back to the game. The last row shows that other keys,
  // Enter and Esc included, leave the question waiting for its Y.
  const Case cases[] = {
      {"Y", Phase::Reload, false, 1},
      {"y", Phase::Reload, false, 1},
      {"N", Phase::ExitWithUpdate, false, 1},
      {"n", Phase::ExitWithUpdate, false, 1},
      {"D", Phase::DayStats, true, 2},
      {"d", Phase::DayStats, true, 2},
      {"x1 \r\x1b"
       "Y",
       Phase::Reload, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Both fields are reset for each row, since a D answer changes them and would spoil the rows
    // after it.
    game.day.quitAfterStats = false;
    game.day.gameNumber = 1;
    host.console.setColor(Color::LightGrey);
    EXPECT_EQ(finalScore(c.keys), c.next);
    EXPECT_EQ(host.terminal.keysLeft(), 0u);
    EXPECT_EQ(game.day.quitAfterStats, c.quitAfterStats);
    EXPECT_EQ(game.day.gameNumber, c.gameNumber);
    EXPECT_EQ(textAt(24, 25, 37), "Would you like to play again (Y/N/D)?");
  }
}

TEST_F(EndingTest, ExtendedKeysLeaveTheQuestionWaiting) {
  // Both extended keys are queued ahead of the n that finalScore adds, so the box has to pass over
  // them before it gets an answer.
  host.terminal.typeExtended(scan::kUp);
  host.terminal.typeExtended(scan::kF1 + 1);
  EXPECT_EQ(finalScore("n"), Phase::ExitWithUpdate);
}

TEST_F(EndingTest, ReloadMarksTheReplayAndStartsANewGame) {
  game.day.speedFactor = 12;
  EXPECT_EQ(runToCompletion(runReload(game)), Phase::NewGame);
  // This flag is how the new game phase can tell a replay from the first start.
  EXPECT_TRUE(game.day.playingAgain);
  EXPECT_EQ(textAt(9, 21, 38), "PLEASE WAIT, RELOADING PROGRAM . . . .");
  EXPECT_EQ(host.console.screen().at(9, 21).attr, 7);
  // This pause follows the speed setting: 250 * 12 = 3000 units.
  EXPECT_EQ(pauseCounts(), std::vector<long>{250 * 12});
}

}  // namespace
}  // namespace qx

// The passing plays F-K through resolvePlay: completions, incompletions, sacks, the completion
// for a loss, interceptions and the completion fumbled, with their quarterback bookkeeping.
#include <gtest/gtest.h>

#include <string>

#include "game/phases.h"
#include "game/resolve.h"
#include "plays/catalogue.h"
#include "tests/support/forced_rolls.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

// The test is itself the headless game, so its bodies use `game`, `rng` and `host` directly.
// GoogleTest builds a new fixture for each TEST_F but not for each turn of a loop inside one, so
// the loops below reset the state themselves.
struct PassingTest : ::testing::Test, test::HeadlessGame {
  // Runs row `row` of `table`, with a clock run-off of 4 seconds when the play runs the clock.
  Phase play(const PlayTable& table, int row) {
    // The first roll picks the row by its zero-based index, and its range must be the size of the
    // table. The second roll gives 0, which stands for the shortest run-off used here, 4 seconds,
    // so 0:30 becomes 0:26.
    rng = test::rngGiving({{static_cast<int>(table.outcomes.size()), row - 1}, {10, 0}});
    return runToCompletion(resolvePlay(game, table));
  }
};

// What one row leaves behind, from first and 10 at 1:30.
struct RowCase {
  const char* name;
  // A reference, so the case reads the catalogue's own table and copies nothing.
  const PlayTable& table;
  int row;
  // One of the two is 0, and the other gives the side of the field and the yard line.
  struct {
    int16_t own, opp;
  } before;
  Phase next;
  // The raw values that resolvePlay leaves, before any drive check. They may pass midfield or a
  // goal line: 23 yards from the own 40 give 63, and 41 from the computer's 30 give -11.
  struct {
    int16_t own, opp, down, yardsToGo;
  } after;
  // A sack leaves all four at 0, because it is not an attempt. A completion for a loss counts as
  // attempt and completion and takes its yards away, which gives -4.
  struct {
    int16_t attempts, completions, touchdownPasses, passYards;
  } qb;
  struct {
    float count, yards;
  } sacks;
  // It is 26 when the play ran the clock and 30 when a turnover left the clock alone.
  int16_t secondsLeft;
};

// Touchdowns and safeties return this phase as well: resolvePlay only moves the ball, and the
// drive check that follows judges where it ended up.
constexpr Phase kOn = Phase::DriveCheck;
constexpr Phase kLost = Phase::Turnover;

// Gains are added to `own` or taken from `opp`, and losses go the other way. Nine yards from the
// computer's 40 leave it on the 31 with second and 1, while a sack of 9 from the 30 puts it on the
// 39 with second and 19. A gain that covers the distance sets first and 10 again, even when it has
// crossed the goal line.
TEST_F(PassingTest, RowsMoveTheBallAndCountForTheQuarterback) {
  // clang-format off
  const RowCase cases[] = {
      // name                             table      row  {own,opp} next  {own,opp,down,togo}
      //                                                  {att,comp,td,yards} {sacks,yards} seconds
      // completions, incompletions and sacks
      {"F1: 11 from own 20",              kScreenPass,  1, {20, 0}, kOn,   {31, 0, 1, 10},
                                                           {1, 1, 0, 11},  {0, 0},  26},
      {"F6: sack of 4 from own 20",       kScreenPass,  6, {20, 0}, kOn,   {16, 0, 2, 14},
                                                           {0, 0, 0, 0},   {1, 4},  26},
      {"F3: incomplete",                  kScreenPass,  3, {20, 0}, kOn,   {20, 0, 2, 10},
                                                           {1, 0, 0, 0},   {0, 0},  26},
      {"H1: 23 across midfield",          kFlairPass,   1, {40, 0}, kOn,   {63, 0, 1, 10},
                                                           {1, 1, 0, 23},  {0, 0},  26},
      {"J2: 9, one short",                kDownAndOut,  2, {0, 40}, kOn,   {0, 31, 2, 1},
                                                           {1, 1, 0, 9},   {0, 0},  26},
      {"I6: sack of 9",                   kBomb,        6, {0, 30}, kOn,   {0, 39, 2, 19},
                                                           {0, 0, 0, 0},   {1, 9},  26},
      {"K6: sack of 12 from own 45",      kPostPattern, 6, {45, 0}, kOn,   {33, 0, 2, 22},
                                                           {0, 0, 0, 0},   {1, 12}, 26},
      // touchdown passes: beyond and exactly on the goal line
      {"I5: 41 from the computer's 30",   kBomb,        5, {0, 30}, kOn,   {0, -11, 1, 10},
                                                           {1, 1, 1, 41},  {0, 0},  26},
      {"K9: 10 onto the goal line",       kPostPattern, 9, {0, 10}, kOn,   {0, 0, 1, 10},
                                                           {1, 1, 1, 10},  {0, 0},  26},
      // the completion for a loss
      {"G10: from the computer's 20",     kPlayAction, 10, {0, 20}, kOn,   {0, 24, 2, 14},
                                                           {1, 1, 0, -4},  {0, 0},  26},
      {"G10: from own 3, into a safety",  kPlayAction, 10, {3, 0},  kOn,   {-1, 0, 2, 14},
                                                           {1, 1, 0, -4},  {0, 0},  26},
      // turnovers: nothing moves, the interception is not counted by the play
      {"H5: intercepted",                 kFlairPass,   5, {0, 30}, kLost, {0, 30, 1, 10},
                                                           {0, 0, 0, 0},   {0, 0},  30},
      {"I4: intercepted",                 kBomb,        4, {25, 0}, kLost, {25, 0, 1, 10},
                                                           {0, 0, 0, 0},   {0, 0},  30},
      {"I10: intercepted",                kBomb,       10, {25, 0}, kLost, {25, 0, 1, 10},
                                                           {0, 0, 0, 0},   {0, 0},  30},
      {"K10: fumbled by the receiver",    kPostPattern,10, {0, 15}, kLost, {0, 15, 1, 10},
                                                           {1, 1, 0, 0},   {0, 0},  30},
  };
  // clang-format on
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters add up from play to play, so each case needs a fresh state. The reset has to
    // come before placeBall, or it would wipe the ball's position.
    game.state = GameState{};
    placeBall(c.before.own, c.before.opp);
    game.state.minutesLeft = 1;
    game.state.secondsLeft = 30;
    EXPECT_EQ(play(c.table, c.row), c.next);
    const GameState& s = game.state;
    EXPECT_EQ(s.ownYardLine, c.after.own);
    EXPECT_EQ(s.oppYardLine, c.after.opp);
    EXPECT_EQ(s.down, c.after.down);
    EXPECT_EQ(s.yardsToGo, c.after.yardsToGo);
    EXPECT_EQ(s.attempts, c.qb.attempts);
    EXPECT_EQ(s.completions, c.qb.completions);
    EXPECT_EQ(s.touchdownPasses, c.qb.touchdownPasses);
    EXPECT_EQ(s.passYards, c.qb.passYards);
    // The sack figures are floats, but they hold small whole numbers, so comparing them exactly is
    // sound.
    EXPECT_EQ(s.sacks, c.sacks.count);
    EXPECT_EQ(s.sackYards, c.sacks.yards);
    // This holds for the intercepted rows too, because resolvePlay only reports the kind of
    // turnover. The count is made in the phases after it.
    EXPECT_EQ(s.interceptions, 0);
    EXPECT_EQ(s.playsRun, 1);
    EXPECT_EQ(s.minutesLeft, 1);
    EXPECT_EQ(s.secondsLeft, c.secondsLeft);
    if (c.next == kOn) {
      // The flag is set for sacks as well, although they are not attempts.
      EXPECT_TRUE(s.lastPlayWasPass);
      EXPECT_EQ(host.console.attribute(), 7);
    } else {
      // Rows are numbered from 1 and the table is indexed from 0, hence the - 1. K10 is a
      // completed pass that is then lost, so it is a fumble even though the quarterback is
      // credited with the completion.
      EXPECT_EQ(s.turnoverKind, c.table.outcomes[c.row - 1].kind == OutcomeKind::Interception
                                    ? TurnoverKind::Interception
                                    : TurnoverKind::Fumble);
    }
  }
}

TEST_F(PassingTest, EveryRowShowsItsMessageInYellowOnRowEleven) {
  const PlayTable* tables[] = {&kScreenPass, &kPlayAction, &kFlairPass,
                               &kBomb,       &kDownAndOut, &kPostPattern};
  for (const PlayTable* table : tables) {
    // Comparing addresses shows that the lookup returns the catalogue's own table, for the capital
    // and the small letter alike.
    EXPECT_EQ(findPlay(table->key), table);
    EXPECT_EQ(findPlay(static_cast<char>(table->key - 'A' + 'a')), table);
    // The loop below indexes rows 1 to 10, so a shorter table has to stop the test here before it
    // is read past its end.
    ASSERT_EQ(table->outcomes.size(), 10u);
    for (int row = 1; row <= 10; ++row) {
      SCOPED_TRACE(std::string(1, table->key) + " row " + std::to_string(row));
      game.state = GameState{};
      placeBall(0, 40);
      play(*table, row);
      const PlayOutcome& outcome = table->outcomes[row - 1];
      // The screen is read after the play has finished, so this also shows that the message
      // outlasts the pause.
      const Screen& screen = host.console.screen();
      std::string shown;
      for (int c = outcome.column; c < outcome.column + static_cast<int>(outcome.message.size());
           ++c) {
        shown += static_cast<char>(screen.at(11, c).ch);
        EXPECT_EQ(screen.at(11, c).attr, 14);
      }
      EXPECT_EQ(shown, outcome.message);
      // The cell before the message must be blank, so a message drawn a column too early fails
      // here.
      EXPECT_EQ(screen.at(11, outcome.column - 1).ch, ' ');
    }
  }
}

// A 41-yard bomb from the computer's 30 is a touchdown pass worth 30 yards once the flash has
// taken back the 11 yards beyond the goal line.
TEST_F(PassingTest, BombIntoTheEndZoneCountsOnlyTheYardsToTheGoalLine) {
  placeBall(0, 30);
  ASSERT_EQ(play(kBomb, 5), Phase::DriveCheck);
  // The play records the overshoot itself: 41 yards from the 30 end 11 beyond the goal line. The
  // pass yards still hold all 41 until touchdownFlash subtracts it.
  EXPECT_EQ(game.state.goalOvershoot, 11);
  EXPECT_EQ(game.state.passYards, 41);
  runToCompletion(touchdownFlash(game));
  EXPECT_EQ(game.state.passYards, 30);
  // The flash corrects only the yards. The touchdown was already counted by the play and must not
  // be counted again.
  EXPECT_EQ(game.state.touchdownPasses, 1);
}

TEST_F(PassingTest, InterceptionWithThirtySecondsLeftShowsThemInTheBox) {
  game.day.teamNickname = "BEARS";
  game.state.minutesLeft = 0;
  game.state.secondsLeft = 30;
  placeBall(35, 0);
  ASSERT_EQ(play(kFlairPass, 5), Phase::Turnover);
  EXPECT_EQ(host.terminal.sleeps().size(), 1u);  // the long pause of 1000 x speed
  // The pause is 1000 units times the speed factor of 7. The expected value goes through the same
  // cast to microseconds, so both sides are rounded alike.
  EXPECT_EQ(host.terminal.sleeps()[0],
            std::chrono::duration_cast<std::chrono::microseconds>(Console::kPauseUnit * 7000));
  // Unlike the phases around it, runTurnover is called directly and returns its phase at once,
  // with no coroutine to run.
  ASSERT_EQ(runTurnover(game), Phase::FinalScore);
  // The key has to be queued before runFinalScore starts, because the phase is run to its end
  // without a break.
  host.terminal.type("N");
  runToCompletion(runFinalScore(game));
  const Screen& screen = host.console.screen();
  std::string timeLeft;
  // Columns 36 to 51 are the 16 cells of the expected text. The time is still 00:30 because an
  // interception takes nothing off the clock.
  for (int c = 36; c <= 51; ++c) timeLeft += static_cast<char>(screen.at(19, c).ch);
  EXPECT_EQ(timeLeft, "Time left: 00:30");
  // The play itself leaves attempts and interceptions at 0, as the table of rows above shows. Both
  // are 1 here only because the turnover and final score phases have run, so an interception costs
  // one attempt and is counted once.
  EXPECT_EQ(game.state.attempts, 1);
  EXPECT_EQ(game.state.interceptions, 1);
  EXPECT_EQ(game.state.playsRun, 1);
}

}  // namespace
}  // namespace qx

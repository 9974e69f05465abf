// The lost-game and turnover screens, the final score box with the play-again question, and the
// reload screen that starts the next game.
#include <string>
#include <string_view>

#include "console/box.h"
#include "console/clock_text.h"
#include "game/phases.h"

namespace qx {
namespace {

const std::string kVertical = glyph(kBoxSide);

// Safety leaves the switch for the closing return, so its text is also what a value outside the
// three cases would get.
std::string_view lossReasonText(LossReason lossReason) {
  switch (lossReason) {
    case LossReason::Time:
      return "Sorry my friend but you ran out of time.";
    case LossReason::Downs:
      return "You must make sure you get the first down.";
    case LossReason::Safety:
      break;
  }
  return "You went and gave up a safety to stop the drive.";
}

// Draws a box whose sides stand at columns 12 and 71. That leaves 58 columns between them, the
// number given to boxTop and boxBottom. The passing counters come from the game just ended, and
// the bottom line comes from the day.
void drawFinalScoreBox(Console& console, const GameState& state, const DayTotals& day) {
  console.printAt(15, 12, boxTop(58));
  console.printAt(16, 12, kVertical);
  // Only the title blinks, so the steady colour returns before the other fields are printed.
  console.setColor(blinking(Color::LightGrey));
  console.printAt(16, 14, "* Final Score *");
  console.setColor(Color::LightGrey);
  console.printAt(17, 12, kVertical);
  console.printAt(16, 36, "Number of plays");
  console.printUsingAt(17, 36, "executed: ###", state.playsRun);
  printClock(console, 19, 36, "Time left: ", state.minutesLeft, state.secondsLeft);
  console.printAt(18, 12, kVertical + "   " + day.teamNickname + ": ");
  console.printInteger(state.playerScore);
  console.printAt(19, 12, kVertical + "   COMPUTER: ");
  console.printNumber(state.computerScore);
  console.printUsingAt(16, 58, "Att  : ####", state.attempts);
  console.printUsingAt(17, 58, "Comps: ####", state.completions);
  console.printUsingAt(18, 58, "Yards: ####", state.passYards);
  console.printUsingAt(19, 58, "TD's : ####", state.touchdownPasses);
  for (int row = 16; row <= 20; ++row) console.printAt(row, 71, kVertical);
  console.printAt(20, 12, kVertical);
  // runKickoff clears touchdownScored and sets driveLength to 100 minus the return, so a drive
  // begun after a 30-yard return shows 70 yards here.
  if (state.touchdownScored) {
    console.printAt(20, 36, "L.O.D.: ");
    console.printNumber(state.driveLength);
    console.print(" yards");
  }
  console.printUsingAt(20, 58, "Int. : ####", state.interceptions);
  console.printAt(21, 12, boxBottom(58));
  console.setColor(Color::Green);
  // runLostGame and runTurnover add their loss before this box is drawn, so the losses shown
  // include the game just ended.
  console.printUsingAt(22, 16, "Today's Results  >  WINS:##", day.dayWins);
  console.printUsingAt(22, 47, "LOSSES:##", day.dayLosses);
  console.printUsingAt(22, 61, "TIES:##", day.dayTies);
}

// Must run once for each game, because it adds to the running totals and a second call would count
// the game twice. The result itself is not added here: the losing screens raise dayLosses
// themselves.
void addGameIntoDay(const GameState& state, DayTotals& day) {
  day.dayAttempts = wrap16(day.dayAttempts + state.attempts);
  day.dayCompletions = wrap16(day.dayCompletions + state.completions);
  day.dayPassYards = wrap16(day.dayPassYards + state.passYards);
  day.dayTouchdowns = wrap16(day.dayTouchdowns + state.touchdownPasses);
  day.dayInterceptions = wrap16(day.dayInterceptions + state.interceptions);
  day.daySacks += state.sacks;
  day.daySackYards += state.sackYards;
}

}  // namespace

// Relies on lossReason, which runDriveCheck sets before each of its returns to Phase::LostGame.
Phase runLostGame(Game& game) {
  Console& console = game.console;
  console.clearScreen();
  console.setColor(Color::White);
  console.printAt(5, 20, "YOU TRIED BUT YOU JUST COULDN'T DO IT !");
  console.setColor(Color::Yellow);
  console.printMessageAt(8, 20, lossReasonText(game.state.lossReason));
  console.printAt(10, 20, "Now the game is over and your team lost.");
  game.day.dayLosses = wrap16(game.day.dayLosses + 1);
  console.setColor(Color::LightGrey);
  return Phase::FinalScore;
}

// Relies on turnoverKind, which turnOver in game/resolve.cpp sets before it leads here. The
// counters must be final when this returns, because runFinalScore prints them and adds them to the
// day.
Phase runTurnover(Game& game) {
  Console& console = game.console;
  GameState& state = game.state;
  console.clearScreen();
  console.setColor(Color::White);
  console.printAt(4, 26, "IT'S A TOUGH WAY TO LOSE A GAME");
  console.setColor(Color::Yellow);
  if (state.turnoverKind == TurnoverKind::Interception) {
    console.printMessageAt(6, 17, "You can't win the game by throwing interceptions.");
    // The intercepted pass counts here, not in the play that threw it.
    state.interceptions = wrap16(state.interceptions + 1);
    state.attempts = wrap16(state.attempts + 1);
  } else {
    // Nothing is counted for a fumble: turnOver has already added the attempt and the completion
    // when a caught pass was fumbled.
    console.printMessageAt(6, 17, "You know you can't win the game if your team fumbles.");
  }
  console.printAt(8, 8, "Your play calling wasn't all that bad. It's just those darn turnovers.");
  game.day.dayLosses = wrap16(game.day.dayLosses + 1);
  console.setColor(Color::LightGrey);
  return Phase::FinalScore;
}

Task<Phase> runFinalScore(Game& game) {
  Console& console = game.console;
  drawFinalScoreBox(console, game.state, game.day);
  // The game goes into the day before the question is asked, so all three answers leave with the
  // totals complete.
  addGameIntoDay(game.state, game.day);
  console.setColor(Color::White);
  constexpr std::string_view kQuestion = "Would you like to play again (Y/N/D)?";
  console.printAt(24, 25, kQuestion);
  // Each answer is its letter in "(Y/N/D)".
  const int y = 25 + static_cast<int>(kQuestion.find("(Y/N/D)")) + 1;
  // The bracket is at index 29 of the question, which starts in column 25, so y is 25 + 29 + 1 =
  // 55. Y is in column 55, N in 57 and D in 59, each one slash apart. Rewording the question moves
  // the choices along with it.
  console.listChoice({"Y", "PLAY AGAIN", 24, y, y});
  console.listChoice({"N", "EXIT", 24, y + 2, y + 2});
  console.listChoice({"D", "DAY STATS, END", 24, y + 4, y + 4});
  // Any other key is ignored and the question stays on the screen.
  for (;;) {
    const Key answer = co_await console.waitKey(Prompt::PlayAgain);
    if (isLetter(answer, 'Y')) {
      console.setColor(Color::LightGrey);
      co_return Phase::Reload;
    }
    if (isLetter(answer, 'N')) co_return Phase::ExitWithUpdate;
    if (isLetter(answer, 'D')) {
      // The flag tells the day stats that this is the end: runDayStats then goes on to
      // ExitWithUpdate, where it would otherwise return to the drive check.
      game.day.quitAfterStats = true;
      game.day.gameNumber = wrap16(game.day.gameNumber + 1);
      co_return Phase::DayStats;
    }
  }
}

Task<Phase> runReload(Game& game) {
  Console& console = game.console;
  console.clearScreen();
  console.printAt(9, 21, "PLEASE WAIT, RELOADING PROGRAM . . . .");
  co_await console.pause(250.0 * game.day.speedFactor);
  // Must be set before Phase::NewGame runs, since that phase goes straight to the kickoff when
  // playing again and to the intro otherwise.
  game.day.playingAgain = true;
  co_return Phase::NewGame;
}

}  // namespace qx

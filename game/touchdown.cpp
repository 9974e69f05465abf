// The touchdown flash, the extra point and the two screens it leads to: the win and the tie.
#include <array>
#include <string_view>

#include "game/phases.h"

namespace qx {
namespace {

// The flash's colours in order; its pauses are fixed, not scaled by the speed setting.
constexpr std::array kFlashColors{Color::Blue,    Color::Cyan,      Color::Yellow,   Color::Red,
                                  Color::Magenta, Color::LightBlue, Color::LightGrey};
// Both values go to console.pause unscaled; the seven colours at 250 each add up to 1750.
constexpr double kFlashStepCounts = 250;
constexpr double kExtraPointWaitCounts = 2777;

// The extra point misses on these two rolls of 1..15.
constexpr bool kickIsNoGood(int kickRoll) {
  return kickRoll == 6 || kickRoll == 9;
}

}  // namespace

// Call it once per touchdown: after a pass it subtracts goalOvershoot from passYards, and a second
// call would subtract it again. A pass credited with 30 yards and an overshoot of 10 ends up
// counting 20. It returns no phase, so the choice of the next one stays with the caller.
Task<> touchdownFlash(Game& game) {
  Console& console = game.console;
  GameState& state = game.state;
  console.setColor(Color::LightGrey);
  // The pass already credited its whole gain; only the yards up to the goal line count.
  if (state.lastPlayWasPass) state.passYards = wrap16(state.passYards - state.goalOvershoot);
  console.clearScreen();
  for (Color color : kFlashColors) {
    console.setColor(color);
    console.printMessageAt(11, 30, "T O U C H D O W N !");
    co_await console.pause(kFlashStepCounts);
  }
  // This closing hold does follow the speed setting: a speedFactor of 2 makes it 1300.
  co_await console.pause(650.0 * game.day.speedFactor);
  console.clearScreen();
}

Task<Phase> runExtraPoint(Game& game) {
  Console& console = game.console;
  GameState& state = game.state;
  const double speed = game.day.speedFactor;
  console.setColor(Color::Red);
  console.clearScreen();
  state.touchdownScored = true;
  console.printAt(10, 18, "PLEASE WAIT, PREPARING FOR EXTRA POINT . . .");
  co_await console.pause(kExtraPointWaitCounts);
  // The roll gives 0 to 14 and the added one moves it to the 1 to 15 that kickIsNoGood tests, so
  // 13 of the 15 values are good.
  const int kickRoll = static_cast<int>(game.rng.roll(15)) + 1;
  console.clearScreen();
  console.setColor(Color::Yellow);
  console.printAt(10, 21, "THE KICK IS UP, AND IT'S");
  console.setColor(blinking(Color::Yellow));
  console.printMessageAt(10, 46, ". . .");
  co_await console.pause(400.0 * speed);
  console.setColor(Color::Yellow);
  if (kickIsNoGood(kickRoll)) {
    // Starts at the column of the blinking dots and prints them again, so steady ones replace
    // them.
    console.printMessageAt(10, 46, ". . . NO GOOD");
    co_await console.pause(450.0 * speed);
    console.setColor(Color::LightGrey);
    co_return Phase::TieScreen;
  }
  console.printMessageAt(10, 46, ". . . GOOD !");
  state.playerScore = wrap16(state.playerScore + 1);
  co_await console.pause(450.0 * speed);
  console.setColor(Color::LightGrey);
  co_return Phase::WinScreen;
}

// Picks its headline from the finished game's state, so it has to run before runNewGame resets
// that state.
Phase runWinScreen(Game& game) {
  Console& console = game.console;
  console.clearScreen();
  // runExitWithUpdate adds this count to the team's recWins, so one pass through this screen must
  // stand for one won game.
  game.day.dayWins = wrap16(game.day.dayWins + 1);
  console.setColor(Color::White);
  if (kickoffReturnedForTouchdown(game.state)) {
    console.printMessageAt(4, 25, "KICKOFF RAN BACK FOR A TOUCHDOWN !");
  } else {
    console.printMessageAt(4, 31, "MAY I CALL YOU JOE ?");
  }
  console.setColor(Color::Yellow);
  console.printAt(6, 17, "You've beaten the computer.   You may now consider");
  console.printAt(8, 17, "yourself amongst the  best two minute quarterbacks");
  console.printAt(10, 17, "in the game of football.      You did very well !!");
  console.setColor(Color::LightGrey);
  return Phase::FinalScore;
}

// Follows a missed kick, for which runExtraPoint leaves playerScore alone. It neither pauses nor
// waits for a key itself; the text is still on the screen when FinalScore takes over.
Phase runTieScreen(Game& game) {
  Console& console = game.console;
  console.clearScreen();
  console.setColor(Color::White);
  console.printMessageAt(4, 26, "JUST LIKE KISSING YOUR SISTER");
  console.setColor(Color::Yellow);
  console.printAt(6, 17, "Well the best you could do was a tie. I guess it's");
  console.printAt(8, 17, "better than losing.    Actually you did very well.");
  console.printAt(10, 17, "It was  your kicker  that cost your  team the win.");
  console.setColor(Color::LightGrey);
  game.day.dayTies = wrap16(game.day.dayTies + 1);
  return Phase::FinalScore;
}

}  // namespace qx

// The opening kickoff: where the drive starts.
#include "game/phases.h"

namespace qx {
namespace {

// The kickoff's draws, in their order: the seconds left, then the return.
void drawKickoff(Rng& rng, GameState& state) {
  state.secondsLeft = static_cast<int16_t>(rng.roll(60));
  // Both callers share this function so that they draw alike. Swapping the two rolls would give a
  // different kickoff for the same reseed value.
  state.kickReturnRoll = static_cast<float>(rng.roll(100) + 1);
}

}  // namespace

// Tries the kickoff on a generator and a state of its own, so the running game's draws are not
// used up.
bool kickoffReturnedAfter(int16_t reseed) {
  Rng rng;
  rng.reseed(reseed);
  GameState state;
  drawKickoff(rng, state);
  return kickoffReturnedForTouchdown(state);
}

Task<Phase> runKickoff(Game& game) {
  Console& console = game.console;
  GameState& state = game.state;
  const float speed = game.day.speedFactor;
  state.minutesLeft = 1;
  drawKickoff(game.rng, state);
  console.setColor(Color::Green);
  console.clearScreen();
  state.touchdownScored = false;
  const int roll = static_cast<int>(state.kickReturnRoll);
  if (kickoffReturnedForTouchdown(state)) {
    console.printAt(24, 17, "THE ");
    console.print(game.day.teamNickname);
    console.printMessage(" RETURNED THE KICKOFF FOR A TOUCHDOWN !");
    console.newline();
    // No minute rollover: the seconds may fall below zero.
    state.secondsLeft = wrap16(state.secondsLeft - 7);
    // The six points are added here because this path goes straight to the extra point and skips
    // runDriveCheck, which adds them for a drive.
    state.playerScore = wrap16(state.playerScore + 6);
    state.driveLength = 0;
    co_await console.pause(1000 * speed);
    co_return Phase::ExtraPoint;
  }
  if (roll >= 75 && roll <= 95) {
    console.printMessageAt(24, 23, "BALL DOWNED IN THE END ZONE - TOUCHBACK.");
    console.newline();
    // A touchback counts as a 20-yard return, so the shared lines below give a drive of 80 yards.
    state.kickReturnRoll = 20;
    co_await console.pause(1000 * speed);
    console.clearScreen();
  } else {
    console.printAt(24, 27, "KICKOFF RETURNED FOR ");
    console.printNumber(state.kickReturnRoll);
    console.printMessage(" YARDS.");
    console.newline();
    co_await console.pause(750 * speed);
  }
  // A return of 34 yards that does not score leaves 66 to drive and moves the ball 34 yards on
  // from the ownYardLine the phase began with.
  state.driveLength = 100 - state.kickReturnRoll;
  state.ownYardLine = wrap16(state.ownYardLine + static_cast<int>(state.kickReturnRoll));
  co_return Phase::DriveCheck;
}

}  // namespace qx

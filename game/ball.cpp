/*
 * Moves the ball, the downs and the clock in the game state, with wrap16 keeping the stored
 * results to 16 bits. applyGain and applyLoss change whichever yard field is in use, then run the
 * clock, which takes one draw from the generator, so each play moves the random sequence on by one
 * here.
 */
#include "game/ball.h"

namespace qx {

void applyGain(GameState& state, Rng& rng, int16_t yards) {
  // applyGain and applyLoss tell the halves apart by the yard fields, not by inOpponentHalf.
  if (state.oppYardLine > state.ownYardLine) {
    state.oppYardLine = wrap16(state.oppYardLine - yards);
  } else {
    state.ownYardLine = wrap16(state.ownYardLine + yards);
  }
  // From the opponent's 5 a gain of 8 leaves -3 and an overshoot of 3; short of the goal this is
  // just the yard line.
  state.goalOvershoot = state.oppYardLine >= 0 ? state.oppYardLine : wrap16(-state.oppYardLine);
  state.down = wrap16(state.down + 1);
  state.yardsToGo = wrap16(state.yardsToGo - yards);
  if (state.yardsToGo <= 0) {
    state.yardsToGo = 10;
    state.down = 1;
  }
  runClock(state, rng);
  state.playsRun = wrap16(state.playsRun + 1);
}

void applyLoss(GameState& state, Rng& rng, int16_t yards) {
  if (state.oppYardLine > state.ownYardLine) {
    state.oppYardLine = wrap16(state.oppYardLine + yards);
  } else {
    state.ownYardLine = wrap16(state.ownYardLine - yards);
  }
  state.down = wrap16(state.down + 1);
  // Not capped: 10 to go and a loss of 7 make 17.
  state.yardsToGo = wrap16(state.yardsToGo + yards);
  runClock(state, rng);
  state.playsRun = wrap16(state.playsRun + 1);
}

int runClock(GameState& state, Rng& rng) {
  const int runoff = 4 + static_cast<int>(rng.roll(10));
  state.secondsLeft = wrap16(state.secondsLeft - runoff);
  // The shortfall below zero is not carried into the new minute.
  if (state.secondsLeft <= 0) {
    state.secondsLeft = 59;
    state.minutesLeft = wrap16(state.minutesLeft - 1);
  }
  // From 0:05 a runoff of 9 gives minute -1 and :59, which this turns into :00.
  if (state.minutesLeft < 0) state.secondsLeft = 0;
  return runoff;
}

void normalizeBall(GameState& state) {
  // Own 62 becomes the opponent's 38. The field left behind goes to 0, so that the comparison in
  // applyGain and applyLoss picks the new half.
  if (state.ownYardLine > 50) {
    state.oppYardLine = wrap16(100 - state.ownYardLine);
    state.ownYardLine = 0;
    state.inOpponentHalf = true;
  }
  if (state.oppYardLine > 50) {
    state.ownYardLine = wrap16(100 - state.oppYardLine);
    state.oppYardLine = 0;
    state.inOpponentHalf = false;
  }
}

}  // namespace qx

#pragma once
// The ball, the downs and the clock: the only ways they change during a drive.
//
// A play calls exactly one of applyGain or applyLoss with its row's yards (game/resolve.cpp);
// neither draws anything or ends the drive, the drive check reads the result. normalizeBall runs
// in the menu preparation before every play menu.
//
// Ball fields at a play menu, after normalizeBall:
//   player's own 1..49        inOpponentHalf false  ownYardLine 1..49  oppYardLine 0
//   midfield (player's side)  inOpponentHalf false  ownYardLine 50     oppYardLine 0
//   computer's 1..50          inOpponentHalf true   ownYardLine 0      oppYardLine 1..50
// Between a play and the next menu ownYardLine or oppYardLine may pass 50 (converted by
// normalizeBall) or reach 0 or less (safety, touchdown).

#include "console/rng.h"
#include "records/state.h"

namespace qx {

// Moves the ball `yards` forward, records goalOvershoot, uses a down (a first down when
// yardsToGo is covered), runs the clock and counts the play.
void applyGain(GameState& state, Rng& rng, int16_t yards);
// Moves the ball `yards` back, uses a down (never a first down), runs the clock and counts the
// play.
void applyLoss(GameState& state, Rng& rng, int16_t yards);
// The clock step shared by both: 4..13 seconds off; a minute that reaches :00 or less turns
// into :59 of the minute before; a clock below 0 minutes has run out and shows 0 seconds.
// Returns the seconds taken.
int runClock(GameState& state, Rng& rng);
// Converts a ball carried past the 50 into the other half; a ball on the 50 keeps its half.
void normalizeBall(GameState& state);

}  // namespace qx

#pragma once
// Running one play of a table, and the completion bookkeeping the passing rows share.

#include "game/game.h"
#include "game/phase.h"
#include "plays/play_table.h"

namespace qx {

// Draws a row, shows its message and applies it. Returns Phase::DriveCheck when the play ends
// normally, Phase::Turnover after a fumble or an interception, Phase::ExtraPoint after the
// bump-and-run touchdown.
Task<Phase> resolvePlay(Game& game, const PlayTable& table);
void countCompletion(GameState& state);

}  // namespace qx

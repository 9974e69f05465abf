// The drive check and the menu preparation that run between the plays.
#include "game/ball.h"
#include "game/phases.h"

namespace qx {

Task<Phase> runDriveCheck(Game& game) {
  GameState& state = game.state;
  // The safety comes first: a ball behind the player's own goal line also meets the touchdown
  // test below.
  if (!state.inOpponentHalf && state.ownYardLine <= 0) {
    state.computerScore += 2;
    state.lossReason = LossReason::Safety;
    co_return Phase::LostGame;
  }
  if (state.ownYardLine <= 0 && state.oppYardLine <= 0) {
    co_await touchdownFlash(game);
    state.playerScore = wrap16(state.playerScore + 6);
    co_return Phase::ExtraPoint;
  }
  if (state.minutesLeft < 0) {
    state.lossReason = LossReason::Time;
    state.minutesLeft = 0;
    state.secondsLeft = 0;
    co_return Phase::LostGame;
  }
  if (state.down > 4) {
    state.lossReason = LossReason::Downs;
    co_return Phase::LostGame;
  }
  co_return Phase::MenuPrep;
}

Phase runMenuPrep(Game& game) {
  GameState& state = game.state;
  game.console.clearScreen();
  normalizeBall(state);
  // Goal to go stays set for the rest of the game.
  if (state.ownYardLine <= 0 && state.oppYardLine <= state.yardsToGo) state.showYardsToGo = false;
  return Phase::PlayMenu;
}

}  // namespace qx

#include "game/resolve.h"

#include "game/ball.h"
#include "plays/catalogue.h"

namespace qx {
namespace {

// The end of a play that keeps the drive alive, after it gained `gain` yards or lost `loss`. A
// pass row's gain counts as passing yards, and a completion for a loss takes its loss off them.
Task<Phase> endPlay(Game& game, const PlayOutcome& row, int16_t gain, int16_t loss) {
  GameState& state = game.state;
  co_await game.console.pause(600 * game.day.speedFactor);
  if (row.kind == OutcomeKind::CompletionForLoss) {
    state.passYards = wrap16(state.passYards - loss);
  } else if (row.passPlay) {
    state.passYards = wrap16(state.passYards + gain);
  }
  state.lastPlayWasPass = row.passPlay;
  game.console.setColor(Color::LightGrey);
  co_return Phase::DriveCheck;
}

// A fumble or an interception: the ball, the down and the clock stay as they were at the snap.
// The turnover screen counts an interception and its attempt.
Task<Phase> turnOver(Game& game, const PlayOutcome& row) {
  GameState& state = game.state;
  state.turnoverKind =
      row.kind == OutcomeKind::Interception ? TurnoverKind::Interception : TurnoverKind::Fumble;
  co_await game.console.pause(1000 * game.day.speedFactor);
  state.playsRun = wrap16(state.playsRun + 1);
  if (row.kind == OutcomeKind::CompletionFumbled) {
    state.attempts = wrap16(state.attempts + 1);
    state.completions = wrap16(state.completions + 1);
  }
  co_return Phase::Turnover;
}

// The bump-and-run touchdown: six points and a touchdown pass for the whole distance from the
// line of scrimmage; the ball and the clock stay where they were, and the extra point follows.
Task<Phase> bumpAndRunTouchdown(Game& game) {
  GameState& state = game.state;
  state.playerScore = wrap16(state.playerScore + 6);
  state.attempts = wrap16(state.attempts + 1);
  state.completions = wrap16(state.completions + 1);
  state.touchdownPasses = wrap16(state.touchdownPasses + 1);
  state.playsRun = wrap16(state.playsRun + 1);
  int16_t bumpRunYards = 0;
  if (state.oppYardLine == 0) bumpRunYards = wrap16(100 - state.ownYardLine);
  if (state.ownYardLine == 0) bumpRunYards = state.oppYardLine;
  state.passYards = wrap16(state.passYards + bumpRunYards);
  co_await game.console.pause(600 * game.day.speedFactor);
  co_return Phase::ExtraPoint;
}

// Applies a row by its kind. Rows that keep the drive alive move the ball, the down and the
// clock through applyGain or applyLoss and go on with the end of the play.
Task<Phase> applyRow(Game& game, const PlayOutcome& row) {
  GameState& state = game.state;
  int16_t gain = 0;
  int16_t loss = 0;
  switch (row.kind) {
    case OutcomeKind::Gain:
      gain = row.yards;
      applyGain(state, game.rng, gain);
      break;
    case OutcomeKind::Loss:
      loss = row.yards;
      applyLoss(state, game.rng, loss);
      break;
    case OutcomeKind::Incomplete:
      if (row.passPlay) state.attempts = wrap16(state.attempts + 1);
      applyGain(state, game.rng, 0);
      break;
    case OutcomeKind::Completion:
      gain = row.yards;
      applyGain(state, game.rng, gain);
      if (row.passPlay) countCompletion(state);
      break;
    case OutcomeKind::CompletionForLoss:
      loss = row.yards;
      applyLoss(state, game.rng, loss);
      countCompletion(state);
      break;
    case OutcomeKind::Sack:
      loss = row.yards;
      state.sacks += 1;
      state.sackYards += static_cast<float>(row.yards);
      applyLoss(state, game.rng, loss);
      break;
    case OutcomeKind::Interception:
    case OutcomeKind::Fumble:
    case OutcomeKind::CompletionFumbled:
      co_return co_await turnOver(game, row);
    case OutcomeKind::TouchdownPass:
      co_return co_await bumpAndRunTouchdown(game);
  }
  co_return co_await endPlay(game, row, gain, loss);
}

}  // namespace

Task<Phase> resolvePlay(Game& game, const PlayTable& table) {
  Console& console = game.console;
  console.setColor(familyColor(table.family));
  console.clearScreen();
  const PlayOutcome& row = drawOutcome(table, game.rng);
  console.printMessageAt(11, row.column, row.message);
  console.newline();
  co_return co_await applyRow(game, row);
}

void countCompletion(GameState& state) {
  if (state.inOpponentHalf && state.oppYardLine <= 0) {
    state.touchdownPasses = wrap16(state.touchdownPasses + 1);
  }
  state.attempts = wrap16(state.attempts + 1);
  state.completions = wrap16(state.completions + 1);
}

}  // namespace qx

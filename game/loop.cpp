/*
 * Runs the game as a chain of phases, one at a time. runGame awaits runPhase, which calls the
 * function of the current phase and hands back the phase that follows. Functions that return a
 * plain Phase go through ranAlready, so the loop can await both kinds alike. What one phase leaves
 * for the next is kept in the Game they share. The chain stops at Phase::End, and endProgram then
 * ends the program.
 */
#include "game/phases.h"

namespace qx {
namespace {

// A phase that does not wait, as the task the loop awaits.
Task<Phase> ranAlready(Phase next) {
  co_return next;
}

// The one dispatch over the phases: the phase's run, which hands back the one that follows.
Task<Phase> runPhase(Game& game, Phase phase) {
  // Without a default label, a compiler that checks enum switches can point out a phase that has
  // no case.
  switch (phase) {
    case Phase::StartUp:
      return ranAlready(runStartUp(game));
    case Phase::NewGame:
      return ranAlready(runNewGame(game));
    case Phase::Intro:
      return runIntro(game);
    case Phase::TeamSelection:
      return runTeamSelection(game);
    case Phase::Kickoff:
      return runKickoff(game);
    case Phase::DriveCheck:
      return runDriveCheck(game);
    case Phase::MenuPrep:
      return ranAlready(runMenuPrep(game));
    case Phase::PlayMenu:
      return runPlayMenu(game);
    case Phase::ExtraPoint:
      return runExtraPoint(game);
    case Phase::WinScreen:
      return ranAlready(runWinScreen(game));
    case Phase::TieScreen:
      return ranAlready(runTieScreen(game));
    case Phase::LostGame:
      return ranAlready(runLostGame(game));
    case Phase::Turnover:
      return ranAlready(runTurnover(game));
    case Phase::FinalScore:
      return runFinalScore(game);
    case Phase::Reload:
      return runReload(game);
    case Phase::Utilities:
      return runUtilities(game);
    case Phase::SpeedScreen:
      return runSpeedScreen(game);
    case Phase::PrintReport:
      return runPrintReport(game);
    case Phase::DisplayOptions:
      return runDisplayOptions(game);
    case Phase::CurrentTeamStats:
      return runCurrentTeamStats(game);
    case Phase::OverallStats:
      return runOverallStats(game);
    case Phase::DayStats:
      return runDayStats(game);
    case Phase::ExitWithUpdate:
      return runExitWithUpdate(game);
    case Phase::Farewell:
      return runFarewell(game);
    // The loop stops before it would dispatch End, so this case just completes the switch.
    case Phase::End:
      break;
  }
  return ranAlready(Phase::End);
}

}  // namespace

Task<> runGame(Game& game) {
  Phase phase = Phase::StartUp;
  while (phase != Phase::End) {
    const Phase next = co_await runPhase(game, phase);
    // The hooks hear of a phase after its changes to the game are made and before the next one
    // starts, including the last one, whose next is End.
    if (game.hooks != nullptr) game.hooks->phaseDone(phase, next, game);
    phase = next;
  }
  game.console.endProgram();
}

}  // namespace qx

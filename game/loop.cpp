#include "game/phases.h"

namespace qx {
namespace {

// The one dispatch over the phases: runs the phase and hands back the one that follows.
Task<Phase> runPhase(Game& game, Phase phase) {
  switch (phase) {
    case Phase::StartUp:
      co_return runStartUp(game);
    case Phase::NewGame:
      co_return runNewGame(game);
    case Phase::Intro:
      co_return co_await runIntro(game);
    case Phase::TeamSelection:
      co_return co_await runTeamSelection(game);
    case Phase::Kickoff:
      co_return co_await runKickoff(game);
    case Phase::DriveCheck:
      co_return co_await runDriveCheck(game);
    case Phase::MenuPrep:
      co_return runMenuPrep(game);
    case Phase::PlayMenu:
      co_return co_await runPlayMenu(game);
    case Phase::ExtraPoint:
      co_return co_await runExtraPoint(game);
    case Phase::WinScreen:
      co_return runWinScreen(game);
    case Phase::TieScreen:
      co_return runTieScreen(game);
    case Phase::LostGame:
      co_return runLostGame(game);
    case Phase::Turnover:
      co_return runTurnover(game);
    case Phase::FinalScore:
      co_return co_await runFinalScore(game);
    case Phase::Reload:
      co_return co_await runReload(game);
    case Phase::Utilities:
      co_return co_await runUtilities(game);
    case Phase::SpeedScreen:
      co_return co_await runSpeedScreen(game);
    case Phase::PrintReport:
      co_return co_await runPrintReport(game);
    case Phase::DisplayOptions:
      co_return co_await runDisplayOptions(game);
    case Phase::CurrentTeamStats:
      co_return co_await runCurrentTeamStats(game);
    case Phase::OverallStats:
      co_return co_await runOverallStats(game);
    case Phase::DayStats:
      co_return co_await runDayStats(game);
    case Phase::ExitWithUpdate:
      co_return co_await runExitWithUpdate(game);
    case Phase::Farewell:
      co_return co_await runFarewell(game);
    case Phase::End:
      break;
  }
  co_return Phase::End;
}

}  // namespace

Task<> runGame(Game& game) {
  Phase phase = Phase::StartUp;
  while (phase != Phase::End) {
    const Phase next = co_await runPhase(game, phase);
    if (game.hooks != nullptr) game.hooks->phaseDone(phase, next, game);
    phase = next;
  }
  game.console.endProgram();
}

}  // namespace qx

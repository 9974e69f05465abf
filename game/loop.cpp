#include "game/phases.h"
#include "stats/screens.h"

namespace qx {
namespace {

// The one dispatch over the phases: runs the phase and hands back the one that follows.
Phase runPhase(Game& game, Phase phase) {
  switch (phase) {
    case Phase::StartUp:
      return runStartUp(game);
    case Phase::NewGame:
      return runNewGame(game);
    case Phase::Intro:
      return runIntro(game);
    case Phase::TeamSelection:
      return selectTeam(game);
    case Phase::Kickoff:
      return runKickoff(game);
    case Phase::DriveCheck:
      return runDriveCheck(game);
    case Phase::MenuPrep:
      return runMenuPrep(game);
    case Phase::PlayMenu:
      return runPlayMenu(game);
    case Phase::ExtraPoint:
      return runExtraPoint(game);
    case Phase::WinScreen:
      return runWinScreen(game);
    case Phase::TieScreen:
      return runTieScreen(game);
    case Phase::LostGame:
      return runLostGame(game);
    case Phase::Turnover:
      return runTurnover(game);
    case Phase::FinalScore:
      return runFinalScore(game);
    case Phase::Reload:
      return runReload(game);
    case Phase::Utilities:
      return showUtilities(game);
    case Phase::SpeedScreen:
      return setSpeed(game);
    case Phase::PrintReport:
      return printReport(game);
    case Phase::DisplayOptions:
      return showDisplayOptions(game);
    case Phase::CurrentTeamStats:
      return showCurrentTeam(game);
    case Phase::OverallStats:
      return showOverallResults(game);
    case Phase::DayStats:
      return showDayStats(game);
    case Phase::ExitWithUpdate:
      return exitWithUpdate(game);
    case Phase::Farewell:
      return farewell(game);
    case Phase::End:
      break;
  }
  return Phase::End;
}

}  // namespace

void runGame(Game& game) {
  Phase phase = Phase::StartUp;
  while (phase != Phase::End) phase = runPhase(game, phase);
  game.console.endProgram();
}

}  // namespace qx

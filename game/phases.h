#pragma once
// The phase functions of the game flow, one per Phase, named run + the phase. Each draws its
// screen, changes the records as its rules say and returns the phase that follows (listed beside
// it); only game/loop.cpp calls them.

#include "game/game.h"
#include "game/phase.h"

namespace qx {

Phase runStartUp(Game& game);              // NewGame
Phase runNewGame(Game& game);              // Intro, or Kickoff when playing again
Task<Phase> runIntro(Game& game);          // TeamSelection
Task<Phase> runTeamSelection(Game& game);  // Kickoff, or Farewell for "E"
Task<Phase> runKickoff(Game& game);     // DriveCheck, or ExtraPoint after a return for a touchdown
Task<Phase> runDriveCheck(Game& game);  // MenuPrep, ExtraPoint or LostGame
Phase runMenuPrep(Game& game);          // PlayMenu
Task<Phase> runPlayMenu(
    Game& game);  // what the play leads to, Utilities, DayStats or ExitWithUpdate
Task<Phase> runExtraPoint(Game& game);   // WinScreen or TieScreen
Phase runWinScreen(Game& game);          // FinalScore
Phase runTieScreen(Game& game);          // FinalScore
Phase runLostGame(Game& game);           // FinalScore
Phase runTurnover(Game& game);           // FinalScore
Task<Phase> runFinalScore(Game& game);   // Reload, ExitWithUpdate or DayStats
Task<Phase> runReload(Game& game);       // NewGame
Task<Phase> runUtilities(Game& game);    // MenuPrep, SpeedScreen, PrintReport or DisplayOptions
Task<Phase> runSpeedScreen(Game& game);  // Utilities
Task<Phase> runPrintReport(Game& game);  // Utilities
Task<Phase> runDisplayOptions(
    Game& game);  // CurrentTeamStats, OverallStats, Utilities or DriveCheck
Task<Phase> runCurrentTeamStats(Game& game);  // DisplayOptions
Task<Phase> runOverallStats(Game& game);      // DisplayOptions
Task<Phase> runDayStats(Game& game);          // DriveCheck, or ExitWithUpdate after the D answer
Task<Phase> runExitWithUpdate(Game& game);    // Farewell
Task<Phase> runFarewell(Game& game);          // End

// The touchdown flash: run by the drive check before it adds the six points; returns to it.
Task<> touchdownFlash(Game& game);

// Runs the whole program from start-up until a phase leads to Phase::End, then ends it through
// Console::endProgram (which throws ProgramEnd).
Task<> runGame(Game& game);

}  // namespace qx

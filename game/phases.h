#pragma once
// The phase functions of the game flow, one per Phase, named run + the phase. Each draws its
// screen, changes the records as its rules say and returns the phase that follows (listed beside
// it); only game/loop.cpp calls them.

#include "game/game.h"
#include "game/phase.h"

namespace qx {

Phase runStartUp(Game& game);        // NewGame
Phase runNewGame(Game& game);        // Intro, or Kickoff when playing again
Phase runIntro(Game& game);          // TeamSelection
Phase runTeamSelection(Game& game);  // Kickoff, or Farewell for "E"
Phase runKickoff(Game& game);        // DriveCheck, or ExtraPoint after a return for a touchdown
Phase runDriveCheck(Game& game);     // MenuPrep, ExtraPoint or LostGame
Phase runMenuPrep(Game& game);       // PlayMenu
Phase runPlayMenu(Game& game);     // what the play leads to, Utilities, DayStats or ExitWithUpdate
Phase runExtraPoint(Game& game);   // WinScreen or TieScreen
Phase runWinScreen(Game& game);    // FinalScore
Phase runTieScreen(Game& game);    // FinalScore
Phase runLostGame(Game& game);     // FinalScore
Phase runTurnover(Game& game);     // FinalScore
Phase runFinalScore(Game& game);   // Reload, ExitWithUpdate or DayStats
Phase runReload(Game& game);       // NewGame
Phase runUtilities(Game& game);    // MenuPrep, SpeedScreen, PrintReport or DisplayOptions
Phase runSpeedScreen(Game& game);  // Utilities
Phase runPrintReport(Game& game);  // Utilities
Phase runDisplayOptions(Game& game);    // CurrentTeamStats, OverallStats, Utilities or DriveCheck
Phase runCurrentTeamStats(Game& game);  // DisplayOptions
Phase runOverallStats(Game& game);      // DisplayOptions
Phase runDayStats(Game& game);          // DriveCheck, or ExitWithUpdate after the D answer
Phase runExitWithUpdate(Game& game);    // Farewell
Phase runFarewell(Game& game);          // End

// The touchdown flash: run by the drive check before it adds the six points; returns to it.
void touchdownFlash(Game& game);

// Runs the whole program from start-up until a phase leads to Phase::End, then ends it through
// Console::endProgram (which throws ProgramEnd).
void runGame(Game& game);

}  // namespace qx

#pragma once
// The phases of the team records and statistics: team selection, the statistics screens, the
// utilities and speed screens, the printed report and the exit. Called only by game/loop.cpp.

#include "game/game.h"
#include "game/phase.h"

namespace qx {

Phase selectTeam(Game& game);          // Kickoff, or Farewell for "E"
Phase showDayStats(Game& game);        // DriveCheck, or ExitWithUpdate after the D answer
Phase showUtilities(Game& game);       // MenuPrep, SpeedScreen, PrintReport or DisplayOptions
Phase setSpeed(Game& game);            // Utilities
Phase printReport(Game& game);         // Utilities
Phase showDisplayOptions(Game& game);  // CurrentTeamStats, OverallStats, Utilities, DriveCheck
Phase showCurrentTeam(Game& game);     // DisplayOptions
Phase showOverallResults(Game& game);  // DisplayOptions
Phase exitWithUpdate(Game& game);      // Farewell
Phase farewell(Game& game);            // End

}  // namespace qx

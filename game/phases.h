#pragma once
// The phase functions of the game flow. Each draws its screen, changes the records as its rules
// say and returns the phase that follows; only game/loop.cpp calls them.

#include "game/game.h"
#include "game/phase.h"

namespace qx {

Phase runStartUp(Game& game);
Phase runNewGame(Game& game);
Phase runIntro(Game& game);
Phase runKickoff(Game& game);
Phase runDriveCheck(Game& game);
Phase runMenuPrep(Game& game);
Phase runPlayMenu(Game& game);
Phase runExtraPoint(Game& game);
Phase runWinScreen(Game& game);
Phase runTieScreen(Game& game);
Phase runLostGame(Game& game);
Phase runTurnover(Game& game);
Phase runFinalScore(Game& game);
Phase runReload(Game& game);

// The touchdown flash: run by the drive check before it adds the six points; returns to it.
void touchdownFlash(Game& game);

// Runs the whole program from start-up until a phase leads to Phase::End, then ends it through
// Console::endProgram (which throws ProgramEnd).
void runGame(Game& game);

}  // namespace qx

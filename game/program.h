#pragma once
// The program as both entry points start it, once the host's console and team file opener exist.

#include "console/console.h"
#include "records/team_file.h"

namespace qx {

// Builds the team file on `opener`, the generator and the game, then runs the game (runGame)
// until it ends through Console::endProgram.
void runProgram(Console& console, RecordFileOpener& opener);

}  // namespace qx

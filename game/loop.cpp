// Placeholder until the game flow is built.
#include "game/phases.h"

namespace qx {

void runGame(Game& game) { runStartUp(game); }

}  // namespace qx

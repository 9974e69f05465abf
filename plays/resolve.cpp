// Placeholder until play resolution is built.
#include "plays/resolve.h"

namespace qx {

Phase resolvePlay(Game&, const PlayTable&) { return Phase::DriveCheck; }
void countCompletion(GameState&) {}

}  // namespace qx

// Placeholder until this screen is built.
#include "game/phases.h"

namespace qx {

Phase runStartUp(Game&) { return Phase::End; }
Phase runNewGame(Game&) { return Phase::End; }
Phase runIntro(Game&) { return Phase::End; }
Phase runKickoff(Game&) { return Phase::End; }
Phase runDriveCheck(Game&) { return Phase::End; }
Phase runMenuPrep(Game&) { return Phase::End; }
Phase runPlayMenu(Game&) { return Phase::End; }

}  // namespace qx

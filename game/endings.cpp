// Placeholder until this screen is built.
#include "game/phases.h"

namespace qx {

Phase runExtraPoint(Game&) { return Phase::End; }
Phase runWinScreen(Game&) { return Phase::End; }
Phase runTieScreen(Game&) { return Phase::End; }
Phase runLostGame(Game&) { return Phase::End; }
Phase runTurnover(Game&) { return Phase::End; }
Phase runFinalScore(Game&) { return Phase::End; }
Phase runReload(Game&) { return Phase::End; }

}  // namespace qx

namespace qx {
void touchdownFlash(Game&) {}
}  // namespace qx

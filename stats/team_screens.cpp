// Placeholder until this screen is built.
#include "stats/screens.h"

namespace qx {

Phase selectTeam(Game&) { return Phase::End; }
Phase exitWithUpdate(Game&) { return Phase::End; }
Phase farewell(Game&) { return Phase::End; }

}  // namespace qx

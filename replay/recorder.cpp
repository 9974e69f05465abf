#include "replay/recorder.h"

namespace qx {

void Recorder::keyTaken(Key key, Prompt prompt) {
  // Only an extended key's scan code decides anything.
  if (key.code != 0) key.scan = 0;
  replay_.keys.push_back({key, prompt});
  pausesSinceKey_ = 0;
}

void Recorder::paused() {
  ++pausesSinceKey_;
}

void Recorder::breakTaken(bool inPrint) {
  replay_.breakKind = inPrint ? BreakKind::CtrlC : BreakKind::Request;
  replay_.pausesBeforeBreak = inPrint ? pausesSinceKey_ : 0;
  replay_.end = RunOutcome::Break;
}

void Recorder::teamChosen(uint8_t team, const TeamRecord& record) {
  replay_.team = team;
  replay_.record = record;
  // Never shown, so not kept.
  replay_.record.recReserved = ' ';
}

void Recorder::speedSet(uint8_t row) {
  replay_.speedChanges.push_back({static_cast<uint32_t>(replay_.keys.size()), row});
}

}  // namespace qx

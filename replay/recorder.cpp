/*
 * Appends keys, reseeds, breaks, the team and speed changes to a Replay owned elsewhere. keyTaken
 * restarts the pause count that breakTaken stores, so a break is placed relative to the last key.
 */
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

void Recorder::breakTaken(BreakPlace place) {
  switch (place) {
    case BreakPlace::Print:
      replay_.breakKind = BreakKind::CtrlC;
      break;
    case BreakPlace::AfterKey:
      replay_.breakKind = BreakKind::Request;
      break;
    case BreakPlace::Waiting:
      replay_.breakKind = BreakKind::Waiting;
      break;
  }
  // A request acts right after its key, so no pauses are counted.
  replay_.pausesBeforeBreak = place == BreakPlace::AfterKey ? 0 : pausesSinceKey_;
  replay_.end = RunOutcome::Break;
}

void Recorder::teamChosen(uint8_t team, const TeamRecord& record) {
  replay_.team = team;
  replay_.record = record;
  // Never shown, so not kept.
  replay_.record.recReserved = ' ';
}

void Recorder::speedSet(uint8_t row) {
  // The number of keys so far places the change in the run.
  replay_.speedChanges.push_back({static_cast<uint32_t>(replay_.keys.size()), row});
}

}  // namespace qx

#pragma once
// Records a run into a Replay as the console hands keys to the waits. The game tells it the rest
// (reseeds, the team, the speed); see run/run.h.

#include "console/console.h"
#include "replay/replay.h"

namespace qx {

class Recorder : public KeyListener {
 public:
  explicit Recorder(Replay& replay) : replay_(replay) {}

  void keyTaken(Key key, Prompt prompt) override;
  void paused() override;
  void breakTaken(BreakPlace place) override;

  void reseeded(int16_t value) { replay_.reseeds.push_back(value); }
  void teamChosen(uint8_t team, const TeamRecord& record);
  void speedSet(uint8_t row);

 private:
  Replay& replay_;
  uint32_t pausesSinceKey_ = 0;
};

}  // namespace qx

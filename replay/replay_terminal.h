#pragma once
// Plays a Replay's keys into the console: a Terminal that shows everything through the host's
// terminal and, at each wait, dwells long enough for a viewer to read the screen, then hands the
// wait the recorded key. Pauses last as long as in the game (Fast: a fraction; Instant: none).
// The host's keys are ignored, except Esc and Ctrl-C (or an interrupt), which end the replay
// with ReplayStopped; a recorded break while waiting is thrown as BreakWhileWaiting again. A wait
// that asks for another prompt than the recording holds, or for a key past the last one while the
// run should go on, or that would be handed a key no host gives (handedByHosts), throws
// ReplayMismatch; a wait after the recording of an unfinished run (or one that ended in a
// run-time error that did not recur) ends the replay.

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/host.h"
#include "console/runtime_error.h"
#include "replay/replay.h"

namespace qx {

enum class ReplayPace : uint8_t { Normal, Fast, Instant };

// How the viewer's Esc, Ctrl-C or interrupt ends a replay: a ProgramEnd{kExitNormal} that says so.
struct ReplayStopped : ProgramEnd {};

// The recording does not fit the run it replays: another version of the game, or a code made up.
struct ReplayMismatch : std::runtime_error {
  explicit ReplayMismatch(const std::string& what)
      : std::runtime_error("the replay does not fit this game: " + what) {}
};

class ReplayTerminal : public Terminal {
 public:
  ReplayTerminal(Terminal& host, const Replay& replay, ReplayPace pace);

  void present(const Screen& screen) override;
  Task<> readKeys(KeyQueue& queue, std::chrono::milliseconds timeout, Prompt prompt) override;
  Task<> sleepFor(std::chrono::microseconds duration, KeyQueue& queue) override;
  bool takeBreakRequest() override;
  // A viewer hears how each game ends as the player did.
  void gameEnded(std::string_view result) override { host_.gameEnded(result); }

  // For a host's own controls: the pace may change at any moment, and while held the replay
  // stands at its current wait or pause (the host's display is kept alive).
  void setPace(ReplayPace pace) { pace_ = pace; }
  ReplayPace pace() const { return pace_; }
  void setHeld(bool held) { held_ = held; }
  bool held() const { return held_; }

  // How many recorded keys the waits have taken.
  size_t keysHanded() const { return next_; }
  // The replay ended at a wait after the last key of an unfinished recording, as the run was
  // stopped there or later.
  bool ranOut() const { return ranOut_; }

  // The dwell at a wait, by prompt: typing the team's number and moving the speed bar go faster.
  static std::chrono::milliseconds dwell(Prompt prompt, ReplayPace pace);

 private:
  Task<> wait(std::chrono::microseconds duration);
  void queueBreakKey(KeyQueue& queue);
  // A Waiting break ends the run at the wait or pause where it was taken.
  void breakIfDue();

  Terminal& host_;
  const Replay& replay_;
  ReplayPace pace_;
  bool held_ = false;
  size_t next_ = 0;
  uint32_t pausesAfterLastKey_ = 0;
  bool breakKeyQueued_ = false;
  bool requestDue_ = false;
  bool ranOut_ = false;
  KeyQueue hostKeys_;
};

}  // namespace qx

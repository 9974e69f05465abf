/*
 * Drives a run from its recorded keys with one cursor, next_, which readKeys moves on as it hands
 * over each key. Once the cursor stands at the end, sleepFor counts the pauses, and that count
 * places a recorded Ctrl-C or waiting break. Both methods dwell through wait, which sleeps on the
 * host in slices so that the viewer can stop the replay.
 */
#include "replay/replay_terminal.h"

#include <algorithm>

#include "console/runtime_error.h"

namespace qx {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// The slices in which the host's keys are looked at while a replay waits.
constexpr microseconds kSlice = milliseconds(50);
constexpr int kFastDivisor = 8;

}  // namespace

ReplayTerminal::ReplayTerminal(Terminal& host, const Replay& replay, ReplayPace pace)
    : host_(host), replay_(replay), pace_(pace) {}

milliseconds ReplayTerminal::dwell(Prompt prompt, ReplayPace pace) {
  // The help stands long enough to read.
  const milliseconds normal = prompt == Prompt::TeamNumber || prompt == Prompt::SpeedBar
                                  ? milliseconds(300)
                              : prompt == Prompt::Help ? milliseconds(2500)
                                                       : milliseconds(1000);
  switch (pace) {
    case ReplayPace::Normal:
      return normal;
    case ReplayPace::Fast:
      // Whole milliseconds: 1000 becomes 125, and 300 becomes 37.
      return normal / kFastDivisor;
    case ReplayPace::Instant:
      break;
  }
  return milliseconds(0);
}

void ReplayTerminal::present(const Screen& screen) {
  host_.present(screen);
}

Task<> ReplayTerminal::wait(microseconds duration) {
  // Slices slept while held are not taken off duration, so the rest of the dwell still follows the
  // release.
  while (duration > microseconds(0) || held_) {
    const microseconds step = held_ ? kSlice : std::min(duration, kSlice);
    co_await host_.sleepFor(step, hostKeys_);
    if (!held_) duration -= step;
    if (host_.takeBreakRequest()) throw ReplayStopped{};
    for (const Key& key : hostKeys_) {
      if (key.code == kEscCode || key.code == kCtrlCCode) throw ReplayStopped{};
    }
    // Emptied after each slice, so that the viewer's ignored keys do not pile up.
    hostKeys_.clear();
  }
}

void ReplayTerminal::queueBreakKey(KeyQueue& queue) {
  queue.push_back(Key{kCtrlCCode, 0});
  breakKeyQueued_ = true;
}

void ReplayTerminal::breakIfDue() {
  // With pausesBeforeBreak at 2, two pauses after the last key run to their end and the next wait
  // or pause throws.
  if (next_ == replay_.keys.size() && replay_.breakKind == BreakKind::Waiting &&
      pausesAfterLastKey_ == replay_.pausesBeforeBreak) {
    throw BreakWhileWaiting{};
  }
}

Task<> ReplayTerminal::readKeys(KeyQueue& queue, milliseconds, Prompt prompt) {
  // Keys still queued answer this wait without using up a recorded one; a Ctrl-C queued behind the
  // last key is met this way.
  if (!queue.empty()) co_return;
  // Must come before the test for the end of the keys, which would take a recorded waiting break
  // for a mismatch.
  breakIfDue();
  if (next_ == replay_.keys.size()) {
    // A run that went on past its last key was stopped from outside, or broke by a run-time
    // error that the replay did not meet: the replay ends where the recording does.
    if (replay_.end == RunOutcome::Unfinished || replay_.end == RunOutcome::RuntimeError) {
      ranOut_ = true;
      throw ProgramEnd{kExitNormal};
    }
    throw ReplayMismatch("the run asks for a key after the last one");
  }
  const RecordedKey& recorded = replay_.keys[next_];
  if (recorded.prompt != prompt) {
    throw ReplayMismatch("key " + std::to_string(next_ + 1) + " was taken at another prompt");
  }
  if (!handedByHosts(recorded.key)) {
    throw ReplayMismatch("key " + std::to_string(next_ + 1) +
                         " is one that no host hands the game");
  }
  co_await wait(dwell(prompt, pace_));
  queue.push_back(recorded.key);
  ++next_;
  if (next_ == replay_.keys.size()) {
    // Only noted here; the run learns of it when it next calls takeBreakRequest.
    if (replay_.breakKind == BreakKind::Request) requestDue_ = true;
    if (replay_.breakKind == BreakKind::CtrlC && replay_.pausesBeforeBreak == 0) {
      queueBreakKey(queue);
    }
  }
}

Task<> ReplayTerminal::sleepFor(microseconds duration, KeyQueue& queue) {
  breakIfDue();
  switch (pace_) {
    case ReplayPace::Normal:
      co_await wait(duration);
      break;
    case ReplayPace::Fast:
      co_await wait(duration / kFastDivisor);
      break;
    case ReplayPace::Instant:
      break;
  }
  // Pauses before the last key are not counted.
  if (next_ < replay_.keys.size()) co_return;
  ++pausesAfterLastKey_;
  if (replay_.breakKind == BreakKind::CtrlC && !breakKeyQueued_ &&
      pausesAfterLastKey_ == replay_.pausesBeforeBreak) {
    queueBreakKey(queue);
  }
}

bool ReplayTerminal::takeBreakRequest() {
  // The viewer's own interrupt is looked at first and ends the replay, so the run never takes it
  // for the recorded break.
  if (host_.takeBreakRequest()) throw ReplayStopped{};
  const bool due = requestDue_;
  // Cleared as it is read, so the recorded request is reported once.
  requestDue_ = false;
  return due;
}

}  // namespace qx

#pragma once
// The narrow interfaces through which the console reaches the host. platform/ implements them
// for a real terminal; tests/support/ has a headless twin (scripted keys, captured frames,
// pauses recorded and returned at once).

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/calendar.h"
#include "console/keys.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "console/task.h"

namespace qx {

// The keys that have arrived and wait for the game, oldest first. Only a few wait at a time, so
// a vector taken from its front is enough, and it is much smaller code than a deque.
using KeyQueue = std::vector<Key>;

// Thrown by Terminal::readKeys or Terminal::sleepFor when the player breaks the run where no key
// reaches the game (Ctrl-C at the terminal's size notice); the console ends the run as a break.
struct BreakWhileWaiting {};

// The day's results against the team file: none yet (no team chosen), held by the run but not
// yet written, or written by the record update.
enum class DayResults : uint8_t { None, Unwritten, Saved };

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Makes `screen` visible. Called before every key wait and every pause, and whenever the
  // console needs what it has drawn to be seen. Sends only what changed since the last call.
  virtual void present(const Screen& screen) = 0;

  // The waits are tasks (console/task.h): a terminal's own finish before they return, the
  // page's suspend the run until the page resumes it.
  //
  // Appends the keys that have arrived, in order, to `queue`. Done at once when a key is
  // already queued or timeout is zero; otherwise waits up to `timeout` for one
  // (std::chrono::milliseconds::max() waits as long as needed). Keeps the display alive
  // (blinking, resizes) while it waits. `prompt` is what the game's wait asks for; a host may
  // offer the keys it takes. May throw BreakWhileWaiting.
  virtual Task<> readKeys(KeyQueue& queue, std::chrono::milliseconds timeout, Prompt prompt) = 0;

  // Sleeps for `duration` without using the CPU, keeping the display alive and queueing the keys
  // that arrive meanwhile in `queue`. Relative sleeps only. May throw BreakWhileWaiting.
  virtual Task<> sleepFor(std::chrono::microseconds duration, KeyQueue& queue) = 0;

  // True once an interrupt signal has arrived from outside the key reading (SIGINT); cleared by
  // the call.
  virtual bool takeBreakRequest() = 0;

  // The run's results changed state; a host may ask before a player leaves while they are
  // unwritten, and say at the end whether they were saved.
  virtual void dayResultsChanged(DayResults results) { (void)results; }

  // A game of the run has ended; `result` says how, as a list of kept runs says it ("49ERS won
  // 43-42"). Called before the final score box is drawn; a host may announce it.
  virtual void gameEnded(std::string_view result) { (void)result; }
};

// A terminal that shows nothing, has no keys and never waits: the host of a replay that is
// checked without a screen, and of tests.
class NullTerminal : public Terminal {
 public:
  void present(const Screen&) override {}
  Task<> readKeys(KeyQueue&, std::chrono::milliseconds, Prompt) override { co_return; }
  Task<> sleepFor(std::chrono::microseconds, KeyQueue&) override { co_return; }
  bool takeBreakRequest() override { return false; }
};

inline constexpr size_t kFarewellNoteWidth = 38;

// Receives the printer channel's bytes: code page 437, lines ended by CR LF, no page feeds.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual void write(std::string_view bytes) = 0;
  // The report is complete: hand it to wherever printed output goes.
  virtual Task<> endJob() = 0;
  // What the farewell box's free row says about the run's reports (at most kFarewellNoteWidth
  // characters, so a blank stands each side); empty where the host has nothing to add.
  virtual std::string farewellNote() const { return ""; }
};

struct LocalTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// The host's wall clock, read by the console (Console::secondsSinceMidnight, dateString, today).
class Clock {
 public:
  virtual ~Clock() = default;
  // The local time of day and date.
  virtual LocalTime now() = 0;
  // The date a run goes by, which its replay keeps and the drive of the day is seeded from: the
  // player's local date, as now() reads it.
  virtual CalendarDate today() = 0;
};

}  // namespace qx

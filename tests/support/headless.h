#pragma once
// The headless twin of the host: scripted keys, recorded pauses, a fixed clock, a printer that
// keeps its bytes. Every screen of the game can be driven and checked through it.

#include <chrono>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/host.h"

namespace qx::test {

// Thrown when the program waits for a key that the script does not hold.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

class HeadlessTerminal : public Terminal {
 public:
  // Queues keys for later reads: each byte of `keys` is one ordinary key.
  void type(std::string_view keys);
  void typeKey(Key key) { script_.push_back(key); }
  void typeExtended(uint8_t scan) { script_.push_back(Key{0, scan}); }
  // Keys that arrive only during the next pause (typed ahead while the program is busy).
  void typeDuringPause(std::string_view keys);
  // A SIGINT from outside.
  void raiseBreak() { breakRequest_ = true; }

  void present(const Screen& screen) override;
  Task<> readKeys(KeyQueue& queue, std::chrono::milliseconds timeout, Prompt prompt) override;
  Task<> sleepFor(std::chrono::microseconds duration, KeyQueue& queue) override;
  bool takeBreakRequest() override;
  void dayResultsChanged(DayResults results) override { dayResults_.push_back(results); }
  void gameEnded(std::string_view result) override { gameResults_.emplace_back(result); }

  // The prompt of every key read, in order.
  const std::vector<Prompt>& prompts() const { return prompts_; }
  // Every change of the day's results told to the host, in order.
  const std::vector<DayResults>& dayResults() const { return dayResults_; }
  // How each game ended, as told to the host, in order.
  const std::vector<std::string>& gameResults() const { return gameResults_; }
  // Every pause in pause units, in order.
  const std::vector<std::chrono::microseconds>& sleeps() const { return sleeps_; }
  std::chrono::microseconds totalSleep() const;
  // The screen as last presented, and the frame shown when each pause began.
  const Screen& lastPresented() const { return last_; }
  const std::vector<Screen>& pauseFrames() const { return pauseFrames_; }
  // The screen shown when each wait at Prompt::Help began: the help over the screen.
  const std::vector<Screen>& helpFrames() const { return helpFrames_; }
  int presentCount() const { return presents_; }
  // When set, frames are kept for every pause (off by default: long property runs).
  void keepPauseFrames(bool keep) { keepFrames_ = keep; }
  void clearRecords();
  size_t keysLeft() const { return script_.size(); }

 private:
  std::deque<Key> script_;
  std::deque<Key> duringPause_;
  bool breakRequest_ = false;
  Screen last_{};
  std::vector<Screen> helpFrames_;
  std::vector<Prompt> prompts_;
  std::vector<DayResults> dayResults_;
  std::vector<std::string> gameResults_;
  std::vector<std::chrono::microseconds> sleeps_;
  std::vector<Screen> pauseFrames_;
  bool keepFrames_ = false;
  int presents_ = 0;
};

class RecordingPrinter : public Printer {
 public:
  void write(std::string_view bytes) override { bytes_ += bytes; }
  Task<> endJob() override {
    ++jobs_;
    co_return;
  }
  const std::string& bytes() const { return bytes_; }
  int jobs() const { return jobs_; }

 private:
  std::string bytes_;
  int jobs_ = 0;
};

// A wall clock standing at `time`, in a zone where the local date is the UTC date.
class FixedClock : public Clock {
 public:
  LocalTime time{2024, 3, 5, 10, 30, 0, 0};
  LocalTime now() override { return time; }
  CalendarDate today() override { return {time.year, time.month, time.day}; }
};

// A console on the headless host, ready for a test; a test may bring its own terminal or clock.
template <class TerminalType = HeadlessTerminal, class ClockType = FixedClock>
struct BasicHeadlessConsole {
  TerminalType terminal;
  RecordingPrinter printer;
  ClockType clock;
  Console console{terminal, printer, clock};
};
using HeadlessConsole = BasicHeadlessConsole<>;

// The screen's characters as 25 lines of UTF-8 text (code 0 shown as a blank), each line 80
// glyphs and ended by '\n'.
std::string screenText(const Screen& screen);
// The screen's colours as 25 lines of 80 letters, one per cell: the foreground as a hex digit
// "0"-"9", "A"-"F", or lower-case "g"-"v" when the cell blinks (16 + foreground). Backgrounds
// other than 0 show as "?" since the game never uses them.
std::string screenColors(const Screen& screen);
// screenText followed by screenColors: the content of a whole-screen fixture file.
std::string screenDump(const Screen& screen);

}  // namespace qx::test

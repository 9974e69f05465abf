/*
 * Plays the part of keyboard and screen for a test: waits take keys from one queue, pauses from
 * another, and what the program presents or asks for is recorded. No pause takes real time; its
 * length is only noted. The functions at the end turn a screen into plain strings that tests can
 * compare.
 */
#include "tests/support/headless.h"

#include "console/cp437.h"

namespace qx::test {

void HeadlessTerminal::type(std::string_view keys) {
  for (char c : keys) script_.push_back(Key{static_cast<uint8_t>(c), 0});
}

void HeadlessTerminal::typeDuringPause(std::string_view keys) {
  for (char c : keys) duringPause_.push_back(Key{static_cast<uint8_t>(c), 0});
}

void HeadlessTerminal::present(const Screen& screen) {
  last_ = screen;
  ++presents_;
}

Task<> HeadlessTerminal::readKeys(KeyQueue& queue, std::chrono::milliseconds timeout,
                                  Prompt prompt) {
  prompts_.push_back(prompt);
  if (prompt == Prompt::Help) helpFrames_.push_back(last_);
  // One key is handed over per call, so the rest of the script stays for later waits.
  if (!script_.empty()) {
    queue.push_back(script_.front());
    script_.pop_front();
    co_return;
  }
  // An endless wait with nothing to read would hang the test, so it throws. With a finite timeout
  // it returns without a key, as if the time had run out.
  if (queue.empty() && timeout == std::chrono::milliseconds::max()) throw ScriptExhausted();
}

Task<> HeadlessTerminal::sleepFor(std::chrono::microseconds duration, KeyQueue& queue) {
  sleeps_.push_back(duration);
  if (keepFrames_) pauseFrames_.push_back(last_);
  // The first pause takes all the waiting keys; later ones get none until more are typed.
  while (!duringPause_.empty()) {
    queue.push_back(duringPause_.front());
    duringPause_.pop_front();
  }
  co_return;
}

bool HeadlessTerminal::takeBreakRequest() {
  bool was = breakRequest_;
  breakRequest_ = false;
  return was;
}

std::chrono::microseconds HeadlessTerminal::totalSleep() const {
  std::chrono::microseconds total{0};
  for (auto s : sleeps_) total += s;
  return total;
}

void HeadlessTerminal::clearRecords() {
  // Prompts, help frames, results and unread keys are kept.
  sleeps_.clear();
  pauseFrames_.clear();
  presents_ = 0;
}

std::string screenText(const Screen& screen) {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      appendUtf8(out, cp437ToUnicode(screen.at(row, column).ch));
    }
    out += '\n';
  }
  return out;
}

std::string screenColors(const Screen& screen) {
  static constexpr char kSteady[] = "0123456789ABCDEF";
  static constexpr char kBlink[] = "ghijklmnopqrstuv";
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      uint8_t attr = screen.at(row, column).attr;
      // Bits 4 to 6 are the background, bit 7 the blink. So 0x0E gives 'E', 0x8E gives 'u', and
      // 0x1E gives '?', which hides its foreground.
      if ((attr & 0x70) != 0) {
        out += '?';
      } else {
        out += (attr & 0x80) ? kBlink[attr & 15] : kSteady[attr & 15];
      }
    }
    out += '\n';
  }
  return out;
}

std::string screenDump(const Screen& screen) {
  return screenText(screen) + screenColors(screen);
}

}  // namespace qx::test

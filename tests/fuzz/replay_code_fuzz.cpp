// libFuzzer target for the replay codes. Any input, as a code and as a sealed binary (so the
// fuzzer reaches past the checksum), must decode to a replay or to a one-line error; a replay that
// decodes must encode back to the same code and check to a summary or a one-line refusal. And the
// input as a player's keys plays a live run, whose recording must encode, decode, replay and
// check to the live run's frames, summary and JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "replay/replay_code.h"
#include "replay/replay_host.h"
#include "replay/replay_terminal.h"
#include "run/card.h"
#include "run/run.h"

namespace {

void requireOneLine(const std::string& message) {
  if (message.empty() || message.find('\n') != std::string::npos) std::abort();
}

void exercise(std::string_view code) {
  const auto decoded = qx::decodeReplay(code);
  if (const auto* error = std::get_if<qx::ReplayCodeError>(&decoded)) {
    requireOneLine(error->message);
    return;
  }
  const qx::Replay& replay = std::get<qx::Replay>(decoded);
  const std::string again = qx::encodeReplay(replay);
  if (code.find_first_of(" \t\r\n") == std::string_view::npos && again != code) std::abort();
  const auto checked = qx::checkReplay(replay);
  if (const auto* refused = std::get_if<qx::ReplayCodeError>(&checked)) {
    requireOneLine(refused->message);
  }
}

// Every screen presented that differs from the one before, as its cells and cursor.
class FrameLog : public qx::NullTerminal {
 public:
  void present(const qx::Screen& screen) override {
    static_assert(sizeof(qx::Cell) == 2, "a cell is its code and its attribute");
    std::string frame(reinterpret_cast<const char*>(screen.cells.data()),
                      screen.cells.size() * sizeof(qx::Cell));
    frame += std::to_string(screen.cursor.row) + "," + std::to_string(screen.cursor.column) +
             (screen.cursor.visible ? "+" : "-");
    if (frames.empty() || frames.back() != frame) frames.push_back(std::move(frame));
  }
  std::vector<std::string> frames;
};

struct KeysRunOut {};

// A player typing the input's bytes: most bytes a key a player presses, others Ctrl-C, a key typed
// during the next pause, an interrupt after the next key, or any key a host hands. The run ends
// when the bytes do.
class InputPlayer : public FrameLog {
 public:
  explicit InputPlayer(std::string_view input) : input_(input) {}

  qx::Task<> readKeys(qx::KeyQueue& queue, std::chrono::milliseconds, qx::Prompt) override {
    for (;;) {
      if (at_ == input_.size()) throw KeysRunOut{};
      const auto b = static_cast<uint8_t>(input_[at_++]);
      if (b == 0xFE) {
        typeAhead_ = true;
      } else if (b == 0xFD) {
        interrupt_ = true;
      } else if (const auto key = keyOf(b)) {
        queue.push_back(*key);
        co_return;
      }
    }
  }
  qx::Task<> sleepFor(std::chrono::microseconds, qx::KeyQueue& queue) override {
    if (!typeAhead_ || at_ == input_.size()) co_return;
    typeAhead_ = false;
    if (const auto key = keyOf(static_cast<uint8_t>(input_[at_++]))) queue.push_back(*key);
  }
  bool takeBreakRequest() override {
    const bool was = interrupt_;
    interrupt_ = false;
    return was;
  }

 private:
  std::optional<qx::Key> keyOf(uint8_t b) {
    static constexpr std::string_view kUsual =
        "ABCDEFGHIJKLabcdefghijkl0123456789YNDyndEMK\r\x1b\b ";
    if (b == 0xFC) return qx::Key{qx::kCtrlCCode, 0};
    if (b == 0xFB) return qx::Key{0, qx::scan::kRight};
    if (b == 0xFA) return qx::Key{0, qx::scan::kLeft};
    if (b == 0xFF) {
      if (at_ == input_.size()) return std::nullopt;
      const auto code = static_cast<uint8_t>(input_[at_++]);
      const qx::Key key =
          code < 0x10 ? qx::Key{0, static_cast<uint8_t>(qx::scan::kF1 + code)} : qx::Key{code, 0};
      if (qx::handedByHosts(key)) return key;
      return std::nullopt;
    }
    return qx::Key{static_cast<uint8_t>(kUsual[b % kUsual.size()]), 0};
  }

  std::string_view input_;
  size_t at_ = 0;
  bool typeAhead_ = false;
  bool interrupt_ = false;
};

class FixedClock : public qx::Clock {
 public:
  explicit FixedClock(qx::LocalTime time) : time_(time) {}
  qx::LocalTime now() override { return time_; }
  qx::CalendarDate today() override { return {time_.year, time_.month, time_.day}; }

 private:
  qx::LocalTime time_;
};

class MemoryOpener : public qx::RecordFileOpener {
 public:
  qx::Task<std::unique_ptr<qx::RecordFile>> open(const std::string&,
                                                 std::span<const uint8_t>) override {
    co_return std::make_unique<qx::MemoryRecordFile>(bytes_);
  }

 private:
  std::vector<uint8_t> bytes_ = qx::seedTeamFile();
};

// A run of a few hundred keys holds every kind of screen; longer ones only slow the fuzzer down.
constexpr size_t kMostKeyBytes = 300;

void roundTrip(std::string_view input) {
  if (input.empty()) return;
  const auto first = static_cast<uint8_t>(input[0]);
  const qx::RunOptions options{(first & 1) != 0 ? qx::SeedSource::Daily
                                                : qx::SeedSource::TimeOfDay};
  InputPlayer player(input.substr(1, kMostKeyBytes));
  qx::DiscardPrinter printer;
  FixedClock clock({2026, 12, 22, first % 24, first % 60, 7, 0});
  qx::Console console(player, printer, clock);
  MemoryOpener opener;
  qx::TeamFile teamFile(opener);
  qx::Replay recorded;
  qx::RunSummary live;
  try {
    runToCompletion(qx::playRun(console, teamFile, options, recorded, live));
  } catch (const qx::ProgramEnd&) {
  } catch (const qx::RuntimeError& error) {
    console.endWithRuntimeError(error);
  } catch (const KeysRunOut&) {
  }

  const auto decoded = qx::decodeReplay(qx::encodeReplay(recorded));
  if (!std::holds_alternative<qx::Replay>(decoded)) std::abort();
  const qx::Replay& replay = std::get<qx::Replay>(decoded);
  if (!(replay == recorded)) std::abort();
  FrameLog watched;
  qx::ReplayHost host(watched, replay, qx::ReplayPace::Instant);
  qx::RunSummary back;
  try {
    runToCompletion(qx::playReplay(host.console(), replay, back));
  } catch (const qx::ProgramEnd&) {
  } catch (const qx::RuntimeError& error) {
    host.console().endWithRuntimeError(error);
  }
  if (watched.frames != player.frames || !(back == live)) std::abort();
  const auto checked = qx::checkReplay(replay);
  if (!std::holds_alternative<qx::RunSummary>(checked)) std::abort();
  const qx::RunSummary& summary = std::get<qx::RunSummary>(checked);
  if (!(summary == live) || qx::resultJson(summary) != qx::resultJson(live)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  exercise(input);
  exercise(qx::sealReplayBytes(input));
  roundTrip(input);
  return 0;
}

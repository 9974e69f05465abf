#pragma once
// Live runs on the headless host and their replays, each keeping every screen it showed.

#include <string>
#include <string_view>
#include <vector>

#include "console/runtime_error.h"
#include "replay/replay_code.h"
#include "replay/replay_host.h"
#include "replay/replay_terminal.h"
#include "run/run.h"
#include "tests/support/golden_game.h"
#include "tests/support/headless.h"
#include "tests/support/memory_record_file.h"

namespace qx::test {

// Keeps the dump of every screen presented that differs from the one before.
class FrameLog : public Terminal {
 public:
  explicit FrameLog(Terminal& inner) : inner_(inner) {}
  void present(const Screen& screen) override {
    std::string dump = screenDump(screen) + cursorLine(screen);
    if (frames.empty() || frames.back() != dump) frames.push_back(std::move(dump));
    inner_.present(screen);
  }
  Task<> readKeys(KeyQueue& queue, std::chrono::milliseconds timeout, Prompt prompt) override {
    co_await inner_.readKeys(queue, timeout, prompt);
  }
  Task<> sleepFor(std::chrono::microseconds duration, KeyQueue& queue) override {
    co_await inner_.sleepFor(duration, queue);
  }
  bool takeBreakRequest() override { return inner_.takeBreakRequest(); }
  void gameEnded(std::string_view result) override { inner_.gameEnded(result); }

  std::vector<std::string> frames;

 private:
  static std::string cursorLine(const Screen& screen) {
    return std::to_string(screen.cursor.row) + "," + std::to_string(screen.cursor.column) +
           (screen.cursor.visible ? " visible\n" : " hidden\n");
  }
  Terminal& inner_;
};

// A player who answers each prompt as a player would: the keys of `teamKeys` at the team number
// (then E), the plays of `plays` in turn at every menu, Y after the first game and N after the
// second, a blank anywhere else. Keeps the screen of the run's first play menu.
class TwoGamePlayer : public Terminal {
 public:
  TwoGamePlayer(std::string_view teamKeys, std::string_view plays)
      : teamKeys_(teamKeys), plays_(plays) {}
  void present(const Screen& screen) override { shown_ = screen; }
  Task<> readKeys(KeyQueue& queue, std::chrono::milliseconds, Prompt prompt) override {
    if (prompt == Prompt::PlayMenu && firstMenu.empty()) firstMenu = screenDump(shown_);
    uint8_t code = ' ';
    if (prompt == Prompt::TeamNumber)
      code = static_cast<uint8_t>(team_ < teamKeys_.size() ? teamKeys_[team_++] : 'E');
    if (prompt == Prompt::PlayMenu) code = static_cast<uint8_t>(plays_[play_++ % plays_.size()]);
    if (prompt == Prompt::PlayAgain) code = games_++ == 0 ? 'Y' : 'N';
    queue.push_back(Key{code, 0});
    co_return;
  }
  Task<> sleepFor(std::chrono::microseconds, KeyQueue&) override { co_return; }
  bool takeBreakRequest() override { return false; }

  std::string firstMenu;  // the screen of the run's first play menu

 private:
  std::string_view teamKeys_, plays_;
  size_t team_ = 0, play_ = 0;
  int games_ = 0;
  Screen shown_{};
};

// How a run on the headless host ended.
enum class Ended { Program, RuntimeError, Script };

struct LiveRun {
  Replay replay;
  RunSummary summary;
  std::vector<std::string> frames;
  Ended ended = Ended::Program;
  int status = 0;
};

// Plays a whole run on `terminal` with a fresh in-memory team file holding `teamFile`; without
// `helpKeys` as a version before the help key did.
inline LiveRun playLive(Terminal& terminal, Clock& clock, const RunOptions& options,
                        const std::vector<uint8_t>& teamFile = {}, bool helpKeys = true) {
  FrameLog log(terminal);
  RecordingPrinter printer;
  Console console(log, printer, clock);
  console.setHelpKeys(helpKeys);
  MemoryRecordFileOpener opener;
  opener.bytes = teamFile;
  TeamFile file(opener);
  LiveRun run;
  try {
    runToCompletion(playRun(console, file, options, run.replay, run.summary));
  } catch (const ProgramEnd& end) {
    run.status = end.status;
  } catch (const RuntimeError& error) {
    console.endWithRuntimeError(error);
    run.ended = Ended::RuntimeError;
    run.status = error.number();
  } catch (const ScriptExhausted&) {
    run.ended = Ended::Script;
  }
  run.frames = std::move(log.frames);
  return run;
}

struct ReplayRun {
  RunSummary summary;
  std::vector<std::string> frames;
};

// Plays `replay` at once on a terminal that shows nothing, as the hosts would, keeping its frames.
inline ReplayRun playBack(const Replay& replay) {
  NullTerminal none;
  FrameLog log(none);
  ReplayHost host(log, replay, ReplayPace::Instant);
  ReplayRun run;
  try {
    runToCompletion(playReplay(host.console(), replay, run.summary));
  } catch (const ProgramEnd&) {
  } catch (const RuntimeError& error) {
    host.console().endWithRuntimeError(error);
  }
  run.frames = std::move(log.frames);
  return run;
}

// The golden whole game of tests/fixtures/golden_game.txt, typed ahead.
inline void typeGoldenGame(HeadlessTerminal& terminal) {
  for (Key key : goldenGame().keys()) terminal.typeKey(key);
}

inline FixedClock goldenClock() {
  FixedClock clock;
  clock.time = goldenGame().localTime;
  return clock;
}

// The summary checkReplay gives `replay`; fails the test when it refuses it.
inline RunSummary checked(const Replay& replay) {
  auto result = checkReplay(replay);
  if (auto* error = std::get_if<ReplayCodeError>(&result)) {
    ADD_FAILURE() << error->message;
    return {};
  }
  return std::get<RunSummary>(result);
}

// The replay that `code` holds; fails the test when it holds none.
inline Replay decoded(const std::string& code) {
  auto result = decodeReplay(code);
  if (auto* error = std::get_if<ReplayCodeError>(&result)) {
    ADD_FAILURE() << error->message;
    return {};
  }
  return std::get<Replay>(result);
}

}  // namespace qx::test

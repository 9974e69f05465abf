// What recording costs a whole game, and what decoding and checking a two-game replay take.

#include <benchmark/benchmark.h>

#include <variant>

#include "game/game.h"
#include "game/phases.h"
#include "replay/replay_code.h"
#include "replay/replay_host.h"
#include "run/run.h"
#include "tests/support/fixture.h"
#include "tests/support/golden_game.h"
#include "tests/support/headless.h"
#include "tests/support/memory_record_file.h"

namespace qx {
namespace {

// The golden whole game (tests/fixtures/golden_game.txt) on the headless host, once an iteration.
template <class Body>
void playGoldenGame(benchmark::State& state, Body body) {
  for (auto _ : state) {
    // A fresh host, key queue and team file are built within the timed loop for both whole-game
    // benchmarks, so that cost is common to them and the gap between their figures is what playRun
    // adds to runGame.
    test::BasicHeadlessConsole<> host;
    host.clock.time = test::goldenGame().localTime;
    // The keys are all queued before the game starts, so no iteration depends on live typing.
    for (Key key : test::goldenGame().keys()) host.terminal.typeKey(key);
    test::MemoryRecordFileOpener opener;
    opener.bytes = seedTeamFile();
    // ProgramEnd is how Console ends a program, so it closes the iteration normally; other
    // exceptions escape.
    try {
      body(host.console, opener);
    } catch (const ProgramEnd&) {
    }
  }
}

void goldenGameUnrecorded(benchmark::State& state) {
  playGoldenGame(state, [](Console& console, RecordFileOpener& opener) {
    TeamFile teamFile(opener);
    Rng rng;
    Game game{console, rng, teamFile};
    runToCompletion(runGame(game));
  });
}
BENCHMARK(goldenGameUnrecorded);

void goldenGameRecorded(benchmark::State& state) {
  playGoldenGame(state, [](Console& console, RecordFileOpener& opener) {
    TeamFile teamFile(opener);
    Replay replay;
    RunSummary summary;
    runToCompletion(playRun(console, teamFile, {}, replay, summary));
  });
}
BENCHMARK(goldenGameRecorded);

const std::string& twoGameCode() {
  // Read on the first call and kept, so later iterations time no file access.
  static const std::string code = test::readFixture("replay/daily_two_games.code");
  return code;
}

void decodeTwoGameReplay(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(decodeReplay(twoGameCode()));
}
BENCHMARK(decodeTwoGameReplay);

void decodeAndCheckTwoGameReplay(benchmark::State& state) {
  for (auto _ : state) {
    const auto decoded = decodeReplay(twoGameCode());
    // std::get throws if decoding gave something other than a Replay, so a failed decode cannot
    // pass as a quick run.
    benchmark::DoNotOptimize(checkReplay(std::get<Replay>(decoded)));
  }
}
BENCHMARK(decodeAndCheckTwoGameReplay);

}  // namespace
}  // namespace qx

BENCHMARK_MAIN();

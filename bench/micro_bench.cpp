// Micro benchmarks of the console's number texts, pictures and random generator.

#include <benchmark/benchmark.h>

#include "console/console.h"
#include "console/numbers.h"
#include "console/rng.h"
#include "tests/support/headless.h"

namespace qx {
namespace {

void formatNumberWhole(benchmark::State& state) {
  double value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatNumber(value));
    value = value >= 100 ? 0 : value + 1;
  }
}
BENCHMARK(formatNumberWhole);

void formatNumberFraction(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(formatNumber(1234.5678901234));
}
BENCHMARK(formatNumberFraction);

void formatUsingGrouped(benchmark::State& state) {
  int16_t value = -32768;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatUsing("TOTAL WINS: ###,###", value));
    ++value;
  }
}
BENCHMARK(formatUsingGrouped);

// The console path: the picture's text written into the cell screen, on a terminal that shows
// nothing, so only the console's own work is measured.
void printUsingOnScreen(benchmark::State& state) {
  test::BasicHeadlessConsole<NullTerminal> host;
  Console& console = host.console;
  int16_t value = 0;
  for (auto _ : state) {
    console.locate(12, 20);
    console.printUsing("DOWN: ##", static_cast<int16_t>(value % 5));
    ++value;
  }
  benchmark::DoNotOptimize(console.screen());
}
BENCHMARK(printUsingOnScreen);

void rngNext(benchmark::State& state) {
  Rng rng;
  for (auto _ : state) benchmark::DoNotOptimize(rng.next());
}
BENCHMARK(rngNext);

void rngRoll(benchmark::State& state) {
  Rng rng;
  for (auto _ : state) benchmark::DoNotOptimize(rng.roll(36));
}
BENCHMARK(rngRoll);

}  // namespace
}  // namespace qx

BENCHMARK_MAIN();

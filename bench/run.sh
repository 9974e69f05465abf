#!/usr/bin/env bash
# Builds the benchmarks in build/bench and prints their figures (for bench/RESULTS.md).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$here/build/bench
cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_BUILD_BENCH=ON >/dev/null
cmake --build "$dir" --target qx_micro_bench qx_replay_bench qx_terminal_bench qx_game_bytes_bench \
  quorvandelistrax -j2
"$dir/bench/qx_micro_bench"
"$dir/bench/qx_replay_bench"
# --check of a two-game replay, a whole process each time.
time (for _ in $(seq 100); do
  "$dir/quorvandelistrax" --replay "$here/tests/fixtures/replay/daily_two_games.code" --check >/dev/null
done)
"$dir/bench/qx_terminal_bench"
"$dir/bench/qx_game_bytes_bench"

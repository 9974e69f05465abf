#!/usr/bin/env bash
# Rewrites every golden file of tests/fixtures/ that no longer matches what the game shows and
# writes (each test that compares one through expectFixture rewrites it when QX_BLESS=1), then runs
# the same tests again against them and lists what changed. Use it only after an intended change,
# and read the diff of every changed file before committing it. The kept replay codes are inputs,
# not golden files: they are never rewritten.
#
#   tests/bless.sh [BUILD_DIR]     (default: build/dev)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/dev}
jobs=$(nproc)
((jobs > 4)) && jobs=4
"$here/scripts/deps.sh" --tests
# A new folder is made as the quick loop of HACKING.md makes it; an existing one keeps its generator.
if [[ -f $build/CMakeCache.txt ]]; then
  cmake -S "$here" -B "$build" >/dev/null
else
  cmake -S "$here" -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" -j"$jobs"
# The browser tests only read the terminal edition's files, and the fuzzer compares none.
# A test that rewrites a file fails, so this first run fails whenever something changed.
QX_BLESS=1 ctest --test-dir "$build" -LE 'browser|fuzz' -j"$jobs" >/dev/null || true
ctest --test-dir "$build" -LE 'browser|fuzz' -j"$jobs" --output-on-failure
git -C "$here" status --short -- tests/fixtures

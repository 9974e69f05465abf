#!/usr/bin/env bash
# Rewrites the golden files of the whole-game test (tests/fixtures/e2e/games/) from what the game
# shows now, then runs the test again against them. Use it only after an intended change, and
# check every changed file by eye against the rules before committing it.
#
#   tests/e2e/bless-games.sh [BUILD_DIR]     (default: build/bless)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build/bless}
cmake -S "$here" -B "$build" >/dev/null
cmake --build "$build" --target e2e_tests -j2
tests="$build/tests/e2e/e2e_tests"
# The blessing run rewrites the files and then fails on purpose, so it never passes unnoticed.
QX_BLESS=1 "$tests" --gtest_filter='WholeGame.*' >/dev/null || true
"$tests" --gtest_filter='WholeGame.*'
git -C "$here" status --short -- tests/fixtures/e2e/games

#!/usr/bin/env bash
# Rewrites the listing of the play tables (tests/fixtures/plays/rows.txt) from the tables as they
# stand, then runs the test again against it. Use it only after an intended change to a table,
# and read the diff before committing it.
#
#   tests/plays/bless-rows.sh [BUILD_DIR]     (default: build/bless)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build/bless}
cmake -S "$here" -B "$build" >/dev/null
cmake --build "$build" --target plays_tests -j2
tests="$build/tests/plays_tests"
# The blessing run rewrites the listing and then fails on purpose, so it never passes unnoticed.
QX_BLESS=1 "$tests" --gtest_filter='PlayTables.*' >/dev/null || true
"$tests" --gtest_filter='PlayTables.*'
git -C "$here" status --short -- tests/fixtures/plays

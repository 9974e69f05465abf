#!/usr/bin/env bash
# Measures the web edition in headless Chromium (site size, the bytes of a first visit, first
# screen, idle CPU, key to screen, the pause after a play; the first screen and the keys also with
# the CPU slowed 4 times) over the site built from this tree and, side by side in the same run,
# over the site built from an earlier commit (QX_BENCH_BEFORE, default a8fe2bf, the site before it
# was sent compressed and painted its first screen early), checked out with git worktree into a
# temporary folder. Prints the figures for bench/RESULTS.md.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
before=${QX_BENCH_BEFORE:-a8fe2bf}
"$here/scripts/deps.sh" --web
(cd "$here/tests/browser" && npm ci --no-audit --no-fund --loglevel=error)
work=$(mktemp -d)
trap 'git -C "$here" worktree remove --force "$work/before" 2>/dev/null || true; rm -rf "$work"' EXIT
git -C "$here" worktree add --detach --quiet "$work/before" "$before"
echo "Building the site of $before and of this tree..." >&2
"$work/before/scripts/build-site.sh" "$work/before/build/web" >/dev/null
"$here/scripts/build-site.sh" "$here/build/web" >/dev/null
QX_BENCH_SITES="$before=$work/before/build/web,now=$here/build/web" node "$here/bench/web_bench.mjs"

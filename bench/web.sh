#!/usr/bin/env bash
# Measures the web edition in headless Chromium (first screen, site size, idle CPU, key to
# screen, the pause after a play) over the site in build/web, and prints the figures for
# bench/RESULTS.md. Build the site first (./play-web builds it).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
(cd "$here/tests/browser" && npm ci --no-audit --no-fund --loglevel=error)
exec node "$here/bench/web_bench.mjs"

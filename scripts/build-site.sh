#!/usr/bin/env bash
# Builds the browser edition (Emscripten, optimised) and assembles its static site in the
# folder given (default build/web). Extra arguments go to the configure step.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
site=$(realpath -m "${1:-$here/build/web}")
shift || true
emcmake cmake -S "$here" -B "$here/build/web-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQX_SITE_DIR="$site" "$@"
cmake --build "$here/build/web-build" -j"$(nproc)"

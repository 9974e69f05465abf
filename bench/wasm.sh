#!/usr/bin/env bash
# Measures the browser edition's WebAssembly as the site build (build/web-build, made by
# scripts/build-site.sh) links it, beside the same tree built with Emscripten's JavaScript
# exceptions in place of WebAssembly's own (objects rebuilt in a temporary folder): each one's
# size raw, gzipped at level 9 and with Brotli, its glue gzipped, and the time node takes to
# compile the module whole. Prints a table for bench/RESULTS.md, then where the shipped module's
# bytes go: the same build linked with its functions' names, its largest functions.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build/web-build
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export NODE_PATH=/usr/share/nodejs
"$here/scripts/deps.sh" --web

brotli_size() {
  # Debian's Python, which has the python3-brotli that deps.sh --web installs.
  /usr/bin/python3 -c 'import brotli, sys; print(len(brotli.compress(open(sys.argv[1], "rb").read(), quality=11)))' "$1"
}

cp "$build/../web/quorvandelistrax.wasm" "$work/wasm-exceptions.wasm"
cp "$build/../web/quorvandelistrax.js" "$work/wasm-exceptions.js"
emcmake cmake -S "$here" -B "$work/jse" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQX_SITE_DIR="$work/jse/site" >/dev/null
sed -i 's/-fwasm-exceptions/-fexceptions/g' "$work/jse/build.ninja"
cmake --build "$work/jse" -j6 -- quorvandelistrax.js >/dev/null
cp "$work/jse/site/quorvandelistrax.wasm" "$work/js-exceptions.wasm"
cp "$work/jse/site/quorvandelistrax.js" "$work/js-exceptions.js"

# The median over 7 fresh processes of node compiling the module whole with its optimising
# compiler (no lazy compilation, no baseline tier), in ms.
compile_ms() {
  for _ in 1 2 3 4 5 6 7; do
    node --no-wasm-lazy-compilation --no-liftoff -e '
      const bytes = require("fs").readFileSync(process.argv[1]);
      const start = performance.now();
      WebAssembly.compile(bytes).then(() => console.log((performance.now() - start).toFixed(1)));' "$1"
  done | sort -n | sed -n 4p
}

echo "| Variant | WASM bytes | gzipped | Brotli | glue gzipped | compiled whole by node (ms) |"
echo "|---|---|---|---|---|---|"
for name in wasm-exceptions js-exceptions; do
  wasm=$work/$name.wasm
  echo "| $name | $(stat -c%s "$wasm") | $(gzip -9c "$wasm" | wc -c) | $(brotli_size "$wasm") |" \
    "$(gzip -9c "$work/$name.js" | wc -c) | $(compile_ms "$wasm") |"
done

emcmake cmake -S "$here" -B "$work/named" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQX_SITE_DIR="$work/named/site" -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs >/dev/null
cmake --build "$work/named" -j6 -- quorvandelistrax.js >/dev/null
echo
/usr/bin/python3 "$here/bench/wasm_functions.py" "$work/named/site/quorvandelistrax.wasm" 20

#!/usr/bin/env bash
# Measures the ways to build the browser edition's WebAssembly with less of Asyncify's weight,
# each linked from the objects of the site build (build/web-build, made by
# scripts/build-site.sh) with the site's own link options: its size raw, gzipped at level 9 and
# with Brotli, and the time node takes to compile it whole. The variants:
#   asyncify          what the site ships: Asyncify over every function that may reach a wait
#   derived-list      Asyncify only over the functions bench/asyncify_list.py finds on the paths
#                     to a wait (through invoke_* and indirect calls by signature)
#   ignore-indirect   Asyncify ignoring indirect calls and invoke_*: small, but the waits that
#                     are reached through them (all of them) would not unwind
#   none              no Asyncify: the size floor with JavaScript exceptions (cannot wait)
#   wasm-exceptions   WebAssembly exceptions, no Asyncify (objects rebuilt): the floor of a
#                     build whose waits need no Asyncify; with Asyncify, binaryen aborts
# Prints a table for bench/RESULTS.md.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build/web-build
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export NODE_PATH=/usr/share/nodejs
waits=pageWaitForKey,pageSleep,pageOpenFile,pageWriteFile,pagePrint

# The site's link command, its output replaced by OUT and -sASYNCIFY by EXTRA.
command=$(cd "$build" && ninja -t commands quorvandelistrax.js | tail -1)
link() {
  local name=$1 dir=$2 objects=$3
  shift 3
  local line=${objects//-sASYNCIFY /}
  line=$(sed -E "s| -o [^ ]+quorvandelistrax\.js| -o $work/$name.js|" <<<"$line")
  (cd "$dir" && eval "${line/em++ /em++ $* }") >"$work/$name.log" 2>&1
}

link none "$build" "$command"
link plain "$build" "$command" --profiling-funcs
wasm-dis "$work/plain.wasm" -o "$work/plain.wat"
python3 "$here/bench/asyncify_list.py" "$work/plain.wat" "$waits" >"$work/list.txt" 2>"$work/list.log"
link asyncify "$build" "$command" -sASYNCIFY
link derived-list "$build" "$command" -sASYNCIFY "-sASYNCIFY_ONLY=@$work/list.txt"
link ignore-indirect "$build" "$command" -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT

# The same objects with WebAssembly exceptions.
emcmake cmake -S "$here" -B "$work/weh" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX_SITE_DIR="$work/weh/site" >/dev/null
sed -i 's/-fexceptions/-fwasm-exceptions/g' "$work/weh/build.ninja"
cmake --build "$work/weh" -j6 -- quorvandelistrax.js >/dev/null 2>&1 || true
link wasm-exceptions "$work/weh" "$(sed 's/-fexceptions/-fwasm-exceptions/g' <<<"$command")"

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

echo "Derived list: $(cat "$work/list.log"); binaryen's warnings: $(grep -c 'non-existing' "$work/derived-list.log" || true)"
echo
echo "| Variant | WASM bytes | gzipped | Brotli | compiled whole by node (ms) |"
echo "|---|---|---|---|---|"
for name in asyncify derived-list ignore-indirect none wasm-exceptions; do
  wasm=$work/$name.wasm
  if [[ -f $wasm ]]; then
    echo "| $name | $(stat -c%s "$wasm") | $(gzip -9c "$wasm" | wc -c) | $(brotli -q 11 -c "$wasm" | wc -c) | $(compile_ms "$wasm") |"
  else
    echo "| $name | link failed: $(tail -1 "$work/$name.log" | cut -c1-80) | | | |"
  fi
done

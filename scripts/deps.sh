#!/usr/bin/env bash
# Makes sure the Debian packages are installed: those the game needs to build, with --tests
# also those of the tests (the browser tests' three engines among them), the benchmarks and the
# package check, and with --web those of the browser edition's site (Emscripten, Debian's node
# modules for its tools, ninja, the font, fontTools with Brotli to subset the font to a WOFF2,
# esbuild and minify to minify the page, zopfli for its gzip forms). As root it installs what is
# missing; otherwise it prints the exact apt-get line to run and fails.
set -euo pipefail

packages=(cmake make g++ pkg-config libncurses-dev)
if [[ ${1:-} == --tests ]]; then
  packages+=(libvterm-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
             faketime tzdata dpkg-dev file lintian groff man-db desktop-file-utils chromium nodejs
             clang libclang-rt-14-dev webkit2gtk-driver firefox-esr xvfb xauth)
  # npm comes with some builds of nodejs and is a package of its own with Debian's.
  command -v npm >/dev/null || packages+=(npm)
elif [[ ${1:-} == --web ]]; then
  packages=(cmake ninja-build emscripten node-acorn fonts-dejavu-core python3 fonttools
            python3-brotli esbuild minify zopfli)
elif (($#)); then
  echo "usage: $0 [--tests | --web]" >&2
  exit 2
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y --no-install-recommends "${missing[@]}" >&2 ||
      { apt-get update >&2 && apt-get install -y --no-install-recommends "${missing[@]}" >&2; }
  else
    echo "Missing packages. Run:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

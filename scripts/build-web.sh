#!/usr/bin/env bash
# build-web.sh -- builds the game as a web page into build-web/ (index.html, quillmoor.js, .wasm,
# .data) with Debian's emscripten: the libraries from Debian's sources (scripts/deps/build-emscripten.sh,
# cached), the data from the desktop build's Resources/ (built first when missing).
# Usage: build-web.sh [TARGET]...   serve the result with scripts/serve-web.sh.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${ZK_JOBS:-$(nproc)}
deps=$("$top/scripts/deps/build-emscripten.sh")

resources="$top/build/Resources"
if [ ! -f "$top/build/build.ninja" ]; then cmake --preset default -S "$top" >/dev/null; fi
cmake --build "$top/build" -j "$jobs" --target resources

out="$top/build-web"
if [ ! -f "$out/build.ninja" ]; then
  # The test step runs the built programs under node (the page's tests drive a real browser).
  emcmake cmake -S "$top" -B "$out" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DZK_WEB_DEPS="$deps" -DZK_WEB_RESOURCES="$resources" -DZK_BUILD_RESOURCES=OFF \
    -DZK_BUILD_BENCHMARKS=OFF "-DCMAKE_CROSSCOMPILING_EMULATOR=node;--no-experimental-fetch" >/dev/null
else
  cmake "$out" -DZK_WEB_DEPS="$deps" -DZK_WEB_RESOURCES="$resources" >/dev/null
fi
targets=()
if (($#)); then targets=(--target "$@"); fi
cmake --build "$out" -j "$jobs" "${targets[@]}"
echo "build-web: the page is in $out (serve it with scripts/serve-web.sh)"

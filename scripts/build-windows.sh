#!/usr/bin/env bash
# build-windows.sh -- the game for 64-bit Windows, cross-built on Debian with mingw-w64, and its zip.
# The libraries come from Debian's own sources (scripts/deps/build-mingw.sh, built once into a cache)
# and zlib from libz-mingw-w64-dev; the assets are the Linux build's Resources/ (built here when
# missing). Usage: build-windows.sh [--no-tests]
# Gives build-windows/quillmoor-VERSION-windows-x86_64.zip, the folder it was made from, the zip
# unpacked again in build-windows/unzipped/ (what the tests under Wine start), and the
# unit and rule tests cross-built into build-windows/tests/ (for tests/wine/, run under Wine).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
linux="$top/build"
out="$top/build-windows"
jobs=${ZK_JOBS:-$(nproc)}
tests=ON
[ "${1:-}" = --no-tests ] && tests=OFF

start=$(date +%s)
prefix=$(ZK_JOBS=$jobs "$top/scripts/deps/build-mingw.sh")
deps_done=$(date +%s)

# The assets and the icon are the Linux build's.
if [ ! -f "$linux/Resources/crystal.ico" ] || [ ! -f "$linux/assets/desktop/icons/256/quillmoor.png" ]; then
  "$top/scripts/setup.sh" resources desktop_icons
fi
mkdir -p "$out"
icon="$out/quillmoor.ico"
python3 -B "$top/tools/images/make_ico.py" "$linux/assets/desktop/icons/256/quillmoor.png" \
  "$linux/assets/desktop/icons/48/quillmoor.png" "$linux/assets/desktop/icons/32/quillmoor.png" \
  "$linux/assets/desktop/icons/16/quillmoor.png" "$icon"

# Another recipe is another prefix: the libraries CMake found in the old one are forgotten.
if [ "$(cat "$out/.deps-prefix" 2>/dev/null)" != "$prefix" ]; then rm -rf "$out/CMakeCache.txt" "$out/CMakeFiles"; fi
echo "$prefix" >"$out/.deps-prefix"
cmake -S "$top" -B "$out" -G Ninja -Wno-dev --warn-uninitialized \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" -DZK_MINGW_PREFIX="$prefix" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_WINDOWS_ICON="$icon" \
  -DZK_BUILD_TESTS=$tests -DZK_BUILD_BENCHMARKS=OFF -DZK_BUILD_RESOURCES=OFF >/dev/null
cmake --build "$out" -j "$jobs"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
name="quillmoor-$version-windows-x86_64"
stage="$out/$name"
rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage/licences"
x86_64-w64-mingw32-strip -o "$stage/quillmoor.exe" "$out/quillmoor.exe"
# The player's files the Linux build keeps in its Resources/ stay out, as in an install.
mkdir -p "$stage/Resources"
(cd "$linux/Resources" && find . -type f ! -name 'Scores.txt*' ! -name 'settings.ini*' ! -name '*.lock' \
   ! -name '*.tmp' ! -name '*.tmp-*' ! -name '*.qmreplay' ! -path './replays/*' -exec cp --parents -t "$stage/Resources" {} +)
# fontconfig is not there: the two faces the game draws with lie beside the executable.
fonts=/usr/share/fonts/truetype/dejavu
cp "$fonts/DejaVuSans.ttf" "$fonts/DejaVuSans-Bold.ttf" "$stage/"

# Every DLL the executable needs, and the ones they need, from the libraries' prefix and the
# compiler's runtime; the system's own DLLs are Windows'.
search=("$prefix/bin" /usr/x86_64-w64-mingw32/lib /usr/lib/gcc/x86_64-w64-mingw32/12-posix)
needs() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
queue=("$stage/quillmoor.exe")
while ((${#queue[@]})); do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  for dll in $(needs "$file"); do
    [ -f "$stage/$dll" ] && continue
    for dir in "${search[@]}"; do
      if [ -f "$dir/$dll" ]; then
        x86_64-w64-mingw32-strip -o "$stage/$dll" "$dir/$dll"
        queue+=("$stage/$dll")
        break
      fi
    done
  done
done

# Licences: each library's Debian copyright file, the fonts', and the compiler runtime's.
src="${ZK_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmoor-deps}/src"
for p in libsdl2 libsdl2-mixer libogg libvorbis libpng1.6 freetype glew; do
  cp "$(find "$src/$p" -mindepth 3 -maxdepth 3 -path '*/debian/copyright' | head -n 1)" "$stage/licences/$p.txt"
done
cp /usr/share/doc/libz-mingw-w64/copyright "$stage/licences/zlib.txt"
cp /usr/share/doc/fonts-dejavu-core/copyright "$stage/licences/fonts-dejavu.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/licences/mingw-w64-runtime.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/gcc-runtime.txt"
sed "s/@VERSION@/$version/" "$top/scripts/windows-readme.txt" | sed 's/$/\r/' >"$stage/README.txt"

(cd "$out" && python3 -B - "$name" <<'EOF'
import os, shutil, sys, zipfile
name = sys.argv[1]
with zipfile.ZipFile(name + ".zip.tmp", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for folder, dirs, files in os.walk(name):
        dirs.sort()
        for f in sorted(files):
            z.write(os.path.join(folder, f))
os.replace(name + ".zip.tmp", name + ".zip")
# The tests under Wine run what a player unzips.
shutil.rmtree("unzipped", ignore_errors=True)
with zipfile.ZipFile(name + ".zip") as z:
    z.extractall("unzipped")
EOF
)
end=$(date +%s)
echo "build-windows: $out/$name.zip ($(stat -c %s "$out/$name.zip") bytes; unpacked $(du -sb "$stage" | cut -f1) bytes)"
echo "build-windows: libraries $((deps_done - start)) s, game and zip $((end - deps_done)) s"

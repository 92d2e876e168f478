#!/usr/bin/env bash
# build-mingw.sh -- builds the game's libraries for 64-bit Windows from Debian 12's own source packages
# (unpacked by debian-source.sh) with Debian's mingw-w64, once, into the deps cache. zlib is Debian's
# libz-mingw-w64-dev. Only what the game uses is built: no tools, tests, samples or unused codecs.
# Usage: build-mingw.sh   prints the prefix the libraries are installed in (include/, lib/, bin/*.dll).
# The prefix is keyed by this recipe, the toolchain file and the source versions, so a changed recipe
# builds afresh and an unchanged one returns at once; prefixes unused for 30 days are removed.
# ZK_JOBS caps the parallel jobs (default: nproc).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/../.." && pwd)
cache=${ZK_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmoor-deps}
toolchain="$top/cmake/mingw-w64-x86_64.cmake"
jobs=${ZK_JOBS:-$(nproc)}
packages=(libogg libvorbis libpng1.6 freetype glew libsdl2 libsdl2-mixer)

mapfile -t trees < <("$here/debian-source.sh" "${packages[@]}")
declare -A tree
for i in "${!packages[@]}"; do tree[${packages[$i]}]=${trees[$i]}; done

key=$( { cat "${BASH_SOURCE[0]}" "$toolchain"; printf '%s\n' "${trees[@]##*/}";
         x86_64-w64-mingw32-gcc-posix --version | head -n 1; } | sha256sum | cut -c1-16)
root="$cache/mingw-w64-x86_64"
prefix="$root/$key"
mkdir -p "$root"
# One build at a time on a machine (CI beside a developer, two checkouts with other recipes): the
# others wait, then find their prefix made or make their own.
exec 9>"$root/.lock"
flock 9
if [ -f "$prefix/.done" ]; then
  touch "$prefix/.done"  # in use: kept by the pruning below
  echo "$prefix"
  exit 0
fi

# Half-made prefixes of runs that were stopped, and recipes nobody has used for a month.
find "$root" -mindepth 1 -maxdepth 1 -type d -name '*.work' -exec rm -rf {} +
for old in "$root"/*/; do
  old=${old%/}
  [ "$old" = "$prefix" ] && continue
  if [ ! -f "$old/.done" ] || [ -n "$(find "$old/.done" -mtime +30)" ]; then rm -rf "$old"; fi
done
rm -rf "$prefix"
work="$prefix.work"
rm -rf "$work"
mkdir -p "$prefix" "$work"
log="$work/log"
start=$(date +%s)

step() {  # step NAME SOURCE-FOLDER CMAKE-OPTION...
  local name=$1 srcdir=$2
  shift 2
  local t0
  t0=$(date +%s)
  echo "build-mingw: $name" >&2
  if ! { cmake -S "$srcdir" -B "$work/$name" -G Ninja -Wno-dev \
           -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZK_MINGW_PREFIX="$prefix" \
           -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
           -DBUILD_SHARED_LIBS=ON "$@" &&
         cmake --build "$work/$name" -j "$jobs" &&
         cmake --install "$work/$name"; } >"$log.$name" 2>&1; then
    tail -n 40 "$log.$name" >&2
    echo "build-mingw: $name failed (whole log: $log.$name)" >&2
    exit 1
  fi
  echo "build-mingw: $name took $(($(date +%s) - t0)) s" >&2
}

# Ogg and Vorbis as static libraries inside SDL2_mixer's DLL (libvorbis' .def file does not link as
# mingw's DLL); nothing else uses them.
step ogg "${tree[libogg]}" -DINSTALL_DOCS=OFF -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON
step vorbis "${tree[libvorbis]}" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON
step png "${tree[libpng1.6]}" -DPNG_STATIC=OFF -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
step freetype "${tree[freetype]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
step glew "${tree[glew]}/build/cmake" -DBUILD_UTILS=OFF -DGLEW_OSMESA=OFF
# SDL: the window, OpenGL, events, audio, timers, threads and game controllers (with their rumble);
# no renderer, haptic devices or sensors.
step sdl2 "${tree[libsdl2]}" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_TESTS=OFF \
  -DSDL_RENDER=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
  -DSDL_VULKAN=OFF -DSDL_OPENGLES=OFF -DSDL_RENDER_D3D=OFF -DSDL_CCACHE=OFF
# The mixer: Ogg Vorbis through libvorbisfile, linked (not loaded by name), and WAVE; nothing else.
step sdl2_mixer "${tree[libsdl2-mixer]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF \
  -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
  -DCMAKE_C_STANDARD_LIBRARIES="$prefix/lib/libvorbis.a $prefix/lib/libogg.a -lkernel32 -luser32 -lwinmm"

# zlib as Debian packs it for mingw-w64, beside the rest, so one folder holds every DLL.
cp /usr/x86_64-w64-mingw32/lib/zlib1.dll "$prefix/bin/"
rm -rf "$work"
touch "$prefix/.done"
echo "build-mingw: the libraries took $(($(date +%s) - start)) s with $jobs jobs" >&2
echo "$prefix"

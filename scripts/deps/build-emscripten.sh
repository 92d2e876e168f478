#!/usr/bin/env bash
# build-emscripten.sh -- builds the game's libraries for the web (zlib, libpng, libogg, libvorbis,
# FreeType, SDL2, SDL2_mixer with Ogg Vorbis) with Debian's emscripten from Debian's own sources,
# once: the result is kept in the deps cache under a key of this recipe, the compiler's version and
# the sources' versions, so a change of any builds afresh and an unchanged one returns at once.
# emscripten's own ports are never used (they download).
# Usage: build-emscripten.sh   prints the prefix (include/, lib/) the libraries were installed into.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache=${ZK_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmoor-deps}
jobs=${ZK_JOBS:-$(nproc)}
# Debian's emcc runs its JavaScript tools on node and needs Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

mapfile -t srcs < <("$here/debian-source.sh" zlib libpng1.6 libogg libvorbis freetype libsdl2 libsdl2-mixer)
# The sources' folders carry their versions.
key=$( (cat "${BASH_SOURCE[0]}"; emcc --version | head -n 1; printf '%s\n' "${srcs[@]##*/}") | sha256sum | cut -c1-16)
prefix="$cache/emscripten/$key"
if [ -f "$prefix/.done" ]; then echo "$prefix"; exit 0; fi
work="$prefix.work"
rm -rf "$prefix" "$work"
mkdir -p "$prefix" "$work"
start=$SECONDS

# No -pthread: the page runs on one thread, as browsers without cross-origin isolation require.
flags="-O2"
# Each library builds from a copy: the unpacked sources are shared with the other builds, and some
# configure steps write into their tree.
build() { # build NAME SOURCE [CMAKE ARGS...]
  local name=$1 from=$2 src=$work/src-$1; shift 2
  local t=$SECONDS
  cp -a "$from" "$src"
  emcmake cmake -S "$src" -B "$work/$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$work/$name.log" 2>&1 ||
    { tail -n 30 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/$name" >>"$work/$name.log" 2>&1 ||
    { tail -n 30 "$work/$name.log" >&2; exit 1; }
  echo "build-emscripten: $name in $((SECONDS - t)) s" >&2
}

# A library of a few plain sources is compiled directly: the CMake recipes of zlib and libogg probe
# type sizes by running what they build, and zlib's wants a Windows file Debian's tree leaves out.
objects() { # objects LIBRARY SOURCE-DIR CFLAGS FILE...
  local lib=$1 dir=$2 cf=$3 t=$SECONDS; shift 3
  mkdir -p "$work/$lib" "$prefix/lib" "$prefix/include"
  for f in "$@"; do emcc $flags $cf -c "$dir/$f.c" -o "$work/$lib/$f.o"; done
  emar rcs "$prefix/lib/$lib.a" "$work/$lib"/*.o
  echo "build-emscripten: $lib in $((SECONDS - t)) s" >&2
}

objects libz "${srcs[0]}" -DZ_HAVE_UNISTD_H adler32 compress crc32 deflate gzclose gzlib gzread gzwrite \
  infback inffast inflate inftrees trees uncompr zutil
cp "${srcs[0]}/zlib.h" "${srcs[0]}/zconf.h" "$prefix/include/"
build libpng "${srcs[1]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix"
mkdir -p "$prefix/include/ogg" "$prefix/include/vorbis"
sed -e 's/@INCLUDE_INTTYPES_H@/0/; s/@INCLUDE_STDINT_H@/1/; s/@INCLUDE_SYS_TYPES_H@/0/' \
  -e 's/@SIZE16@/int16_t/; s/@USIZE16@/uint16_t/; s/@SIZE32@/int32_t/; s/@USIZE32@/uint32_t/' \
  -e 's/@SIZE64@/int64_t/; s/@USIZE64@/uint64_t/' "${srcs[2]}/include/ogg/config_types.h.in" \
  >"$prefix/include/ogg/config_types.h"
cp "${srcs[2]}"/include/ogg/{ogg,os_types}.h "$prefix/include/ogg/"
objects libogg "${srcs[2]}/src" "-I$prefix/include" bitwise framing
cp "${srcs[3]}"/include/vorbis/{codec,vorbisfile}.h "$prefix/include/vorbis/"
objects libvorbis "${srcs[3]}/lib" "-I$prefix/include -I${srcs[3]}/lib" mdct smallft block envelope window \
  lsp lpc analysis synthesis psy info floor1 floor0 res0 mapping0 registry codebook sharedbook lookup bitrate
objects libvorbisfile "${srcs[3]}/lib" "-I$prefix/include" vorbisfile
build freetype "${srcs[4]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
build sdl2 "${srcs[5]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_PTHREADS=OFF -DSDL2_DISABLE_SDL2MAIN=ON
build sdl2-mixer "${srcs[6]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -Dvorbisfile_LIBRARY="$prefix/lib/libvorbisfile.a" -Dvorbisfile_INCLUDE_PATH="$prefix/include" \
  -Dvorbisfile_LINK_LIBRARIES="$prefix/lib/libvorbis.a;$prefix/lib/libogg.a"

rm -rf "$work"
touch "$prefix/.done"
# Builds of older recipes are not needed again.
find "$cache/emscripten" -mindepth 1 -maxdepth 1 ! -name "$key" -exec rm -rf {} +
echo "build-emscripten: all in $((SECONDS - start)) s, into $prefix" >&2
echo "$prefix"

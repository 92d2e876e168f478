#!/usr/bin/env bash
# wine-env.sh COMMAND... -- runs COMMAND with the Wine layer's environment: 64-bit Wine in a prefix of
# the build's own (made on first use; tests that start together wait for the first to make it), the
# unzipped game's folder on Wine's DLL path, and no sound card (SDL's dummy driver, as on Linux).
# Exits 77 (ctest: skipped) with one line when wine is not installed.
set -euo pipefail
command -v wine >/dev/null || { echo "wine is not installed: the Windows layer is skipped"; exit 77; }
: "${ZK_WINE_PREFIX:?names the Wine prefix}" "${ZK_WINDOWS_FOLDER:?names the unzipped game}"
[ -f "$ZK_WINDOWS_FOLDER/quillmoor.exe" ] ||
  { echo "no Windows build in $ZK_WINDOWS_FOLDER: scripts/build-windows.sh makes it"; exit 1; }
export WINEPREFIX=$ZK_WINE_PREFIX WINEARCH=win64 WINEDEBUG=-all
# No installers for .NET or the HTML engine, and no ALSA: the tests have no sound card.
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv=d"
export WINEPATH="Z:${ZK_WINDOWS_FOLDER//\//\\}"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.made" ]; then
    rm -rf "$WINEPREFIX"
    t0=$(date +%s)
    env -u DISPLAY wineboot -i >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.made"
    echo "wine-env: made the Wine prefix $WINEPREFIX in $(($(date +%s) - t0)) s"
  fi
) 9>"$WINEPREFIX.lock"
exec "$@"

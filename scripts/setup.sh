#!/usr/bin/env bash
# setup.sh -- installs the missing Debian packages, then configures and builds into build/.
# Quick and harmless when run again: nothing is installed twice, and the build is incremental.
# Usage: setup.sh [TARGET]...; with targets only those are built (play.sh: the game), else everything,
# with the default preset the Windows and web builds too (scripts/build-windows.sh, build-web.sh).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${ZK_PRESET:-default}

mapfile -t wanted < <(grep -v '^#' "$top/scripts/packages.txt" | grep -v '^$')
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cd "$top"
cmake --preset "$preset" --warn-uninitialized -Wno-dev >/dev/null
targets=()
if (($#)); then targets=(--target "$@"); fi
cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
# The whole default build includes the Windows and web builds, whose tests run with the others.
if ((!$#)) && [ "$preset" = default ]; then
  "$top/scripts/build-windows.sh"
  "$top/scripts/build-web.sh"
fi

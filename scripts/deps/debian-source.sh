#!/usr/bin/env bash
# debian-source.sh -- unpacks Debian 12's own source packages of the game's libraries into the deps
# cache, once: later runs find them there and touch nothing. The deb-src entry it needs is added for
# the fetch and removed again, so the machine's package sources are left as they were.
# Usage: debian-source.sh PACKAGE...   prints, a line each, the folder each package unpacked into.
# The cache is $ZK_DEPS_CACHE, by default ~/.cache/quillmoor-deps; sources land in its src/.
set -euo pipefail
cache=${ZK_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmoor-deps}
src="$cache/src"
mkdir -p "$src"

# One unpacked folder per package: src/PACKAGE/ holds the .dsc, the tarballs and the tree.
unpacked() { find "$src/$1" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n 1; }

need=()
for p in "$@"; do
  [ -n "$(unpacked "$p")" ] || need+=("$p")
done

if ((${#need[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  command -v dpkg-source >/dev/null || {
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends dpkg-dev
  }
  list=/etc/apt/sources.list.d/quillmoor-deb-src.sources
  lists=$(mktemp -d)
  trap '$sudo rm -f "$list"; rm -rf "$lists"' EXIT
  # The machine's own Debian entries, as deb-src: the same archive, suites and keys.
  entries=$(grep -l '^Types: *deb$' /etc/apt/sources.list.d/*.sources 2>/dev/null | xargs -r cat |
    awk 'BEGIN{RS=""; ORS="\n\n"} /URIs: *[^ ]*debian/ {print}' | sed 's/^Types: *deb$/Types: deb-src/')
  if [ -z "$entries" ]; then
    entries=$'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\nTypes: deb-src\nURIs: http://deb.debian.org/debian-security\nSuites: bookworm-security\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg'
  fi
  printf '%s\n' "$entries" | $sudo tee "$list" >/dev/null
  # Only this entry is read, into lists of our own, so the machine's package lists stay untouched.
  opts=(-o "Dir::Etc::sourcelist=/dev/null" -o "Dir::Etc::sourceparts=-" -o "Dir::Etc::SourceList=$list"
        -o "Dir::State::Lists=$lists" -o "APT::Get::List-Cleanup=0")
  $sudo apt-get "${opts[@]}" update -q >&2
  for p in "${need[@]}"; do
    rm -rf "${src:?}/$p"
    mkdir -p "$src/$p"
    (cd "$src/$p" && apt-get "${opts[@]}" source -q "$p" >&2)
    [ -n "$(unpacked "$p")" ] || { echo "debian-source: $p did not unpack" >&2; exit 1; }
  done
fi

for p in "$@"; do unpacked "$p"; done

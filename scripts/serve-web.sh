#!/usr/bin/env bash
# serve-web.sh -- serves the web build (build-web/, from scripts/build-web.sh) on this machine only
# and prints the address to open. Usage: serve-web.sh [PORT] (8080 by default).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
port=${1:-8080}
dir="$top/build-web"
[ -f "$dir/quillmoor.js" ] || { echo "serve-web: no web build in $dir; run scripts/build-web.sh first" >&2; exit 1; }
echo "serve-web: open http://localhost:$port/ (Ctrl+C stops it)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir"

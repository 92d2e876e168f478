#!/usr/bin/env bash
# play.sh -- sets everything up and plays Quillmoor.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The game alone (its resources come with it); test.sh builds the tests and benchmarks.
"$top/scripts/setup.sh" quillmoor
# The game finds Resources/ (and the player's Scores.txt) in its working directory.
cd "$top/build"
exec ./quillmoor "$@"

#!/usr/bin/env bash
# sound_report.sh -- what the built sounds measure: length, loudness, peak, and a spectrogram
# of each for looking at (the nearest thing to listening a build can do).
#   tools/sounds/sound_report.sh BUILD_DIR [IMAGE_DIR]
set -euo pipefail
build=${1:?usage: sound_report.sh BUILD_DIR [IMAGE_DIR]}
images=${2:-$build/sound-report}
master=$build/assets/sounds/sound_master
mkdir -p "$images"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
total=0
for f in "$build"/Resources/*.ogg; do
  name=$(basename "$f" .ogg)
  sox "$f" -e floating-point -b 32 "$tmp/decoded.wav"
  printf '%-64s %s\n' "$name" "$("$master" --measure "$tmp/decoded.wav" | sed 's/^[^:]*: //')"
  sox "$f" -n spectrogram -x 1000 -y 300 -t "$name" -o "$images/$name.png"
  total=$((total + $(stat -c %s "$f")))
done
echo "total size: $((total / 1024)) KiB; spectrograms in $images"

#!/bin/bash
# screens_sheet.sh -- one labelled page of the screenshots screens_tour.py saved, for reviewing every screen.
# Usage: tools/images/screens_sheet.sh <shots dir> <out.png or out.jpg>
set -euo pipefail
dir=${1:?shots dir}
out=$(realpath -m "${2:?output png}")
cd "$dir"
order=(menu menu-locked-hover menu-open-hover mode-panel how-to-play credits credits-later
       level1 level1-later pause options controls help confirm
       level2 level3 level3-later level4 level4-later level5 level5-later level6 level6-later)
files=()
for n in "${order[@]}"; do [ -f "$n.png" ] && files+=("$n.png"); done
# Cells keep the shots' own shape (16:9, 16:10, ...), 480 wide.
size=$(identify -format '%w %h' "${files[0]}")
cell_h=$(( 480 * ${size#* } / ${size% *} ))
montage -label '%t' -font DejaVu-Sans -pointsize 14 "${files[@]}" -background '#2b2b2b' -fill '#f0f0f0' \
  -geometry "480x${cell_h}+6+6" -tile 4x -quality 88 "$out"

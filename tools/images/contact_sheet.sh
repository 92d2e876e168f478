#!/bin/bash
# contact_sheet.sh -- one labelled overview of every image in a Resources folder, for reviewing the art set.
# Usage: tools/images/contact_sheet.sh <Resources dir> <out.png>
set -euo pipefail
res=${1:?Resources dir}
out=${2:?output png}
cd "$res"
shopt -s nullglob
files=(*.png)
# Long strips and the credits roll are shrunk to fit a tile; the checkerboard shows transparency.
montage -label '%f' -font DejaVu-Sans -pointsize 11 "${files[@]}" -background '#6b7f6b' \
  -texture pattern:checkerboard -geometry '200x150>+6+6' -tile 10x "$out"

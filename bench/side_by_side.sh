#!/usr/bin/env bash
# side_by_side.sh -- the level-6 draw benchmark against the peer renderer's heavy frame, in one
# sitting: alternating runs on the same cores, with the fill floor measured in every round. Ours is
# measured three ways: the static layer kept (the board as last frame), the layer off (everything
# drawn), and a drag (a tower carried across the board, another tile under the cursor each frame).
#
#   bench/side_by_side.sh PEER_BUILD_DIR [--cores LIST] [--rounds N] [--before BENCH] [--out DIR] [--min-time S]
#
#   PEER_BUILD_DIR  folder holding the peer benchmark's built peerbench
#   --cores         CPUs to pin every run to, taskset syntax (default 0-1); llvmpipe gets as many threads
#   --rounds        rounds of one run each (default 5)
#   --before        another level_draw_bench (an earlier build) to run in the same rounds
#   --ours          the level_draw_bench to measure (default build/bench/level_draw_bench)
#   --out           folder for logs and results.txt (default a fresh folder under /tmp)
#   --min-time      seconds each of our benchmarks runs for in a round (default 2)
#
#   bench/side_by_side.sh --summarise DIR   prints the medians of an earlier sitting's results again
#
# Needs the build folder of this tree (build/) with its benchmarks, Xvfb and jwm.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Medians and the median of per-round ratios (peer / ours: above 1, ours is faster) of a results.txt.
summarise() {
  awk '
    { split($1, kv, "="); r = kv[2]; n = r > n ? r : n
      for (i = 2; i <= NF; ++i) { split($i, f, "="); x[f[1], r] = f[2]; if (f[1] != "peer_ms") names[f[1]] = 1 } }
    function median(a, k,   i, j, t) { for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
                                        return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2 }
    END {
      # median() sorts what it is given, so it gets copies.
      for (r = 1; r <= n; r++) { p[r] = x["peer_ms", r]; pp[r] = p[r] }
      printf "median over %d rounds: peer %.2f ms\n", n, median(pp, n)
      split("ours_kept_ms ours_off_ms ours_drag_ms ours_floor_ms before_kept_ms before_off_ms before_drag_ms", order, " ")
      for (k = 1; k <= 7; ++k) {
        name = order[k]
        if (!(name in names)) continue
        line = ""
        for (r = 1; r <= n; r++) { o[r] = x[name, r]; q[r] = o[r] > 0 ? p[r] / o[r] : 0; line = line sprintf(" %.2f", q[r]) }
        printf "%-15s %.2f ms, peer/it per round %.2f (%s)\n", name, median(o, n), median(q, n), substr(line, 2)
      }
    }' "$1"
}
if [ "${1:-}" = "--summarise" ]; then summarise "$2/results.txt"; exit 0; fi
inner=0
if [ "${1:-}" = "--inner" ]; then inner=1; shift; fi
peer=${1:?usage: bench/side_by_side.sh PEER_BUILD_DIR [--cores LIST] [--rounds N] [--out DIR]}
shift
cores=0-1 rounds=5 out="" before="" mintime=2 bench="$top/build/bench/level_draw_bench"
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --before) before=$2; shift 2 ;;
    --ours) bench=$2; shift 2 ;;
    --min-time) mintime=$2; shift 2 ;;
    *) echo "side_by_side: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x "$peer/peerbench" ] || { echo "side_by_side: no peerbench in $peer" >&2; exit 1; }
[ -x "$bench" ] || { echo "side_by_side: build the benchmarks first (cmake --build build)" >&2; exit 1; }
out=${out:-$(mktemp -d /tmp/side-by-side.XXXXXX)}
mkdir -p "$out"

# Number of CPUs in a taskset list such as 0-1 or 4,6,8-11.
threads=0
IFS=, read -r -a parts <<<"$cores"
for p in "${parts[@]}"; do
  if [[ $p == *-* ]]; then threads=$((threads + ${p#*-} - ${p%-*} + 1)); else threads=$((threads + 1)); fi
done

session() {
  jwm >/dev/null 2>&1 &
  local wm=$!
  sleep 1
  local pin=(taskset -c "$cores" env LP_NUM_THREADS="$threads" SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1)
  for round in $(seq 1 "$rounds"); do
    # Who goes first alternates, so drift over the sitting cancels in the per-round ratio.
    local order=(ours peer)
    [ $((round % 2)) -eq 0 ] && order=(peer ours)
    [ -n "$before" ] && order+=(before)
    for who in "${order[@]}"; do
      if [ "$who" = peer ]; then
        "${pin[@]}" "$peer/peerbench" --renderer sdl --driver opengl --mode fs --warmup 60 --frames 600 \
          >"$out/r$round-peer.log" 2>&1 || true
        sed -n "s/^RESULT .*median_ms=\([0-9.]*\).*/round=$round peer_ms=\1/p" "$out/r$round-peer.log"
      else
        local exe=$bench
        [ "$who" = before ] && exe=$before
        "${pin[@]}" "$exe" --benchmark_filter='BM_Level6BusyFrame/merge:1|BM_Level6BusyFrameLayer|BM_EmptyFrame|BM_FullScreenLayers' \
          --benchmark_min_time="$mintime" --benchmark_format=csv >"$out/r$round-$who.csv" 2>"$out/r$round-$who.log" || true
        # An earlier build without the drag case paid for a drag frame what a changed layer costs.
        awk -F, -v r="$round" -v who="$who" '
          /BM_Level6BusyFrame\/merge:1\// { kept = $3 }
          /BM_Level6BusyFrameLayer\/layer:0\// { off = $3 }
          /BM_Level6BusyFrameLayer\/layer:2\// { if (drag == "") drag = $3 }
          /BM_Level6BusyFrameLayer\/layer:3\// { drag = $3 }
          /BM_EmptyFrame/ { empty = $3 }
          /layers:4\/blend:1\/texture:1\// { four = $3 }
          /layers:4\/blend:1\/texture:0\// { plain4 = $3 }
          END {
            layer = (four - empty) / 4; plain = (plain4 - empty) / 4
            # The heavy frame fills 1.87 screens of blended textured pixels and 0.14 of plain ones.
            printf "round=%s %s_kept_ms=%.3f %s_off_ms=%.3f %s_drag_ms=%.3f %s_floor_ms=%.3f\n", r, who, kept, who, off,
                   who, drag, who, empty + 1.87 * layer + 0.14 * plain
          }' "$out/r$round-$who.csv"
      fi
    done
  done
  kill "$wm" 2>/dev/null || true
}
if [ "$inner" = 1 ]; then
  session
  exit 0
fi
# The session runs inside its own X server, under a window manager as the peer's own runs do.
xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "$0" --inner "$peer" --cores "$cores" --rounds "$rounds" \
  --out "$out" --ours "$bench" --min-time "$mintime" ${before:+--before "$before"} | tee "$out/results.txt"

summarise "$out/results.txt" | tee -a "$out/results.txt"
echo "logs in $out"

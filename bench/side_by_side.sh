#!/usr/bin/env bash
# side_by_side.sh -- the level-6 draw benchmark against the peer renderer's heavy frame, in one
# sitting: alternating runs on the same cores, with the fill floor measured in every round.
#
#   bench/side_by_side.sh PEER_BUILD_DIR [--cores LIST] [--rounds N] [--before BENCH] [--out DIR]
#
#   PEER_BUILD_DIR  folder holding the peer benchmark's built peerbench
#   --cores         CPUs to pin every run to, taskset syntax (default 0-1); llvmpipe gets as many threads
#   --rounds        rounds of one run each (default 5)
#   --before        another level_draw_bench (an earlier build) to run in the same rounds
#   --ours          the level_draw_bench to measure (default build/bench/level_draw_bench)
#   --out           folder for logs and results.txt (default a fresh folder under /tmp)
#
# Needs the build folder of this tree (build/) with its benchmarks, Xvfb and jwm.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
inner=0
if [ "${1:-}" = "--inner" ]; then inner=1; shift; fi
peer=${1:?usage: bench/side_by_side.sh PEER_BUILD_DIR [--cores LIST] [--rounds N] [--out DIR]}
shift
cores=0-1 rounds=5 out="" before="" bench="$top/build/bench/level_draw_bench"
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --before) before=$2; shift 2 ;;
    --ours) bench=$2; shift 2 ;;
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
      elif [ "$who" = before ]; then
        "${pin[@]}" "$before" --benchmark_filter='BM_Level6BusyFrame/merge:1' --benchmark_min_time=2 \
          --benchmark_format=csv >"$out/r$round-before.csv" 2>/dev/null || true
        awk -F, -v r="$round" '/BM_Level6BusyFrame\/merge:1\// { printf "round=%s before_ms=%.3f\n", r, $3 }' \
          "$out/r$round-before.csv"
      else
        "${pin[@]}" "$bench" --benchmark_filter='BM_Level6BusyFrame/merge:1|BM_EmptyFrame|BM_FullScreenLayers' \
          --benchmark_min_time=2 --benchmark_format=csv >"$out/r$round-ours.csv" 2>"$out/r$round-ours.log" || true
        awk -F, -v r="$round" '
          /BM_Level6BusyFrame\/merge:1\// { ours = $3 }
          /BM_EmptyFrame/ { empty = $3 }
          /layers:4\/blend:1\/texture:1\// { four = $3 }
          /layers:4\/blend:1\/texture:0\// { plain4 = $3 }
          END {
            layer = (four - empty) / 4; plain = (plain4 - empty) / 4
            # The heavy frame fills 1.87 screens of blended textured pixels and 0.14 of plain ones.
            printf "round=%s ours_ms=%.3f floor_ms=%.3f\n", r, ours, empty + 1.87 * layer + 0.14 * plain
          }' "$out/r$round-ours.csv"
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
  --out "$out" --ours "$bench" ${before:+--before "$before"} | tee "$out/results.txt"

# Medians and the median of per-round ratios.
awk '
  { split($1, kv, "="); r = kv[2]; split($2, v, "="); x[v[1], r] = v[2]; if ($3 != "") { split($3, f, "="); x[f[1], r] = f[2] } n = r > n ? r : n }
  function median(a, k,   i, j, t) { for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
                                      return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2 }
  END {
    for (r = 1; r <= n; r++) { o[r] = x["ours_ms", r]; p[r] = x["peer_ms", r]; f[r] = x["floor_ms", r]; q[r] = p[r] / o[r]
                               b[r] = x["before_ms", r]; qb[r] = b[r] > 0 ? p[r] / b[r] : 0 }
    printf "median over %d rounds: ours %.2f ms, peer %.2f ms, fill floor %.2f ms, peer/ours per round %.2f\n",
           n, median(o, n), median(p, n), median(f, n), median(q, n)
    if (b[1] > 0) printf "before: %.2f ms, peer/before per round %.2f\n", median(b, n), median(qb, n)
  }' "$out/results.txt" | tee -a "$out/results.txt"
echo "logs in $out"

#!/usr/bin/env bash
# soak.sh -- the long checks, run by hand (about 40 minutes): a 30-minute monkey run on the
# AddressSanitizer/UndefinedBehaviorSanitizer build, 20 SIGKILL cycles against the progress file, and
# three minutes each of libFuzzer on the progress-file loader, on the replay reader, and on replays
# played through the headless rules and checked back.
#   scripts/soak.sh                      builds build-asan/ (preset asan) and build-fuzz/, then runs all
#   SOAK_MINUTES=5 scripts/soak.sh       a shorter monkey
#   SOAK_BUILD=build-x scripts/soak.sh   use an already configured sanitizer build folder instead
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
minutes=${SOAK_MINUTES:-30}
fuzz_seconds=${SOAK_FUZZ_SECONDS:-180}
kills=${SOAK_KILLS:-20}
build=${SOAK_BUILD:-}
fuzz_build=${SOAK_FUZZ_BUILD:-$top/build-fuzz}

if [ -z "$build" ]; then
  ZK_PRESET=asan "$top/scripts/setup.sh"
  build=$top/build-asan
else
  build=$(cd "$build" && pwd)
  cmake --build "$build" --target quillmoor zk_xclose resources
fi
# libFuzzer comes with clang, which the normal build does not need.
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q 'ok installed'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends clang libclang-rt-14-dev
fi
cmake -S "$top/tests/fuzz" -B "$fuzz_build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
cmake --build "$fuzz_build"

status=0
export QM_BIN_DIR=$build QM_XCLOSE=$build/tests/zk_xclose PYTHONDONTWRITEBYTECODE=1
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/scripts/lsan.supp:print_suppressions=0}

echo "== monkey, $minutes minutes, sanitizer build $build"
python3 "$top/tests/e2e/test_monkey.py" $((minutes * 60)) "${SOAK_SEED:-$RANDOM}" || status=1

echo "== SIGKILL while levels are left, $kills cycles"
python3 "$top/tests/e2e/test_kill_saves.py" "$kills" "${SOAK_SEED:-$RANDOM}" || status=1

echo "== libFuzzer on the progress-file loader, $fuzz_seconds s"
mkdir -p "$fuzz_build/corpus"
"$fuzz_build/scores_fuzz" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
  "$fuzz_build/corpus" "$top/tests/fuzz/seeds" || status=1

echo "== libFuzzer on the replay reader, $fuzz_seconds s"
mkdir -p "$fuzz_build/replay-corpus"
"$fuzz_build/replay_fuzz" -max_total_time="$fuzz_seconds" -max_len=65536 -print_final_stats=1 \
  "$fuzz_build/replay-corpus" "$top/tests/fuzz/replay_seeds" || status=1

echo "== libFuzzer on replays played through the rules, $fuzz_seconds s"
mkdir -p "$fuzz_build/replay-play-corpus"
# It plays in a built game folder: the sanitizer build's Resources/.
QM_FUZZ_GAME_DIR=$build "$fuzz_build/replay_play_fuzz" -max_total_time="$fuzz_seconds" -max_len=65536 -print_final_stats=1 \
  "$fuzz_build/replay-play-corpus" "$top/tests/fuzz/replay_seeds" || status=1

if [ "$status" -eq 0 ]; then echo "soak: all passed"; else echo "soak: FAILED"; fi
exit "$status"

#!/usr/bin/env bash
# test-env.sh -- the one place the test environment is set: a virtual X server with Mesa's software
# OpenGL, and SDL's dummy audio driver (tests that listen switch to the disk driver themselves).
set -euo pipefail
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export SDL_VIDEODRIVER=x11
export LIBGL_ALWAYS_SOFTWARE=1
# Each software GL context starts a rasteriser thread per core; with ctest running many tests at once
# that is hundreds of threads fighting for the cores. Four each keep the machine responsive.
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
# The player's own settings and saves are never read or written by a test.
export XDG_CONFIG_HOME=/tmp/quillmoor-test-$(id -u)/config
export XDG_DATA_HOME=/tmp/quillmoor-test-$(id -u)/data
# Sanitizer builds: report only leaks of our own code.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp:print_suppressions=0}
# -noreset: by default the server resets when its last client leaves, and a test connecting during
# that reset fails to open the display.
export ZK_TEST_SCREEN=${ZK_TEST_SCREEN:-1280x720x24}
exec xvfb-run -a -s "-screen 0 ${ZK_TEST_SCREEN} -nolisten tcp -noreset" "$@"

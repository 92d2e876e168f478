#!/usr/bin/env bash
# test.sh -- sets everything up and runs every test: unit, GL and end-to-end.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$top/scripts/setup.sh"
exec "$top/scripts/test-env.sh" ctest --test-dir "$top/build" --output-on-failure --no-tests=error \
  --timeout 600 -j "$(nproc)" "$@"

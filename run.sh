#!/usr/bin/env bash
# Set up, build and run Wenzo's main job.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

scripts/install-deps.sh
build=${WENZO_BUILD_DIR:-build/release}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DWENZO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

board=${1:-examples/boards/opening.txt}
echo "Best shot for $board:"
exec "$build/src/cli/wenzo-cli" solve "$board"

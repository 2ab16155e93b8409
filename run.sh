#!/usr/bin/env bash
# Set up, build and run Wenzo.
#   ./run.sh                 with a desktop: start Wenzo; without one: the demo (scripts/demo.sh)
#   ./run.sh --practice      also open the practice game in the default browser
#   ./run.sh --seconds N     length of the demo without a desktop (default 60)
#   ./run.sh BOARD.txt       best shot for a board description (wenzo-cli solve)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

practice=false
demo_args=()
board=""
while (($#)); do
  case "$1" in
    --practice) practice=true; shift ;;
    --seconds) [[ $# -ge 2 ]] || { echo "run.sh: --seconds needs a number" >&2; exit 2; }
               demo_args+=(--seconds "$2"); shift 2 ;;
    -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
    -*) echo "run.sh: unknown option: $1" >&2; exit 2 ;;
    *) board=$1; shift ;;
  esac
done

scripts/install-deps.sh
build=${WENZO_BUILD_DIR:-build/release}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DWENZO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

wenzo="$build/src/app/wenzo"
practice_server="$build/practice/web/wenzo-practice"

solve() {
  local file=${1:-examples/boards/opening.txt}
  echo "Best shot for $file:"
  exec "$build/src/cli/wenzo-cli" solve "$file"
}

if [[ -n "$board" ]]; then
  solve "$board"
fi

if [[ -z "${DISPLAY:-}" ]]; then
  if [[ -x "$practice_server" && -f "$build/practice/web/practice-site/vexlo.wasm" ]]; then
    exec scripts/demo.sh --build "$build" "${demo_args[@]}"
  fi
  echo "No display, and the practice game is not built (clang-14 missing?): showing a solved board instead."
  solve
fi

server_pid=""
if $practice; then
  if [[ -x "$practice_server" ]]; then
    "$practice_server" --open &
    server_pid=$!
    trap '[[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null; wait 2>/dev/null || true' EXIT
  else
    echo "run.sh: wenzo-practice is not built; no practice game." >&2
  fi
fi

if [[ -x "$wenzo" ]]; then
  "$wenzo"
elif [[ -n "$server_pid" ]]; then
  echo "Wenzo is not built yet ($wenzo); the practice game is served until you press Ctrl+C."
  wait "$server_pid" || true
else
  solve
fi

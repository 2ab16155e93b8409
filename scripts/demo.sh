#!/usr/bin/env bash
# The demo for a machine without a desktop: a private X server with a window manager, the practice
# game in Chromium, and Wenzo playing it by itself for a while. Prints what happened and where the
# screenshots are; stops every program it started.
#   scripts/demo.sh [--seconds N] [--build DIR]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=60
build=${WENZO_BUILD_DIR:-build/release}
while (($#)); do
  case "$1" in
    --seconds) [[ $# -ge 2 && "$2" =~ ^[0-9]+$ ]] || { echo "demo: --seconds needs a number" >&2; exit 2; }
               seconds=$2; shift 2 ;;
    --build) [[ $# -ge 2 ]] || { echo "demo: --build needs a folder" >&2; exit 2; }
             build=$2; shift 2 ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    *) echo "demo: unknown argument: $1" >&2; exit 2 ;;
  esac
done

practice="$build/practice/web/wenzo-practice"
wenzo="$build/src/app/wenzo"
for program in Xvfb openbox xdotool xprop import; do
  command -v "$program" >/dev/null || { echo "demo: $program is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
chromium=$(command -v chromium || command -v chromium-browser || true)
[[ -n "$chromium" ]] || { echo "demo: Chromium is missing (package chromium)" >&2; exit 1; }
[[ -x "$practice" && -f "$build/practice/web/practice-site/vexlo.wasm" ]] || {
  echo "demo: the practice game is not built in $build (needs clang-14 and WENZO_BUILD_WASM=ON)" >&2; exit 1; }

[[ "$build" == /* ]] || build="$PWD/$build"
out="$build/demo/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$out"
scratch=$(mktemp -d /tmp/wenzo-demo-XXXXXX)
pids=()
groups=()

cleanup() {
  local pid
  for pid in "${groups[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill -TERM "${pids[i]}" 2>/dev/null || true; done
  for pid in "${groups[@]}" "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  for pid in "${groups[@]}"; do kill -KILL -- "-$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# wait_for SECONDS WHAT COMMAND...: polls until the command succeeds.
wait_for() {
  local limit=$1 what=$2
  shift 2
  for _ in $(seq $((limit * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "demo: $what did not happen within $limit s (logs in $out)" >&2
  exit 1
}

echo "Starting a virtual display (Xvfb 1920x1200), openbox and the practice game..."
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$scratch/display" >"$out/xvfb.log" 2>&1 &
pids+=($!)
wait_for 15 "Xvfb start" grep -q . "$scratch/display"
export DISPLAY=":$(head -n1 "$scratch/display")"
mkdir -p "$scratch/home"
HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home" openbox --sm-disable >"$out/openbox.log" 2>&1 &
pids+=($!)
wait_for 15 "openbox start" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

"$practice" --port 0 >"$scratch/practice.out" 2>"$out/wenzo-practice.log" &
pids+=($!)
wait_for 10 "wenzo-practice start" grep -q '^http://' "$scratch/practice.out"
url=$(head -n1 "$scratch/practice.out")

# Its own session, so that the browser's helper processes stop with it.
HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache" \
  setsid "$chromium" --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$scratch/chromium" --window-position=0,0 \
  --window-size=1920,1200 --force-device-scale-factor=1 --test-type --no-default-browser-check \
  --password-store=basic --disable-renderer-backgrounding --disable-backgrounding-occluded-windows \
  --disable-background-timer-throttling "$url" >"$out/chromium.log" 2>&1 &
groups+=($!)
wait_for 40 "the game showing in Chromium" xdotool search --name '^Vexlo · score'
echo "The practice game runs at $url in Chromium on $DISPLAY."
import -window root "$out/01-game.png"

game_title() { xdotool search --name '^Vexlo · ' getwindowname 2>/dev/null | head -n1 | sed 's/ - Chromium$//'; }

stats=""
if [[ -x "$wenzo" ]]; then
  config="$scratch/Zolvane.ini"
  cat >"$config" <<'INI'
[SPEED]
PlaySpeed:=1
[GENERAL]
AlwaysHint:=1
MinimizeToTray:=0
AlwaysOnTop:=1
[AUTO-PLAY]
AlwaysPlayAgain:=1
PlayTime:=6
[SOUND]
PlaySoundOnStart2:=0
SoundFile:=
INI
  stats="$out/wenzo-stats.log"
  args=(--config "$config" --trace-status --stats-log "$stats")
  "$wenzo" "${args[@]}" >"$out/wenzo.log" 2>&1 &
  pids+=($!)
  wait_for 20 "Wenzo's window" xdotool search --name '^Vexlo Wenzo'
  main=$(xdotool search --name '^Vexlo Wenzo' | head -n1)
  # Out of the game's way: the page centres the game, so the left edge of the screen is free.
  xdotool windowmove "$main" 40 300
  sleep 3
  echo "Wenzo is running; pressing its AutoPlay button."
  # The button's centre, (167, 251) on the skin, lies below the window's menu bar (about 25 pixels).
  xdotool mousemove --window "$main" 167 276 click 1
else
  echo "Wenzo is not built ($wenzo); the game runs without it."
fi

shots=4
for ((k = 1; k <= shots; k++)); do
  sleep "$(awk "BEGIN { print $seconds / $shots }")"
  import -window root "$out/$(printf '%02d' $((k + 1)))-after-$((seconds * k / shots))s.png"
  echo "  after $((seconds * k / shots)) s: $(game_title)"
done

echo
echo "What happened in $seconds s:"
title=$(game_title)
echo "  game:   ${title:-no title could be read from the browser}"
if [[ "$title" =~ score\ ([0-9]+).*rounds\ ([0-9]+).*shots\ ([0-9]+) ]]; then
  echo "          rounds ${BASH_REMATCH[2]}, score ${BASH_REMATCH[1]}, shots ${BASH_REMATCH[3]}"
fi
if [[ -n "$stats" && -s "$stats" ]]; then
  IFS=, read -r _ rounds _ _ best tokens < <(tail -n1 "$stats")
  echo "  Wenzo:  counted $rounds rounds, best score $best, tokens $tokens ($stats)"
elif [[ -x "$wenzo" ]]; then
  echo "  Wenzo:  counted no round yet"
fi
status=$(sed -n 's/^wenzo: status: //p' "$out/wenzo.log" 2>/dev/null | tail -n1)
if [[ -n "$status" ]]; then echo "  status: $status"; fi
echo "  screenshots and logs: $out"

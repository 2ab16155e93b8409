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

[[ "$build" == /* ]] || build="$PWD/$build"
out="$build/demo/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$out"
desktop_wenzo_optional=1
source scripts/practice-desktop.sh
trap desktop_cleanup EXIT
trap 'exit 130' INT TERM
desktop_check import

echo "Starting a virtual display (Xvfb 1920x1200), openbox and the practice game..."
desktop_start 1920x1200
practice_start "" 0,0 1920,1200
echo "The practice game runs in Chromium on $DISPLAY."
import -window root "$out/01-game.png"

game_title() { xdotool getwindowname "$browser" 2>/dev/null | sed 's/ - Chromium$//'; }

wenzo_stats=""
if [[ -x "$wenzo" ]]; then
  # Out of the game's way: the page centres the game, so the left edge of the screen is free.
  wenzo_start 40 300
  sleep 3
  echo "Wenzo is running; pressing its AutoPlay button."
  wenzo_press_autoplay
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
if [[ -n "$wenzo_stats" && -s "$wenzo_stats" ]]; then
  IFS=, read -r _ rounds _ _ best tokens < <(tail -n1 "$wenzo_stats")
  echo "  Wenzo:  counted $rounds rounds, best score $best, tokens $tokens ($wenzo_stats)"
elif [[ -x "$wenzo" ]]; then
  echo "  Wenzo:  counted no round yet"
fi
status=$([[ -n "$wenzo_stats" ]] && wenzo_status)
if [[ -n "$status" ]]; then echo "  status: $status"; fi
echo "  screenshots and logs: $out"

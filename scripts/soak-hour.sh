#!/usr/bin/env bash
# An hour of auto-play on a real X server: a private Xvfb with openbox, the practice game in
# Chromium and Wenzo playing it, while the browser is moved (now and then partly off the screen),
# covered by another window, reloaded and zoomed at random moments. Every ten minutes it records
# the game's rounds and shots (from the page's title, summed over reloads), Wenzo's counted rounds,
# the status lines Wenzo showed, its resident set and its CPU time; at the end it prints a table.
# A click that lands on a covering window is a click outside the game and is counted.
#   scripts/soak-hour.sh [--minutes N] [--seed N] [--build DIR]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

minutes=60
seed=1
build=${WENZO_BUILD_DIR:-build/release}
while (($#)); do
  case "$1" in
    --minutes) [[ $# -ge 2 && "$2" =~ ^[0-9]+$ && "$2" -gt 0 ]] || { echo "soak: --minutes needs a number" >&2; exit 2; }
               minutes=$2; shift 2 ;;
    --seed) [[ $# -ge 2 && "$2" =~ ^[0-9]+$ ]] || { echo "soak: --seed needs a number" >&2; exit 2; }
            seed=$2; shift 2 ;;
    --build) [[ $# -ge 2 ]] || { echo "soak: --build needs a folder" >&2; exit 2; }
             build=$2; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) echo "soak: unknown argument: $1" >&2; exit 2 ;;
  esac
done
RANDOM=$seed

[[ "$build" == /* ]] || build="$PWD/$build"
out="$build/soak/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$out"
source scripts/practice-desktop.sh
scratch=$desktop_scratch
cover_pid=""
trap 'if [[ -n "$cover_pid" ]]; then kill "$cover_pid" 2>/dev/null; fi; desktop_cleanup' EXIT
trap 'exit 130' INT TERM
desktop_check xev import

log() { echo "$(date -u +%H:%M:%S) $*" | tee -a "$out/events.log"; }

desktop_start 1920x1200
# The browser's home: right of Wenzo's window, as tall as the screen.
home_x=520
home_y=0
practice_start "seed=$seed" "$home_x,$home_y" 1400,1200
wenzo_start 20 300
sleep 3
wenzo_press_autoplay
log "auto-play pressed on $DISPLAY"
press_autoplay() { wenzo_press_autoplay; }

# ---- sampling --------------------------------------------------------------------------------
clk=$(getconf CLK_TCK)
cpu_ticks() { wenzo_cpu_ticks; }
rss_kib() { wenzo_rss_kib; }
status_now() { wenzo_status; }
stats=$wenzo_stats
title_now() { xdotool getwindowname "$browser" 2>/dev/null || true; }

# Shots and rounds over reloads: a reload starts the page's counters again from 0.
shots_base=0 rounds_base=0 shots_seen=0 rounds_seen=0
last_shot_change=$SECONDS
longest_still_playing=0
still_since=""
represses=0
read_title() {
  local title
  title=$(title_now)
  # Other fields (the last round's score) may stand between the two.
  if [[ "$title" =~ rounds\ ([0-9]+)\ ·(.*\ ·)?\ shots\ ([0-9]+) ]]; then
    local r=${BASH_REMATCH[1]} s=${BASH_REMATCH[3]}
    if ((s < shots_seen)); then
      shots_base=$((shots_base + shots_seen)); rounds_base=$((rounds_base + rounds_seen))
    fi
    if ((s != shots_seen)); then last_shot_change=$SECONDS; fi
    shots_seen=$s rounds_seen=$r
  fi
}

# "Playing..." while the shot count stands still: the longest such stretch.
last_status=""
check_stall() {
  local status
  status=$(status_now)
  # Wenzo's trace has no times: note when each new status was seen.
  if [[ "$status" != "$last_status" ]]; then
    echo "$(date -u +%H:%M:%S) $status" >>"$out/status.log"
    last_status=$status
  fi
  if [[ "$status" == "Playing..." ]]; then
    local still=$((SECONDS - last_shot_change))
    ((still > longest_still_playing)) && longest_still_playing=$still
  fi
  # A user whose auto-play went off (say the game vanished during a reload) presses it again.
  if [[ "$status" == "Monitoring game..." ]]; then
    if [[ -z "$still_since" ]]; then still_since=$SECONDS
    elif ((SECONDS - still_since > 30)); then
      log "auto-play was off for 30 s: pressed again"; press_autoplay; represses=$((represses + 1)); still_since=""
    fi
  else
    still_since=""
  fi
}

cover_clicks() { cat "$scratch"/cover-*.log 2>/dev/null | grep -c '^ButtonPress' || true; }

table="$out/table.md"
printf '| minute | game rounds | game shots | Wenzo rounds | resident set (MiB) | CPU s (total) | CPU share since last row | longest "Playing..." with no shot (s) | clicks on covers | status lines in the period |\n' >"$table"
printf '|---|---|---|---|---|---|---|---|---|---|\n' >>"$table"
last_ticks=$(cpu_ticks)
last_row=$SECONDS
status_lines_seen=0
row() {
  local minute=$1 ticks rss wenzo_rounds statuses lines
  ticks=$(cpu_ticks)
  rss=$(rss_kib)
  wenzo_rounds=0
  [[ -s "$stats" ]] && wenzo_rounds=$(tail -n1 "$stats" | cut -d, -f2)
  lines=$(grep -c '^wenzo: status: ' "$out/wenzo.log" || true)
  statuses=$(sed -n 's/^wenzo: status: //p' "$out/wenzo.log" | sed -n "$((status_lines_seen + 1)),\$p" |
             sort | uniq -c | sort -rn | awk '{ n = $1; $1 = ""; sub(/^ /, ""); printf "%s%s × %d", sep, $0, n; sep = "; " }')
  status_lines_seen=$lines
  printf '| %d | %d | %d | %d | %.1f | %.1f | %.2f %% | %d | %d | %s |\n' "$minute" $((rounds_base + rounds_seen)) \
    $((shots_base + shots_seen)) "$wenzo_rounds" "$(awk "BEGIN { print $rss / 1024 }")" \
    "$(awk "BEGIN { print $ticks / $clk }")" \
    "$(awk "BEGIN { d = $SECONDS - $last_row; print (d > 0 ? 100 * ($ticks - $last_ticks) / $clk / d : 0) }")" \
    "$longest_still_playing" "$(cover_clicks)" "${statuses:-none}" | tee -a "$table"
  last_ticks=$ticks
  last_row=$SECONDS
  longest_still_playing=0
}

# ---- disturbances ----------------------------------------------------------------------------
restore_after=0   # when > 0: the moment the current disturbance is undone
undo=""
covers=0 moves=0 offscreen=0 reloads=0 zooms=0
disturb() {
  local pick=$((RANDOM % 5))
  case $pick in
    0) local x=$((440 + RANDOM % 160)) y=$((RANDOM % 40))
       xdotool windowmove "$browser" "$x" "$y"; moves=$((moves + 1)); log "moved the browser to $x,$y"
       undo="xdotool windowmove $browser $home_x $home_y"; restore_after=$((SECONDS + 60 + RANDOM % 120)) ;;
    1) local y=$((150 + RANDOM % 200))
       xdotool windowmove "$browser" "$home_x" "$y"; offscreen=$((offscreen + 1))
       log "moved the browser down to y=$y, its bottom off the screen"
       undo="xdotool windowmove $browser $home_x $home_y"; restore_after=$((SECONDS + 30 + RANDOM % 60)) ;;
    2) covers=$((covers + 1))
       local w=$((200 + RANDOM % 500)) h=$((150 + RANDOM % 400)) x=$((700 + RANDOM % 600)) y=$((200 + RANDOM % 600))
       xev -geometry "${w}x${h}+${x}+${y}" -event button >"$scratch/cover-$covers.log" 2>&1 &
       cover_pid=$!
       log "covered ${w}x${h}+${x}+${y} of the screen with another window"
       undo="kill $cover_pid; wait $cover_pid 2>/dev/null; cover_pid=''"; restore_after=$((SECONDS + 20 + RANDOM % 60)) ;;
    3) timeout 10 xdotool windowactivate --sync "$browser" key F5 2>/dev/null || true; reloads=$((reloads + 1))
       log "reloaded the page"; undo=""; restore_after=0 ;;
    4) timeout 10 xdotool windowactivate --sync "$browser" key ctrl+plus 2>/dev/null || true; zooms=$((zooms + 1))
       log "zoomed the page in"
       undo="timeout 10 xdotool windowactivate --sync $browser key ctrl+0"; restore_after=$((SECONDS + 20 + RANDOM % 60)) ;;
  esac
}

# From here on a failing probe is recorded, never the end of the run.
set +e
end=$((SECONDS + minutes * 60))
next_row=$((SECONDS + 600))
next_disturbance=$((SECONDS + 60 + RANDOM % 120))
row 0
while ((SECONDS < end)); do
  sleep 2
  # The browser may get a new window id after a reload; follow it by its title.
  kill -0 "$wenzo_pid" 2>/dev/null || { log "Wenzo is gone"; break; }
  found=$(xdotool search --name '^Vexlo · ' 2>/dev/null | head -n1 || true)
  [[ -n "$found" ]] && browser=$found
  read_title
  check_stall
  if ((restore_after > 0 && SECONDS >= restore_after)); then
    eval "$undo" || true
    log "undone"
    restore_after=0
    undo=""
    next_disturbance=$((SECONDS + 60 + RANDOM % 120))
  elif ((restore_after == 0 && SECONDS >= next_disturbance)); then
    disturb
    ((restore_after == 0)) && next_disturbance=$((SECONDS + 60 + RANDOM % 120))
  fi
  if ((SECONDS >= next_row)); then
    row $(((SECONDS - (end - minutes * 60) + 30) / 60))
    import -window root "$out/screen-$(date +%H%M%S).png" 2>/dev/null || true
    next_row=$((SECONDS + 600))
  fi
done
((restore_after > 0)) && { eval "$undo" || true; }
read_title
row "$minutes"

{
  echo
  echo "Disturbances: $moves moves, $offscreen moves partly off the screen, $covers covers, $reloads reloads, $zooms zooms."
  echo "Auto-play pressed again after it had gone off: $represses times."
  echo "Clicks on covering windows (outside the game): $(cover_clicks)."
  echo "Last game title: $(title_now)"
} | tee -a "$table"
echo "soak: table in $table, events in $out/events.log, Wenzo's log in $out/wenzo.log"

# Sourced by the scripts that run Wenzo on a real X server: a private Xvfb with openbox, the
# practice game in Chromium, and Wenzo with a settings file of its own. Every program started here
# is stopped by its id when the script exits. Needs: $build (a build folder) and $out (a folder for
# logs), set before desktop_start.

desktop_pids=()
desktop_groups=()
desktop_scratch=$(mktemp -d /tmp/wenzo-desktop-XXXXXX)

desktop_cleanup() {
  local pid i
  for pid in "${desktop_groups[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
  for ((i = ${#desktop_pids[@]} - 1; i >= 0; i--)); do kill -TERM "${desktop_pids[i]}" 2>/dev/null || true; done
  for pid in "${desktop_groups[@]}" "${desktop_pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  for pid in "${desktop_groups[@]}"; do kill -KILL -- "-$pid" 2>/dev/null || true; done
  rm -rf "$desktop_scratch"
}

# wait_for SECONDS WHAT COMMAND...: polls until the command succeeds; gives up with a message.
wait_for() {
  local limit=$1 what=$2
  shift 2
  for _ in $(seq $((limit * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "$(basename "$0"): $what did not happen within $limit s (logs in $out)" >&2
  exit 1
}

desktop_check() {
  local program
  for program in Xvfb openbox xdotool xprop "$@"; do
    command -v "$program" >/dev/null || { echo "$(basename "$0"): $program is missing" >&2; exit 1; }
  done
  chromium=$(command -v chromium || command -v chromium-browser || true)
  [[ -n "$chromium" ]] || { echo "$(basename "$0"): Chromium is missing (package chromium)" >&2; exit 1; }
  wenzo="$build/src/app/wenzo"
  practice="$build/practice/web/wenzo-practice"
  # The demo runs the game alone when Wenzo is not built.
  [[ -x "$wenzo" || -n "${desktop_wenzo_optional:-}" ]] || {
    echo "$(basename "$0"): wenzo is not built in $build" >&2; exit 1; }
  [[ -x "$practice" && -f "$build/practice/web/practice-site/vexlo.wasm" ]] || {
    echo "$(basename "$0"): the practice game is not built in $build (clang-14, WENZO_BUILD_WASM=ON)" >&2; exit 1; }
}

# desktop_start WIDTHxHEIGHT: the X server and the window manager; exports DISPLAY.
desktop_start() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$desktop_scratch/display" >"$out/xvfb.log" 2>&1 &
  desktop_pids+=($!)
  wait_for 15 "Xvfb start" grep -q . "$desktop_scratch/display"
  export DISPLAY=":$(head -n1 "$desktop_scratch/display")"
  mkdir -p "$desktop_scratch/home"
  HOME="$desktop_scratch/home" XDG_CONFIG_HOME="$desktop_scratch/home" openbox --sm-disable >"$out/openbox.log" 2>&1 &
  desktop_pids+=($!)
  wait_for 15 "openbox start" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}

# practice_start QUERY X,Y W,H: the game's server and Chromium showing it; sets $browser.
practice_start() {
  "$practice" --port 0 >"$desktop_scratch/practice.out" 2>"$out/wenzo-practice.log" &
  desktop_pids+=($!)
  wait_for 10 "wenzo-practice start" grep -q '^http://' "$desktop_scratch/practice.out"
  local url
  url="$(head -n1 "$desktop_scratch/practice.out")${1:+?$1}"
  # Its own session, so that the browser's helper processes stop with it.
  HOME="$desktop_scratch/home" XDG_CONFIG_HOME="$desktop_scratch/home/.config" \
    XDG_CACHE_HOME="$desktop_scratch/home/.cache" \
    setsid "$chromium" --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$desktop_scratch/chromium" --window-position="$2" \
    --window-size="$3" --force-device-scale-factor=1 --test-type --no-default-browser-check \
    --password-store=basic --disable-renderer-backgrounding --disable-backgrounding-occluded-windows \
    --disable-background-timer-throttling "$url" >"$out/chromium.log" 2>&1 &
  desktop_groups+=($!)
  wait_for 40 "the game showing in Chromium" xdotool search --name '^Vexlo · score'
  browser=$(xdotool search --name '^Vexlo · score' | head -n1)
}

# wenzo_start X Y [ARGUMENTS...]: Wenzo in auto-play-ready settings, its window at X,Y; sets
# $wenzo_pid, $wenzo_window, $wenzo_log and $wenzo_stats.
wenzo_start() {
  local x=$1 y=$2
  shift 2
  local config="$desktop_scratch/Zolvane.ini"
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
  wenzo_log="$out/wenzo.log"
  wenzo_stats="$out/wenzo-stats.log"
  "$wenzo" --config "$config" --trace-status --stats-log "$wenzo_stats" "$@" >"$wenzo_log" 2>&1 &
  wenzo_pid=$!
  desktop_pids+=($wenzo_pid)
  wait_for 20 "Wenzo's window" xdotool search --name '^Vexlo Wenzo'
  wenzo_window=$(xdotool search --name '^Vexlo Wenzo' | head -n1)
  xdotool windowmove "$wenzo_window" "$x" "$y"
}

# The AutoPlay button's centre, (167, 251) on the skin, lies below the window's menu bar.
wenzo_press_autoplay() { xdotool mousemove --window "$wenzo_window" 167 276 click 1; }
wenzo_status() { sed -n 's/^wenzo: status: //p' "$wenzo_log" | tail -n1; }
# CPU time (user + system, all threads, in clock ticks) and resident set (KiB) of Wenzo.
wenzo_cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$wenzo_pid/stat"; }
# The same in nanoseconds, from the scheduler's count of each thread's time on a CPU (threads that
# ended are not counted).
wenzo_cpu_ns() { cat /proc/"$wenzo_pid"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%d\n", t }'; }
wenzo_rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$wenzo_pid/status"; }

#!/usr/bin/env bash
# Wenzo's share of one core on a real X server: a private 1920 x 1200 Xvfb with openbox, the
# practice game in Chromium filling it, and the real wenzo program, first monitoring (Always hint
# on), then auto-playing. Its CPU time (user + system, all threads) is read from /proc before and
# after each measuring period. Not part of ./test.sh.
#   tests/bench/cpu-share.sh [--build DIR] [--seconds N] [--news none|short|long|many]
# --news: what the news strip shows: nothing (the default), one short line, one line of 60 KB, or
# 1300 records (needs python3 to serve them).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

seconds=60
news=none
build=${WENZO_BUILD_DIR:-build/release}
while (($#)); do
  case "$1" in
    --seconds) [[ $# -ge 2 && "$2" =~ ^[0-9]+$ && "$2" -gt 0 ]] || { echo "cpu-share: --seconds needs a number" >&2; exit 2; }
               seconds=$2; shift 2 ;;
    --news) [[ $# -ge 2 && "$2" =~ ^(none|short|long|many)$ ]] || { echo "cpu-share: --news none|short|long|many" >&2; exit 2; }
            news=$2; shift 2 ;;
    --build) [[ $# -ge 2 ]] || { echo "cpu-share: --build needs a folder" >&2; exit 2; }
             build=$2; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) echo "cpu-share: unknown argument: $1" >&2; exit 2 ;;
  esac
done

[[ "$build" == /* ]] || build="$PWD/$build"
out="$build/cpu-share/$(date +%Y%m%d-%H%M%S)-$news"
mkdir -p "$out"
source scripts/practice-desktop.sh
server_pid=""
trap '[[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null; desktop_cleanup' EXIT
trap 'exit 130' INT TERM
desktop_check

# The news file, served on a local port (a closed port when there is none).
ticker_url="http://127.0.0.1:9/tickertext/ticker.txt"
if [[ "$news" != none ]]; then
  command -v python3 >/dev/null || { echo "cpu-share: --news $news needs python3" >&2; exit 1; }
  mkdir -p "$desktop_scratch/site/tickertext"
  python3 - "$news" >"$desktop_scratch/site/tickertext/ticker.txt" <<'PY'
import sys
kind = sys.argv[1]
def record(message):
    sys.stdout.write("1/1/2020 9:00 AM\r\n12/31/2999 11:00 PM\r\n100000\r\nALL\r\n" + message + "\r\n")
if kind == "short":
    record("Practice news: Wenzo plays Vexlo in the browser")
elif kind == "long":
    line = "Practice news"
    while len(line) < 60000:
        line += " and more news from the portal"
    record(line)
else:
    for i in range(1300):
        record("News item %d from the portal" % i)
PY
  python3 -m http.server 0 --bind 127.0.0.1 --directory "$desktop_scratch/site" >"$desktop_scratch/http.log" 2>&1 &
  server_pid=$!
  wait_for 10 "the news server start" grep -q 'port' "$desktop_scratch/http.log"
  port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$desktop_scratch/http.log" | head -n1)
  ticker_url="http://127.0.0.1:$port/tickertext/ticker.txt"
fi

desktop_start 1920x1200
practice_start "" 0,0 1920,1200
wenzo_start 40 300 --ticker-url "$ticker_url"
wait_for 30 "Wenzo monitoring the game" sh -c "grep -q 'status: Monitoring game' '$wenzo_log'"

clk=$(getconf CLK_TCK)
# measure WHAT: CPU share over $seconds s after 10 s to settle.
measure() {
  sleep 10
  local t0 c0 n0 t1 c1 n1
  t0=$(date +%s.%N)
  c0=$(wenzo_cpu_ticks)
  n0=$(wenzo_cpu_ns)
  sleep "$seconds"
  c1=$(wenzo_cpu_ticks)
  n1=$(wenzo_cpu_ns)
  t1=$(date +%s.%N)
  # The clock ticks are what top shows; the scheduler's nanoseconds resolve a share of 0.2 %.
  awk -v what="$1" -v c="$((c1 - c0))" -v n="$((n1 - n0))" -v hz="$clk" -v t0="$t0" -v t1="$t1" \
    -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
    cpu = c / hz; wall = t1 - t0
    printf "%-11s %.3f %% of a core (%.2f s CPU in %.1f s); scheduler: %.3f %%; load %s\n", what ":",
      100 * cpu / wall, cpu, wall, 100 * n / 1e9 / wall, load }' |
    tee -a "$out/result.txt"
}

echo "news: $news; Wenzo: $wenzo" | tee "$out/result.txt"
measure monitoring
wenzo_press_autoplay
measure auto-play
title=$(xdotool getwindowname "$browser" 2>/dev/null || true)
echo "game: ${title% - Chromium}; last status: $(wenzo_status)" | tee -a "$out/result.txt"
echo "resident set: $(wenzo_rss_kib) KiB; logs in $out" | tee -a "$out/result.txt"

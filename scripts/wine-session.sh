#!/usr/bin/env bash
# Runs a command (for example ctest in build/win64) inside a fresh Wine session: a new prefix in a
# temporary folder, a private Xvfb for the programs that open windows, and one wineserver kept
# alive for the whole run so that each program starts quickly. Everything is removed afterwards.
#   scripts/wine-session.sh ctest --output-on-failure -j2
set -euo pipefail
wine=${WENZO_WINE:-/usr/lib/wine/wine64}
wineserver=${WENZO_WINESERVER:-$(dirname "$wine")/wineserver}

session=$(mktemp -d "${TMPDIR:-/tmp}/wenzo-wine.XXXXXX")
xvfb_pid=""
cleanup() {
  WINEPREFIX="$session/prefix" "$wineserver" -k 2>/dev/null || true
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$session"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the pipe once it accepts connections.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1920x1080x24 -nolisten tcp -auth /dev/null >"$session/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
read -r -t 30 -u "$fd" display || true
exec {fd}<&-
if [[ -z "$display" ]]; then
  echo "wine-session: Xvfb did not start" >&2
  cat "$session/xvfb.log" >&2
  exit 1
fi

export WINEPREFIX="$session/prefix"
export WINEDEBUG=-all
# No .NET or browser engine: the first start would otherwise offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WENZO_WINE_DISPLAY=":$display"
start=$SECONDS
DISPLAY=$WENZO_WINE_DISPLAY "$wine" wineboot -i >"$session/wineboot.log" 2>&1 || {
  cat "$session/wineboot.log" >&2
  exit 1
}
"$wineserver" -w
"$wineserver" -p
# One program first, alone: the first start in a prefix brings up Wine's own services, and test
# programs started in parallel with that were seen to hang on exit.
DISPLAY=$WENZO_WINE_DISPLAY timeout 60 "$wine" cmd /c exit >/dev/null 2>&1 || true
echo "wine-session: prefix ready in $((SECONDS - start)) s (display :$display)"

"$@"

#!/usr/bin/env bash
# Runs one Windows program under Wine, as ctest does for the Windows build tree. The prefix and the
# display come from scripts/wine-session.sh, which test.sh wraps around the Windows tests.
set -euo pipefail
if [[ -z "${WINEPREFIX:-}" || ! -d "$WINEPREFIX" ]]; then
  echo "wine-run: no Wine prefix; run the tests through scripts/wine-session.sh" >&2
  exit 2
fi
export WINEDEBUG=-all
if [[ -n "${WENZO_WINE_DISPLAY:-}" ]]; then
  export DISPLAY=$WENZO_WINE_DISPLAY
else
  unset DISPLAY
fi
exec "${WENZO_WINE:-/usr/lib/wine/wine64}" "$@"

#!/usr/bin/env bash
# Builds the .deb from a build tree with CPack, unpacks it and checks what a user gets.
#   check-deb.sh BUILD_DIR SOURCE_DIR WASM_BUILT(ON|OFF)
set -euo pipefail
build=$1
source=$2
wasm=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/wenzo-deb.XXXXXX")
practice_pid=
cleanup() {
  [[ -n "$practice_pid" ]] && kill "$practice_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

started=$SECONDS
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  exit 1
}
echo "cpack: $((SECONDS - started)) s"

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/out/wenzo_${version}_amd64.deb"
[[ -f "$deb" ]] || {
  ls "$work/out" >&2
  echo "FAIL: no wenzo_${version}_amd64.deb" >&2
  exit 1
}

# Control fields: the dependencies come from the programs' shared libraries.
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == wenzo ]] || fail "Package is '$(field Package)'"
[[ "$(field Architecture)" == amd64 ]] || fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
for lib in libc6 libstdc++6 libqt6widgets6 libqt6multimedia6 libpng16-16 libcurl4 libx11-6 libxtst6; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
expected=(
  usr/bin/wenzo
  usr/bin/wenzo-cli
  usr/bin/wenzo-practice
  usr/share/applications/wenzo.desktop
  usr/share/doc/wenzo/manual.html
  usr/share/doc/wenzo/copyright
  usr/share/doc/wenzo/changelog.gz
  usr/share/man/man1/wenzo.1.gz
  usr/share/man/man1/wenzo-cli.1.gz
  usr/share/man/man1/wenzo-practice.1.gz
  usr/share/wenzo/Zolvane.wav
  usr/share/wenzo/practice/index.html
  usr/share/wenzo/practice/vexlo.js
)
[[ "$wasm" == ON ]] && expected+=(usr/share/wenzo/practice/vexlo.wasm)
for file in "${expected[@]}"; do
  [[ -f "$root/$file" ]] || fail "missing $file"
done
for program in wenzo wenzo-cli wenzo-practice; do
  [[ -x "$root/usr/bin/$program" ]] || fail "usr/bin/$program is not executable"
done

# One icon per size drawn, each in the folder of its true size.
for size in 16 32 48 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/wenzo.png"
  if [[ ! -f "$icon" ]]; then
    fail "missing icon ${size}x${size}"
    continue
  fi
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ "$width x $height" == "$size x $size" ]] || fail "icon ${size}x${size} is $width x $height"
done

# The menu entry is valid and starts the packaged program with the packaged icon.
desktop="$root/usr/share/applications/wenzo.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused wenzo.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[[ -x "$root/usr/bin/${exec_line%% *}" ]] || fail "Exec=$exec_line is not a packaged program"
[[ "$(sed -n 's/^Icon=//p' "$desktop")" == wenzo ]] || fail "Icon is not wenzo"

# The unpacked programs run.
solved=$("$root/usr/bin/wenzo-cli" solve "$source/examples/boards/opening.txt") || fail "wenzo-cli solve failed"
[[ "$solved" == *"aim point: "* ]] || fail "wenzo-cli solve printed: $solved"
help=$("$root/usr/bin/wenzo" --help) || fail "wenzo --help failed"
[[ "$help" == "Usage: wenzo"* ]] || fail "wenzo --help printed: $help"

# wenzo-practice finds the page's files where the package put them.
"$root/usr/bin/wenzo-practice" --port 0 >"$work/practice.out" 2>"$work/practice.err" &
practice_pid=$!
url=
for _ in $(seq 100); do
  url=$(head -n 1 "$work/practice.out")
  [[ -n "$url" ]] && break
  kill -0 "$practice_pid" 2>/dev/null || break
  sleep 0.2
done
[[ "$url" == http://127.0.0.1:*/ ]] || fail "wenzo-practice printed '$url': $(cat "$work/practice.err")"
kill "$practice_pid" 2>/dev/null || true
wait "$practice_pid" 2>/dev/null || true
practice_pid=

started=$SECONDS
lintian_exit=0
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || lintian_exit=$?
echo "lintian: $((SECONDS - started)) s"
cat "$work/lintian.log"
((lintian_exit == 0)) || fail "lintian reported errors"

((failures == 0)) || exit 1
echo "package checked: $(basename "$deb")"

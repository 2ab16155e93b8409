#!/usr/bin/env bash
# The Windows installer under Wine: built from the Windows tree, installed silently per user and per
# machine into a folder of the test's own, its files, shortcuts and Add/Remove Programs entry in
# place, its programs starting, settings going to the per-user folder, and the silent uninstall
# taking the program away and leaving the user's settings file as it was.
#   installer-test.sh SOURCE_DIR BUILD_DIR SETTINGS_PLACE_EXE   (inside scripts/wine-session.sh)
set -euo pipefail
source_dir=$1
build=$2
probe=$3
run="$source_dir/scripts/wine-run.sh"
# No menu entries or file associations on the host's own desktop.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-};winemenubuilder.exe=d"

work="$build/tests/win32/installer-test"
frozen=()
running=()
cleanup() {
  local pid
  for pid in "${running[@]}"; do kill "$pid" 2>/dev/null || true; done
  local path
  for path in "${frozen[@]}"; do chattr -i "$path" 2>/dev/null || chmod u+w "$path" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
rm -rf "$work"
mkdir -p "$work"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
check_file() { [[ -f "$1" ]] || fail "missing: $1"; }
check_gone() { [[ ! -e "$1" ]] || fail "still there: $1"; }

# Polls a command for up to $1 seconds.
eventually() {
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.5
  done
}

winpath_u() { "$run" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
reg_value() { "$run" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v v="$2" '$1 == v { $1 = ""; $2 = ""; sub(/^  /, ""); print }'; }

setup=$("$source_dir/scripts/package-windows.sh" --no-build "$build" | tail -n 1)
[[ -f "$setup" ]] || { echo "FAIL: no installer was built" >&2; exit 1; }
echo "installer: $setup ($(stat -c %s "$setup") bytes)"

appdata_win=$("$run" cmd /c 'echo %APPDATA%' | tr -d '\r')
appdata=$(winpath_u "$appdata_win")
[[ -d "$appdata" ]] || { echo "FAIL: no per-user folder ($appdata_win)" >&2; exit 1; }
settings_dir="$appdata/Wenzo"
settings="$settings_dir/Zolvane.ini"

# mode  start-menu-folder  registry root
for mode in CurrentUser AllUsers; do
  echo "--- $mode"
  target="$work/$mode/Wenzo"
  target_win="Z:${target//\//\\}"
  if [[ $mode == CurrentUser ]]; then
    root=HKCU
    menu=$(winpath_u "$appdata_win\\Microsoft\\Windows\\Start Menu\\Programs")
  else
    root=HKLM
    menu=$(winpath_u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')
  fi
  key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Wenzo"

  start=$SECONDS
  timeout 120 "$run" "$setup" /S "/$mode" "/D=$target_win" || fail "$mode: the installer failed"
  echo "installed in $((SECONDS - start)) s"

  for f in bin/wenzo-cli.exe bin/vexlo-practice.exe share/wenzo/Zolvane.wav share/doc/wenzo/manual.html Uninstall.exe; do
    check_file "$target/$f"
  done
  cmp -s "$target/share/wenzo/Zolvane.wav" "$source_dir/resources/sounds/Zolvane.wav" || fail "the sound differs"
  for link in "Vexlo Practice" "Wenzo Manual" "Uninstall Wenzo"; do
    check_file "$menu/Wenzo/$link.lnk"
  done
  with_wenzo=0
  if [[ -f "$target/bin/wenzo.exe" ]]; then
    with_wenzo=1
    check_file "$menu/Wenzo/Wenzo.lnk"
  fi
  [[ "$(reg_value "$key" DisplayName)" == "Wenzo" ]] || fail "$mode: no Add/Remove Programs entry under $key"
  quiet=$(reg_value "$key" QuietUninstallString)
  [[ "$quiet" == *"Uninstall.exe\" /$mode /S" ]] || fail "$mode: quiet uninstall command is '$quiet'"

  # The installed programs run: the command-line tool answers, the practice game opens its window.
  "$run" "$target/bin/wenzo-cli.exe" --help 2>/dev/null | grep -q "Usage: wenzo-cli" || fail "wenzo-cli.exe does not run"
  programs=(vexlo-practice.exe)
  ((with_wenzo)) && programs+=(wenzo.exe)
  for exe in "${programs[@]}"; do
    "$run" "$target/bin/$exe" >/dev/null 2>&1 &
    pid=$!
    running+=("$pid")
    name='^Vexlo .* score '
    [[ $exe == wenzo.exe ]] && name='^Vexlo Wenzo'
    eventually 30 env DISPLAY="$WENZO_WINE_DISPLAY" xdotool search --onlyvisible --name "$name" >/dev/null ||
      fail "$exe shows no window"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done

  # Settings: where a program in the installed folder keeps them, with the folder writable and not.
  cp "$probe" "$target/bin/settings-place.exe"
  place=$("$run" "$target/bin/settings-place.exe" | tr -d '\r' | tr '\n' '|')
  [[ "$place" == "$appdata_win\\Wenzo\\Zolvane.ini|per-user|" ]] || fail "$mode: settings go to '$place'"
  # Read-only as the system allows: permission bits stop everyone but root; root needs the
  # immutable flag.
  frozen+=("$target/bin")
  if [[ $EUID == 0 ]]; then chattr +i "$target/bin"; else chmod a-w "$target/bin"; fi
  if touch "$target/bin/.probe" 2>/dev/null; then
    rm -f "$target/bin/.probe"
    fail "cannot make the program folder read-only here"
  else
    place=$("$run" "$target/bin/settings-place.exe" | tr -d '\r' | tr '\n' '|')
    [[ "$place" == "$appdata_win\\Wenzo\\Zolvane.ini|per-user|" ]] ||
      fail "$mode: with a read-only program folder, settings go to '$place'"
  fi
  if [[ $EUID == 0 ]]; then chattr -i "$target/bin"; else chmod u+w "$target/bin"; fi
  frozen=()
  rm -f "$target/bin/settings-place.exe"

  # The user's settings, and one beside the program as a portable copy would keep it: both stay.
  mkdir -p "$settings_dir"
  printf '[SOUND]\r\nSoundFile:=mine.wav\r\n' >"$settings"
  cp "$settings" "$work/settings.expected"
  if [[ $mode == CurrentUser ]]; then
    printf '[GENERAL]\r\n' >"$target/bin/Zolvane.ini"
  fi

  # The uninstaller copies itself away and returns at once: wait for what it does.
  start=$SECONDS
  if [[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]]; then
    read -r -a arguments <<<"${BASH_REMATCH[2]}"
    "$run" "$(winpath_u "${BASH_REMATCH[1]}")" "${arguments[@]}" || fail "$mode: the uninstaller failed"
  else
    fail "$mode: cannot read the quiet uninstall command '$quiet'"
  fi
  eventually 60 test ! -e "$target/Uninstall.exe" || fail "$mode: the uninstaller did not finish"
  eventually 30 test ! -e "$menu/Wenzo" || fail "$mode: the Start-menu folder stays"
  echo "uninstalled in $((SECONDS - start)) s"
  for f in bin/wenzo.exe bin/wenzo-cli.exe bin/vexlo-practice.exe share Uninstall.exe; do
    check_gone "$target/$f"
  done
  [[ -z "$(reg_value "$key" DisplayName)" ]] || fail "$mode: the Add/Remove Programs entry stays"
  cmp -s "$settings" "$work/settings.expected" || fail "$mode: the user's settings file was changed or removed"
  if [[ $mode == CurrentUser ]]; then
    check_file "$target/bin/Zolvane.ini"
  else
    check_gone "$target"
  fi
  rm -rf "$settings_dir"
done

if ((failures)); then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "installer: every check passed"

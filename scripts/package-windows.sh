#!/usr/bin/env bash
# Builds the Windows installer, Wenzo-<version>-setup.exe, with NSIS from the Windows build tree.
#   scripts/package-windows.sh                 configure and build build/win64 as needed, then package
#   scripts/package-windows.sh --no-build DIR  package what the build tree DIR already holds
# The installer is written into the build tree; its path is the last line printed. wenzo.exe goes in
# when the build makes it; wenzo-cli.exe and vexlo-practice.exe always do.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_it=1
if [[ "${1:-}" == "--no-build" ]]; then
  build_it=0
  shift
fi
build=$(realpath -m "${1:-$root/build/win64}")

for tool in makensis cmake; do
  if ! command -v "$tool" >/dev/null; then
    echo "package-windows: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done

if [[ $build_it == 1 ]]; then
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DWENZO_BUILD_TESTS=OFF \
      -DWENZO_BUILD_UI=OFF -DWENZO_BUILD_X11=OFF -DWENZO_BUILD_WAYLAND=OFF -DWENZO_BUILD_WASM=OFF \
      -DWENZO_BUILD_BENCH=OFF "${launcher[@]}"
  fi
  targets=(wenzo-cli vexlo-practice)
  # grep reads to the end (no -q): with pipefail, an early exit would fail cmake with SIGPIPE.
  if cmake --build "$build" --target help | grep -x '\.\.\. wenzo' >/dev/null; then
    targets+=(wenzo)
  fi
  cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
if [[ -z "$version" ]]; then
  echo "package-windows: $build is not a configured build tree" >&2
  exit 1
fi

# Where the build tree puts each program (beside the sources' folders).
declare -A places=([wenzo.exe]=src/winapp [wenzo-cli.exe]=src/cli [vexlo-practice.exe]=practice/win32)

stage="$build/package/stage"
rm -rf "$stage"
mkdir -p "$stage/bin" "$stage/share/wenzo" "$stage/share/doc/wenzo"
defines=()
for exe in wenzo-cli.exe vexlo-practice.exe wenzo.exe; do
  path="$build/${places[$exe]}/$exe"
  if [[ ! -f "$path" ]]; then
    if [[ "$exe" == wenzo.exe ]]; then
      echo "package-windows: no wenzo.exe in $build; the installer carries the tools and the practice game only" >&2
      continue
    fi
    echo "package-windows: $exe is not built in $build" >&2
    exit 1
  fi
  cp "$path" "$stage/bin/"
  [[ "$exe" == wenzo.exe ]] && defines+=(-DHAVE_WENZO)
done
cp "$root/resources/sounds/Zolvane.wav" "$stage/share/wenzo/"
cp "$root/docs/manual.html" "$root/docs/board-format.md" "$stage/share/doc/wenzo/"

out="$build/Wenzo-$version-setup.exe"
makensis -V2 -NOCD -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$out" "${defines[@]}" \
  "$root/packaging/windows/Wenzo.nsi" >&2
echo "$out"

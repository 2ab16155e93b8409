#!/usr/bin/env bash
# Set up, build and run every test. Unit and integration tests run under AddressSanitizer and
# UndefinedBehaviorSanitizer; the X11 and end-to-end tests start their own virtual displays.
# Then the Windows build (MinGW-w64, build/win64) and its tests under Wine, on a display of their own.
#   ./test.sh            everything
#   ./test.sh -L unit    only tests with that CTest label (any ctest arguments pass through)
#   WENZO_WINDOWS=0 ./test.sh    the native build only
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

scripts/install-deps.sh

build=${WENZO_BUILD_DIR:-build/test}
werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON
seconds() { echo "$((SECONDS - $1)) s"; }
start=$SECONDS
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWENZO_SANITIZE=ON -DWENZO_WERROR="$werror"
cmake --build "$build" -j "$(nproc)"
echo "test.sh: native build took $(seconds "$start")"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
# Leaks inside system libraries (D-Bus, fontconfig) are not ours to mend.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
root=$PWD
start=$SECONDS
(cd "$build" && ctest --output-on-failure -j "$(nproc)" "$@")
echo "test.sh: native tests took $(seconds "$start")"

[[ "${WENZO_WINDOWS:-1}" == "0" ]] && exit 0
# The Windows tree: no user interface, X11, Wayland or browser game; optimised, no sanitizers; ccache where
# there is one, as the cross compiler's objects share nothing with the native ones.
win=${WENZO_WIN_BUILD_DIR:-build/win64}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
start=$SECONDS
cmake -S . -B "$win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DWENZO_WERROR="$werror" \
  -DWENZO_BUILD_UI=OFF -DWENZO_BUILD_X11=OFF -DWENZO_BUILD_WAYLAND=OFF -DWENZO_BUILD_WASM=OFF -DWENZO_BUILD_BENCH=OFF \
  -DWENZO_NATIVE_CLI="$(cd "$build" && pwd)/src/cli/wenzo-cli" \
  -DWENZO_NATIVE_FRAMES="$(cd "$build" && pwd)/tools/frames/vexlo-frames" "${launcher[@]}"
cmake --build "$win" -j "$(nproc)"
echo "test.sh: Windows build took $(seconds "$start")"
start=$SECONDS
(cd "$win" && "$root/scripts/wine-session.sh" ctest --output-on-failure -j "$(nproc)" "$@")
echo "test.sh: Windows tests under Wine took $(seconds "$start")"

#!/usr/bin/env bash
# Set up, build and run every test. Unit and integration tests run under AddressSanitizer and
# UndefinedBehaviorSanitizer; the X11 and end-to-end tests start their own virtual displays.
#   ./test.sh            everything
#   ./test.sh -L unit    only tests with that CTest label (any ctest arguments pass through)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

scripts/install-deps.sh

build=${WENZO_BUILD_DIR:-build/test}
werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWENZO_SANITIZE=ON -DWENZO_WERROR="$werror"
cmake --build "$build" -j "$(nproc)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
# Leaks inside system libraries (D-Bus, fontconfig) are not ours to mend.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"

#!/usr/bin/env bash
# Builds the Debian package wenzo_<version>_amd64.deb: a Release build of the programs in its own
# tree (build/package, or WENZO_PACKAGE_DIR), then CPack. Prints the package's path.
#   scripts/package-deb.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-deps.sh
build=${WENZO_PACKAGE_DIR:-build/package}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DWENZO_BUILD_TESTS=OFF -DWENZO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$build/wenzo_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || { echo "package-deb: CPack made no $deb" >&2; exit 1; }
echo "$deb"

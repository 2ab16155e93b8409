#!/usr/bin/env bash
# Fuzzes wenzo-cli's PNG reader with libFuzzer (clang-14, AddressSanitizer, UBSan) for a while.
#   scripts/fuzz-png.sh [SECONDS]     default 60; work files in build/fuzz-png
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-60}
out=build/fuzz-png
mkdir -p "$out/corpus" "$out/seeds"

# Seeds: the program's own icons and a few small files of other colour types, interlaced or not.
# Each gets a leading byte: 1 asks the fuzz entry to mend the chunk checksums.
for icon in resources/icons/*.png; do
  { printf '\001'; cat "$icon"; } >"$out/seeds/$(basename "$icon")"
done
if command -v convert >/dev/null; then
  for spec in "gray:-depth 8" "gray16:-depth 16 -colorspace Gray" "palette:-colors 7 -type Palette" \
              "interlaced:-interlace PNG" "rgb16:-depth 16"; do
    name=${spec%%:*}
    # shellcheck disable=SC2086
    convert -size 9x5 gradient:red-blue ${spec#*:} "$out/$name.png"
    { printf '\001'; cat "$out/$name.png"; } >"$out/seeds/$name.png"
  done
fi

clang++-14 -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -Isrc $(pkg-config --cflags libpng) \
  tests/cli/PngFuzzer.cpp src/cli/PngFile.cpp src/platform/Bitmap.cpp \
  $(pkg-config --libs libpng) -lz -o "$out/png-fuzzer"
"$out/png-fuzzer" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -artifact_prefix="$out/" \
  "$out/corpus" "$out/seeds"

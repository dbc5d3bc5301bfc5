#!/usr/bin/env bash
# Builds the screenshot programs into build-dev and redraws every picture in docs/screenshots (or
# the folder given), offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-docs/screenshots}"
programs=(screenshot_pages screenshot_lang screenshot_live screenshot_calib bench_pages)
cmake --preset dev >/dev/null
cmake --build --preset dev --target "${programs[@]}"
export QT_QPA_PLATFORM=offscreen
for p in screenshot_pages screenshot_lang screenshot_live screenshot_calib; do
  "build-dev/$p" "$dir"
done
build-dev/bench_pages --screenshots "$dir"

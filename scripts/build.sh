#!/usr/bin/env bash
# Configures and builds into build/ as RelWithDebInfo: -O2 with debug symbols, NDEBUG defined.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)"

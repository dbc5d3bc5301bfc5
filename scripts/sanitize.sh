#!/usr/bin/env bash
# Builds the headless tests with AddressSanitizer and UndefinedBehaviorSanitizer into build-san/
# and runs them, spread over the processors; the first fault fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset san >/dev/null
cmake --build --preset san --parallel "$(nproc)"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LC_ALL=C.UTF-8
shards="$(nproc)"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
failed=0
for exe in unit_tests peer_tests; do
  pids=()
  for ((i = 0; i < shards; i++)); do
    GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$i" \
      "build-san/$exe" --gtest_brief=1 >"$logs/$exe.$i" 2>&1 &
    pids+=($!)
  done
  for ((i = 0; i < shards; i++)); do
    if ! wait "${pids[$i]}"; then
      failed=1
      echo "== $exe shard $i failed:"
      cat "$logs/$exe.$i"
    fi
  done
done
if ((failed)); then
  echo "sanitizer run failed"
  exit 1
fi
echo "sanitizer run passed"

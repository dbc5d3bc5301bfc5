#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program against a simulated unit: vkd-sim on
# COM 1 of a private port map (GRANIXCFG_PORTS), then build/granixcfg on that port. The unit is
# stopped when the program ends. Arguments go to vkd-sim (for example --sensor-type 5 --pace 9600).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh

ports="$(mktemp -d "${TMPDIR:-/tmp}/granixcfg-ports.XXXXXX")"
export GRANIXCFG_PORTS="$ports"
com="${VKD_SIM_COM:-1}"

build/vkd-sim --com "$com" "$@" &
sim_pid=$!
cleanup() {
  kill "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true
  rm -rf "$ports"
}
trap cleanup EXIT

# The program opens its port at start-up: wait until the unit has linked it.
for _ in $(seq 50); do
  [ -L "$ports/COM$com" ] && break
  kill -0 "$sim_pid" 2>/dev/null || { echo "vkd-sim did not start" >&2; exit 1; }
  sleep 0.1
done
[ -L "$ports/COM$com" ] || { echo "vkd-sim did not link COM$com" >&2; exit 1; }

# The program keeps its settings file in its current folder: give it one of its own.
mkdir -p run
cd run
../build/granixcfg

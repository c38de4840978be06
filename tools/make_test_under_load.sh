#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the whole test suite as CI does, RUNS times in a row, each in a fresh clone of this
# checkout's HEAD, on two cores, while stress-ng keeps a worker busy on every core of the
# machine: the check that no test depends on an idle machine. Stops at the first run that
# fails. Each run's output, every line timed, is kept in OUT/run-N.log; the statuses and
# times are printed and kept in OUT/runs.txt.
#
#   bash tools/make_test_under_load.sh [RUNS [CORES [OUT]]]     (2, 0,1, /tmp/morvane-load)
set -u
runs=${1:-2}
cores=${2:-0,1}
out=${3:-/tmp/morvane-load}
root=$(cd "$(dirname "$0")/.." && pwd)
for tool in stress-ng taskset git; do
  if ! command -v "$tool" >/dev/null; then
    echo "make_test_under_load.sh: $tool is missing (apt-get install stress-ng util-linux git)" >&2
    exit 2
  fi
done
mkdir -p "$out"
commit=$(git -C "$root" rev-parse --short HEAD)
stress-ng --cpu 0 --timeout 0 >/dev/null 2>&1 &
stress=$!
trap 'kill "$stress" 2>/dev/null' EXIT
status=0
for n in $(seq 1 "$runs"); do
  clone="$out/clone-$n"
  rm -rf "$clone"
  git clone -q "$root" "$clone"
  start=$(date +%s)
  (cd "$clone" && taskset -c "$cores" ./.ci/run) 2>&1 | while IFS= read -r line; do
    printf '%s %s\n' "$(date -u +%T)" "$line"
  done >"$out/run-$n.log"
  status=${PIPESTATUS[0]}
  echo "run $n of $runs at $commit on cores $cores, every core loaded: status $status in" \
    "$(($(date +%s) - start)) s" | tee -a "$out/runs.txt"
  [ "$status" -eq 0 ] || break
done
exit "$status"

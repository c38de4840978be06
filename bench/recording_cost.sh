#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# What recording costs in a window: pairs of runs on a display server of their own (Xvfb),
# each about SECONDS of doodling, one without --record and one with it, alternating. Prints
# each pair's --stats rates, their ratio and the recording's size and frames, and the
# median ratio.
#
#   bench/recording_cost.sh BINARY [PAIRS [SECONDS [OPTIONS]]]
# OPTIONS are added to both runs (for example "--speed 3000").
# BINARY, PAIRS, SECONDS and OPTIONS are read by own_display.sh too.
set -eu

binary=$1
pairs=${2:-5}
seconds=${3:-10}
options=${4:-}
command -v identify >/dev/null || { echo "$0: identify is not installed" >&2; exit 1; }
. "$(dirname "$0")/own_display.sh"

# One run in the window: its passes per second, with the options given.
run() {
  # shellcheck disable=SC2086
  doodle_in_window $options "$@"
  rate "$work/window.txt"
}

ratios=""
pair=1
while [ "$pair" -le "$pairs" ]; do
  plain=$(run)
  recorded=$(run --record "$work/run.gif")
  size=$(stat -c %s "$work/run.gif")
  frames=$(identify "$work/run.gif" | wc -l)
  ratio=$(awk -v r="$recorded" -v p="$plain" 'BEGIN { printf "%.3f", r / p }')
  echo "pair $pair: not recording $plain passes/s, recording $recorded passes/s, ratio $ratio;" \
    "the recording $size bytes, $frames frames"
  ratios="$ratios $ratio"
  pair=$((pair + 1))
done
# shellcheck disable=SC2086
print_median "recording/not recording" $ratios

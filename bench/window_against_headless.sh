#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The doodling loop's speed in a window against the headless host, pair after pair: the
# window on a display server of its own (Xvfb), its keys typed by xdotool, about SECONDS
# of doodling; then the headless host for as many passes. Prints each pair's --stats
# rates and ratio, and the median ratio.
#
#   bench/window_against_headless.sh BINARY [PAIRS [SECONDS [OPTIONS]]]
# OPTIONS are added to both runs (for example "--speed 1000000000").
set -eu

binary=$1
pairs=${2:-5}
seconds=${3:-1}
options=${4:-}
. "$(dirname "$0")/own_display.sh"

ratios=""
pair=1
while [ "$pair" -le "$pairs" ]; do
  # shellcheck disable=SC2086
  doodle_in_window $options
  window_rate=$(rate "$work/window.txt")
  n=$(passes "$work/window.txt")
  # shellcheck disable=SC2086
  "$binary" --headless --clock 12:00:00 --keys "space,+$n,space,space" --stats $options \
    2>"$work/headless.txt"
  headless_rate=$(rate "$work/headless.txt")
  ratio=$(awk -v w="$window_rate" -v h="$headless_rate" 'BEGIN { printf "%.3f", w / h }')
  echo "pair $pair: window $window_rate passes/s, headless $headless_rate passes/s ($n passes), ratio $ratio"
  ratios="$ratios $ratio"
  pair=$((pair + 1))
done
# shellcheck disable=SC2086
print_median "window/headless" $ratios

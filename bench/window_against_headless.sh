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
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
# The server picks a free display number and writes it out.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
tries=0
while [ ! -s "$work/display" ] && [ "$tries" -lt 50 ]; do sleep 0.1; tries=$((tries + 1)); done
[ -s "$work/display" ] || { echo "$0: Xvfb did not start" >&2; exit 1; }
display=":$(cat "$work/display")"

rate() { sed -n 's/.*passes\/s: \([0-9]*\).*/\1/p' "$1"; }
passes() { sed -n 's/^passes: \([0-9]*\) .*/\1/p' "$1"; }

ratios=""
pair=1
while [ "$pair" -le "$pairs" ]; do
  # shellcheck disable=SC2086
  DISPLAY=$display SDL_VIDEODRIVER= "$binary" --clock 12:00:00 --stats $options 2>"$work/window.txt" &
  program=$!
  window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '^MORVANE$' |
    head -n 1)
  [ -n "$window" ] || { echo "$0: no window came up; see $work/window.txt" >&2; exit 1; }
  sleep 0.5
  DISPLAY=$display xdotool windowfocus "$window" key space
  sleep "$seconds"
  DISPLAY=$display xdotool key space
  sleep 0.3
  DISPLAY=$display xdotool key space
  wait "$program" || true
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
echo "$ratios" | tr ' ' '\n' | sed '/^$/d' | sort -n |
  awk '{ r[NR] = $1 } END { m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2;
         printf "ratio window/headless: median %.3f, spread %.3f to %.3f\n", m, r[1], r[NR] }'

#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Measures the window host's share of the processor under a display server of its own
# (Xvfb, 1280x1024): the window's thread ("morvane-window", or the busiest thread other than
# the program's in a build that does not name it), the others together, and the program's.
# Usage: window_load.sh PROGRAM idle|full|SPEED [SECONDS]
#   idle: at the title's key wait; full: doodling at full speed; SPEED: with --speed SPEED.
set -eu
program=$1
mode=$2
seconds=${3:-10}
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$fifo" >/dev/null 2>&1 &
server=$!
read -r number <"$fifo"
rm -f "$fifo"
export DISPLAY=":$number"
if [ "$mode" = idle ] || [ "$mode" = full ]; then
  "$program" 2>/dev/null &
else
  "$program" --speed "$mode" 2>/dev/null &
fi
pid=$!
sleep 1.5
window=$(xdotool search --name MORVANE | head -n 1)
xdotool windowfocus "$window"
[ "$mode" = idle ] || xdotool key space
sleep 1
ticks() {
  for task in /proc/"$pid"/task/*; do
    echo "${task##*/} $(cut -d' ' -f14,15 "$task/stat" | awk '{print $1 + $2}')"
  done | sort
}
ticks >"$fifo.0"
sleep "$seconds"
ticks >"$fifo.1"
join "$fifo.0" "$fifo.1" | awk -v pid="$pid" -v s="$seconds" -v hz="$(getconf CLK_TCK)" '
  { d = $3 - $2; if ($1 == pid) main = d; else { sum += d; if (d > max) max = d } ; n++ }
  END { printf "window thread %.1f%% of a core; other threads %.1f%%; program thread %.1f%%; %d threads\n",
        100 * max / (s * hz), 100 * (sum - max) / (s * hz), 100 * main / (s * hz), n }'
rm -f "$fifo.0" "$fifo.1"
kill "$pid"
wait "$pid" || true
kill "$server"
wait "$server" 2>/dev/null || true

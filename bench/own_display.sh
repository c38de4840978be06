# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the window benchmarks: starts a display server of their own (Xvfb, which picks
# a free display number and writes it out), sets `display` to it and `work` to a scratch
# folder, and stops the server and removes the folder on exit. Needs Xvfb and xdotool.
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
tries=0
while [ ! -s "$work/display" ] && [ "$tries" -lt 50 ]; do sleep 0.1; tries=$((tries + 1)); done
[ -s "$work/display" ] || { echo "$0: Xvfb did not start" >&2; exit 1; }
display=":$(cat "$work/display")"

rate() { sed -n 's/.*passes\/s: \([0-9]*\).*/\1/p' "$1"; }
passes() { sed -n 's/^passes: \([0-9]*\) .*/\1/p' "$1"; }

# One run in a window on that display, its --stats written into $work/window.txt: a key at
# the title, SECONDS of doodling, a key to stop it and one to end the run. Its arguments are
# added to the program's.
doodle_in_window() {
  DISPLAY=$display SDL_VIDEODRIVER= "$binary" --clock 12:00:00 --stats "$@" \
    2>"$work/window.txt" &
  program=$!
  window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '^MORVANE' |
    head -n 1)
  [ -n "$window" ] || { echo "$0: no window came up; see $work/window.txt" >&2; exit 1; }
  sleep 0.5
  DISPLAY=$display xdotool windowfocus "$window" key space
  sleep "$seconds"
  DISPLAY=$display xdotool key space
  sleep 0.3
  DISPLAY=$display xdotool key space
  wait "$program" || true
}

# The median and spread of the ratios given, under the label given.
print_median() {
  label=$1
  shift
  echo "$@" | tr ' ' '\n' | sed '/^$/d' | sort -n |
    awk -v label="$label" '{ r[NR] = $1 } END {
      m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2;
      printf "ratio %s: median %.3f, spread %.3f to %.3f\n", label, m, r[1], r[NR] }'
}

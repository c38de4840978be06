#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The bytes a second that the terminal host writes while the doodling runs at full speed,
# in a tmux pane of COLUMNSxROWS (160x60 by default), counted with tmux's pipe-pane over
# SECONDS seconds (10) from one second into the doodling. Extra environment for the program
# (COLORTERM=truecolor, SSH_CONNECTION=...) goes in MORVANE_ENV.
#   bench/terminal_bytes.sh build/morvane
set -eu
program=${1:-build/morvane}
columns=${COLUMNS_WIDE:-160}
rows=${ROWS_HIGH:-60}
seconds=${SECONDS_COUNTED:-10}
socket="morvane-bytes-$$"
out=$(mktemp)
stats=$(mktemp)
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -f "$out" "$stats"' EXIT
tmux -L "$socket" -f /dev/null new-session -d -s t -x "$columns" -y "$rows" \
  "env -u DISPLAY -u WAYLAND_DISPLAY TERM=tmux-256color ${MORVANE_ENV:-} '$program' --terminal --stats 2> '$stats'; sleep 5"
sleep 1
tmux -L "$socket" send-keys -t t Space
sleep 1
tmux -L "$socket" pipe-pane -t t "cat > '$out'"
sleep "$seconds"
tmux -L "$socket" pipe-pane -t t
bytes=$(wc -c < "$out")
tmux -L "$socket" send-keys -t t Space
sleep 0.5
tmux -L "$socket" send-keys -t t Space
sleep 0.5
echo "${columns}x${rows}: $bytes bytes in $seconds s, $((bytes / seconds)) bytes/s"
cat "$stats"

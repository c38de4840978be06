#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs clang-tidy, with the checks of .clang-tidy, on the project's own sources (src, tests,
# tools, bench) as the build folder compiles them (its compile_commands.json), JOBS files at
# a time. Prints the findings only, and fails when there is any.
#
#   sh tools/tidy.sh BUILD JOBS
set -eu
build=$1
jobs=$2
root=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy.sh: no $build/compile_commands.json: configure the build first" >&2
  exit 2
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy -quiet -p "$build" -j "$jobs" "^$root/(src|tests|tools|bench)/" >"$log" 2>&1 ||
  status=$?
# Each file's command line and its count of the warnings the checks leave out are not
# findings.
escape=$(printf '\033')
sed "s/$escape\[[0-9;]*m//g" "$log" |
  grep -v -e '^clang-tidy' -e '^[0-9]* warnings generated\.$' -e '^[0-9]* warnings and [0-9]* errors\? generated\.$' ||
  true
files=$(grep -c '^clang-tidy' "$log" || true)
if [ "$status" -ne 0 ]; then
  echo "clang-tidy: findings in the files above ($files files checked)" >&2
  exit 1
fi
echo "clang-tidy: $files files, no findings"

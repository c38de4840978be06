# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the installation's checks: the project's folders, the version of its newest
# changelog entry, a scratch folder removed on exit, and the checks' tally, told with
# pass and fail and reported by finish.
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/tests/install
make=${MAKE:-make}
version=$(sed -n '1s/^morvane (\([^)]*\)).*/\1/p' "$root/data/changelog")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

# expect_empty WHAT FILE: passes when the tool's output in FILE is empty.
expect_empty() {
  if [ -s "$2" ]; then
    fail "$1:"
    cat "$2" >&2
  else
    pass "$1"
  fi
}

# finish NAME: exits with a failure when any check failed.
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$1: $failures check(s) failed" >&2
    exit 1
  fi
}

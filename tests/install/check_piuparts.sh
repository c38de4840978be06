#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# check_piuparts.sh PACKAGE_BUILD
#
# Installs the packages that check_package.sh built (morvane and morvane-dbgsym) into a
# minimal Debian system of the release this machine runs, removes and purges them, and
# checks with piuparts that nothing is left behind and nothing else was touched. The
# system is made once by debootstrap from the apt source this machine already has, and kept
# as a tarball in PACKAGE_BUILD/piuparts/ (remade when it is a week old); each run then
# fetches only the packages' dependencies. Where piuparts cannot run (not root, no right to
# mount, or the source out of reach), the check says so in one line and is skipped.
set -euo pipefail

package_build=${1:?usage: check_piuparts.sh PACKAGE_BUILD}
. "$(dirname "$0")/check_common.sh"

skip() {
  echo "skipped: piuparts: $*"
  exit 0
}

arch=$(dpkg --print-architecture)
deb=$root/$package_build/morvane_${version}_$arch.deb
dbgsym=$root/$package_build/morvane-dbgsym_${version}_$arch.ddeb
for made in "$deb" "$dbgsym"; do
  [ -f "$made" ] || { echo "FAIL: no $made: run check_package.sh first" >&2; exit 1; }
done

[ "$(id -u)" = 0 ] || skip "it needs root to make a chroot"
command -v piuparts >/dev/null || skip "piuparts is not installed (tools/install-deps.sh --test)"
mkdir "$work/mount"
unshare --mount mount -t tmpfs tmpfs "$work/mount" 2>/dev/null ||
  skip "this system lets nothing be mounted, which a chroot needs"
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || skip "/etc/os-release names no release"
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 2>/dev/null |
  awk -v release="$codename" '$2 == release { print $1; exit }')
[ -n "$mirror" ] || skip "apt has no source for $codename"
wget -q -T 15 -t 1 -O /dev/null "${mirror%/}/dists/$codename/Release" ||
  skip "debootstrap cannot reach ${mirror%/} (the apt source of $codename)"

cache=$root/$package_build/piuparts
base=$cache/$codename.tar.gz
mkdir -p "$cache"
rm -f "$cache/piuparts.log"
[ -n "$(find "$base" -mtime -7 2>/dev/null)" ] || rm -f "$base"
args=(--distribution="$codename" --mirror="${mirror%/} main" --log-file="$cache/piuparts.log")
if [ -f "$base" ]; then
  args+=(--basetgz="$base")
else
  echo "piuparts: making the $codename system with debootstrap (about a minute, once a week)"
  args+=(--save="$base.part")
fi
status=0
piuparts "${args[@]}" "$deb" "$dbgsym" >"$work/piuparts.out" 2>&1 || status=$?
# The system is saved before the packages are tried, whatever becomes of them.
if [ -f "$base.part" ]; then mv "$base.part" "$base"; fi
if [ "$status" = 0 ]; then
  pass "piuparts: installed, removed and purged in a clean $codename system ($(grep -c '  Get:[0-9]* http' "$cache/piuparts.log") packages fetched)"
else
  fail "piuparts (its log: $cache/piuparts.log):"
  tail -30 "$work/piuparts.out" >&2
fi

finish check_piuparts

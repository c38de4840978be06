#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# check_package.sh PACKAGE_BUILD
#
# Builds the Debian package with `make package` and checks it: its contents against
# package_contents.txt, its Depends (the packages of the libraries the program needs, each
# with a version), its extended description, its changelog and copyright, a stripped
# program, and lintian with no error and no warning.
set -euo pipefail

package_build=${1:?usage: check_package.sh PACKAGE_BUILD}
. "$(dirname "$0")/check_common.sh"

if ! "$make" -C "$root" --no-print-directory package PACKAGE_BUILD="$package_build" \
     JOBS="${JOBS:-2}" >"$work/package.log" 2>&1; then
  cat "$work/package.log" >&2
  echo "FAIL: make package" >&2
  exit 1
fi
deb=$root/$package_build/morvane_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: make package made no $deb" >&2; exit 1; }

expected=$(sed '/^#/d' "$here/package_contents.txt" | sort)
actual=$(dpkg-deb -c "$deb" | awk '{print $1, $2, $6}' | sort)
if [ "$expected" = "$actual" ]; then
  pass "package contents"
else
  fail "the package's contents differ from package_contents.txt (- expected, + packaged):"
  diff <(echo "$expected") <(echo "$actual") >&2 || true
fi

if [ "$(dpkg-deb -f "$deb" Description | wc -l)" -ge 5 ]; then
  pass "extended description"
else
  fail "the description has no extended part: $(dpkg-deb -f "$deb" Description)"
fi

suggests=$(dpkg-deb -f "$deb" Suggests)
if [ "$suggests" = xscreensaver ] && ! dpkg-deb -f "$deb" Depends | grep -q xscreensaver; then
  pass "Suggests: xscreensaver, without depending on it"
else
  fail "Suggests is \"$suggests\" (xscreensaver expected), Depends \"$(dpkg-deb -f "$deb" Depends)\""
fi

dpkg-deb -x "$deb" "$work/root"
hack=$work/root/usr/libexec/xscreensaver/morvane
if [ "$(readlink "$hack")" = ../../games/morvane ] && [ -x "$hack" ]; then
  pass "the display hack is a link to the program"
else
  fail "the display hack $hack is not a link to ../../games/morvane: $(ls -l "$hack" 2>&1)"
fi
doc=$work/root/usr/share/doc/morvane
if zcat "$doc/changelog.gz" >"$work/changelog" &&
   [ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ]; then
  pass "changelog.gz"
else
  fail "changelog.gz is not a changelog of version $version"
fi
if head -1 "$doc/copyright" |
   grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
   grep -q '^License: GPL-2+$' "$doc/copyright"; then
  pass "copyright"
else
  fail "copyright is not a machine-readable copyright file with the GPL-2+ licence"
fi

# Depends: the packages of the libraries the program needs, as this system's package
# database tells them, each with the least version its symbols need.
program=$work/root/usr/games/morvane
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
owners=$(for library in $needed; do
  path=$(ldd "$program" | awk -v library="$library" '$1 == library { print $3 }')
  dpkg -S "$path" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null || echo "nothing-owns-$library:"
done | cut -d: -f1 | sort -u | paste -sd " ")
depends=$(dpkg-deb -f "$deb" Depends)
names=$(echo "$depends" | tr ',' '\n' | sed 's/(.*//; s/ //g' | sort | paste -sd " ")
if [ -n "$names" ] && [ "$names" = "$owners" ] &&
   [ "$(echo "$depends" | tr ',' '\n' | grep -vc '(>= ')" = 0 ]; then
  pass "Depends: $depends"
else
  fail "Depends is \"$depends\", the libraries' packages are \"$owners\""
fi
if file "$program" | grep -q ', stripped'; then
  pass "stripped program"
else
  fail "the program is not stripped: $(file -b "$program")"
fi

if lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 &&
   ! grep -q '^[EW]:' "$work/lintian.log"; then
  pass "lintian"
else
  fail "lintian:"
  cat "$work/lintian.log" >&2
fi

finish check_package

#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# check_package.sh PACKAGE_BUILD
#
# Builds the Debian package with `make package` and checks it: its contents against
# package_contents.txt, its Depends (the packages of the libraries the program needs, each
# with a version), its extended description, its changelog and copyright, a stripped
# program whose debug symbols are in the -dbgsym package, the same bytes when the packages
# are made again, and lintian silent at --pedantic.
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
dbgsym=$root/$package_build/morvane-dbgsym_${version}_$(dpkg --print-architecture).ddeb
for made in "$deb" "$dbgsym"; do
  [ -f "$made" ] || { echo "FAIL: make package made no $made" >&2; exit 1; }
done

# Made again, later, from the same build: the same bytes.
mkdir "$work/first"
cp "$deb" "$dbgsym" "$work/first/"
sleep 1
touch "$root/$package_build/morvane" "$root/$package_build"/data/*
if ! "$make" -C "$root" --no-print-directory package PACKAGE_BUILD="$package_build" \
     JOBS="${JOBS:-2}" >"$work/package-again.log" 2>&1; then
  cat "$work/package-again.log" >&2
  fail "make package, a second time"
elif cmp -s "$deb" "$work/first/${deb##*/}" && cmp -s "$dbgsym" "$work/first/${dbgsym##*/}"; then
  pass "the packages made again are the same, byte for byte"
else
  fail "the packages made again differ from the first ones (kept in $package_build/first-*)"
  cp "$work/first/${deb##*/}" "$root/$package_build/first-${deb##*/}"
  cp "$work/first/${dbgsym##*/}" "$root/$package_build/first-${dbgsym##*/}"
fi
# The package's build configured no tests, so that it needs no test framework.
if [ -e "$root/$package_build/tests" ]; then
  fail "the package's build configured the tests"
else
  pass "the package's build has no tests"
fi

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

# The debug symbols: the -dbgsym package of this version holds them under the program's
# build id, which the program names in its debug link.
build_id=$(readelf -n "$program" | sed -n 's/^ *Build ID: //p')
debug_file=usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
dpkg-deb -x "$dbgsym" "$work/dbgsym"
if [ -n "$build_id" ] && [ "$(dpkg-deb -f "$dbgsym" Depends)" = "morvane (= $version)" ] &&
   [ "$(dpkg-deb -f "$dbgsym" Build-Ids)" = "$build_id" ] &&
   readelf -S "$work/dbgsym/$debug_file" 2>/dev/null | grep -q ' \.debug_info ' &&
   [ "$(readelf -p .gnu_debuglink "$program" | sed -n 's/^ *\[ *0\] *//p')" = "${build_id:2}.debug" ]; then
  pass "the debug symbols are in morvane-dbgsym, by the program's build id $build_id"
else
  fail "morvane-dbgsym does not hold the debug symbols of the program (build id '$build_id'):"
  dpkg-deb -I "$dbgsym" >&2
  dpkg-deb -c "$dbgsym" >&2
fi

# Silent at --pedantic, information and experimental tags included; the two packages
# together, as a build makes them.
lintian --pedantic --display-info --display-experimental --tag-display-limit 0 \
  "$deb" "$dbgsym" >"$work/lintian.log" 2>&1 || echo "(exit status $?)" >>"$work/lintian.log"
grep -v '^running with root privileges is not recommended!$' "$work/lintian.log" >"$work/lintian-tags.log" || true
expect_empty "lintian --pedantic" "$work/lintian-tags.log"

finish check_package

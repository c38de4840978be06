#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# check_install.sh BUILD
#
# Installs with `make install` into temporary folders (DESTDIR), once with PREFIX=/usr and
# once with the default prefix, and checks what was installed: the file list against
# installed_files.txt, the installed program (--version and a headless run), the manual
# page (mandoc, man, every option of --help), the display hack and its settings file, the
# desktop entry, the AppStream metadata
# (alone and with the tree around it), the icons' sizes and the bash completion.
set -euo pipefail

build=${1:?usage: check_install.sh BUILD}
id=io.github.morvane.morvane
. "$(dirname "$0")/check_common.sh"

# install_into DEST [PREFIX]
install_into() {
  local args=(install BUILD="$build" JOBS="${JOBS:-2}" DESTDIR="$1")
  [ $# -gt 1 ] && args+=(PREFIX="$2")
  if ! "$make" -C "$root" --no-print-directory "${args[@]}" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: make ${args[*]}" >&2
    exit 1
  fi
}

# check_file_list DEST PREFIX: every file under DEST, against the table under PREFIX.
check_file_list() {
  local expected actual
  expected=$(sed -e '/^#/d' -e '/^$/d' -e "s|^|${2#/}/|" "$here/installed_files.txt" | sort)
  actual=$(cd "$1" && find . ! -type d -printf '%P\n' | sort)
  if [ "$expected" = "$actual" ]; then
    pass "file list under $2"
  else
    fail "the files installed under $2 differ from installed_files.txt (- expected, + installed):"
    diff <(echo "$expected") <(echo "$actual") >&2 || true
  fi
}

usr=$work/usr-dest
install_into "$usr" /usr
check_file_list "$usr" /usr
local_dest=$work/local-dest
install_into "$local_dest"
check_file_list "$local_dest" /usr/local
prefix=$local_dest/usr/local
program=$prefix/bin/morvane
if "$make" -C "$root" --no-print-directory install BUILD="$build" PREFIX=relative/prefix \
     DESTDIR="$work/refused" >"$work/refused.log" 2>&1 ||
   ! grep -q "^make install: PREFIX must be an absolute path, not 'relative/prefix'$" \
     "$work/refused.log" || [ -e "$work/refused" ]; then
  fail "make install with a relative PREFIX was not refused with one line before installing:"
  cat "$work/refused.log" >&2
else
  pass "a relative PREFIX is refused"
fi

# The installed program, with nothing of the build around it: another folder, a bare
# environment.
mkdir "$work/run"
if [ "$(cd "$work/run" && env -i PATH=/usr/bin:/bin "$program" --version)" = "morvane $version" ]; then
  pass "--version"
else
  fail "--version of the installed program is not \"morvane $version\""
fi
run_args=(--headless --clock 07:30:00 --keys space,+5000,space,space --snapshot shots)
if (cd "$work/run" && env -i PATH=/usr/bin:/bin "$program" "${run_args[@]}") &&
   (cd "$work" && "$root/$build/morvane" "${run_args[@]}") &&
   cmp -s "$work/run/shots/exit.png" "$work/shots/exit.png"; then
  pass "headless run of the installed program"
else
  fail "the installed program's headless run failed or drew another picture than the build's"
fi
if strings "$program" | grep -qF -e "$root" -e "$(cd "$root/$build" && pwd)"; then
  fail "the installed program names the source or build folder"
fi

# The display hack, where xscreensaver looks for hacks, is the program; its settings file is
# well-formed XML (its options are checked against the program's in the unit tests).
if [ "$(env -i PATH=/usr/bin:/bin "$prefix/libexec/xscreensaver/morvane" --version)" = "morvane $version" ]; then
  pass "the display hack"
else
  fail "the display hack $prefix/libexec/xscreensaver/morvane does not run the program"
fi
if xmllint --noout "$prefix/share/xscreensaver/config/morvane.xml" >"$work/xmllint.log" 2>&1; then
  pass "xmllint of the settings file"
else
  fail "the settings file is not well-formed XML:"
  cat "$work/xmllint.log" >&2
fi

# The manual page: clean for mandoc and man, and its OPTIONS are those of --help.
man_page=$prefix/share/man/man6/morvane.6.gz
zcat "$man_page" >"$work/morvane.6"
mandoc -T lint "$work/morvane.6" >"$work/mandoc.log" 2>&1 || true
expect_empty "mandoc -T lint" "$work/mandoc.log"
MANWIDTH=200 man --warnings -E UTF-8 -l "$man_page" 2>"$work/man.log" >"$work/man.txt" || true
expect_empty "man --warnings" "$work/man.log"
# The names at the start of an option's line ("-h, --help  show ..."), one a line, sorted.
option_names() {
  awk '{ for (i = 1; i <= NF && substr($i, 1, 1) == "-"; ++i) { sub(/,$/, "", $i); print $i } }' |
    sort
}
help_options=$("$program" --help | grep '^  -' | option_names)
man_options=$(sed -n '/^OPTIONS/,/^[A-Z]/p' "$work/man.txt" | grep '^       -' | option_names)
if [ -n "$help_options" ] && [ "$help_options" = "$man_options" ]; then
  pass "the manual's options are those of --help"
else
  fail "the manual's options differ from those of --help (- help, + manual):"
  diff <(echo "$help_options") <(echo "$man_options") >&2 || true
fi

# The desktop entry and the metadata.
desktop-file-validate "$prefix/share/applications/$id.desktop" >"$work/desktop.log" 2>&1 ||
  echo "(exit status $?)" >>"$work/desktop.log"
expect_empty "desktop-file-validate" "$work/desktop.log"
for check in "validate --pedantic $prefix/share/metainfo/$id.metainfo.xml" "validate-tree --pedantic $usr/usr"; do
  # shellcheck disable=SC2086 # the words of the check
  if appstreamcli $check --no-net >"$work/appstream.log" 2>&1 && ! grep -q '^[EWIP]:' "$work/appstream.log"; then
    pass "appstreamcli ${check%% *}"
  else
    fail "appstreamcli $check:"
    cat "$work/appstream.log" >&2
  fi
done

# The metadata's releases are the changelog's entries, as dpkg reads them: every version,
# newest first, with the day of its signature.
releases=$(sed -n 's/^ *<release version="\([^"]*\)" date="\([^"]*\)">$/\1 \2/p' \
  "$prefix/share/metainfo/$id.metainfo.xml")
entries=$(dpkg-parsechangelog -l "$root/data/changelog" --all --format rfc822 |
  awk '/^Version: / { version = $2 }
       /^Date: / { month = index("JanFebMarAprMayJunJulAugSepOctNovDec", $4)
                   printf "%s %s-%02d-%02d\n", version, $5, (month + 2) / 3, $3 }')
if [ -n "$entries" ] && [ "$releases" = "$entries" ]; then
  pass "the metadata's releases are the changelog's: $(echo "$releases" | paste -sd ',')"
else
  fail "the metadata's releases differ from the changelog's entries (- changelog, + metadata):"
  diff <(echo "$entries") <(echo "$releases") >&2 || true
fi

# Each icon is as large as its folder says, with a transparent ground; the scalable one is
# an SVG picture.
for icon in "$prefix"/share/icons/hicolor/*/apps/$id.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  if ! file "$icon" | grep -q "PNG image data, ${size/x/ x }, 8-bit/color RGBA, "; then
    fail "$icon is not a ${size} RGBA PNG: $(file -b "$icon")"
  fi
done
svg=$prefix/share/icons/hicolor/scalable/apps/$id.svg
file "$svg" | grep -q "SVG Scalable Vector Graphics image" || fail "$svg is not an SVG: $(file -b "$svg")"

# The completion, as bash would ask for it when the cursor is at the end of the line: the
# line split into words at blanks and around '=' (as bash's word breaks do); the answers
# sorted on one line.
completion=$prefix/share/bash-completion/completions/morvane
complete_line() {
  bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    compopt() { :; }  # only a completion that bash itself started can set options
    COMP_LINE=$2
    COMP_POINT=${#COMP_LINE}
    read -r -a COMP_WORDS <<<"${COMP_LINE//=/ = }"
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _morvane morvane "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd " "' _ "$completion" "$1"
}
mkdir -p "$work/pick/shots" && touch "$work/pick/shotlist" "$work/pick/shot.gif"
all_options=$(echo "$help_options" | paste -sd " ")
while IFS='|' read -r line expected; do
  expected=${expected//@WORK@/$work}
  expected=${expected//@OPTIONS@/$all_options}
  actual=$(complete_line "${line//@WORK@/$work}")
  if [ "$actual" = "$expected" ]; then
    pass "completion of \"$line\""
  else
    fail "completion of \"$line\" gives \"$actual\", not \"$expected\""
  fi
done <<'CASES'
morvane |@OPTIONS@
morvane --he|--headless --help
morvane --keys sp|space
morvane --keys f1|f1 f10 f11 f12
morvane --keys space,+5,ctrl+br|space,+5,ctrl+break
morvane --keys=alt+f1|alt+f1 alt+f10 alt+f11 alt+f12
morvane --keys ctrl+1|
morvane --keys space,+10|
morvane --clock |
morvane --terminal-symbols |ascii blocks
morvane --terminal-symbols=a|ascii
morvane --snapshot @WORK@/pick/sho|@WORK@/pick/shots
morvane --record @WORK@/pick/sho|@WORK@/pick/shot.gif @WORK@/pick/shots
morvane --record=@WORK@/pick/shot.|@WORK@/pick/shot.gif
CASES

finish check_install

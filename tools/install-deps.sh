#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages that building and testing need, when any is missing:
# building alone by default, testing with --test, the Debian package with --package, the
# page with --web.
# As root it uses apt-get directly, otherwise sudo; where neither is possible it prints
# the exact apt-get line and stops.
set -eu

packages="cmake g++ make pkg-config libsdl2-dev libpng-dev libgif-dev unifont libchafa-dev"
if [ "${1:-}" = "--package" ]; then
  # The Debian package, which builds no tests: dpkg-shlibdeps, dpkg-buildflags, dpkg-deb and
  # dpkg-parsechangelog, and file, which CPack uses.
  packages="$packages dpkg-dev file"
else
  # Every other build builds the tests.
  packages="$packages libgtest-dev"
fi
if [ "${1:-}" = "--test" ]; then
  packages="$packages dpkg-dev file"
fi
if [ "${1:-}" = "--test" ]; then
  packages="$packages xvfb xdotool x11-apps x11-utils imagemagick clang libclang-rt-14-dev valgrind"
  # clang-tidy, for `make tidy` (tools/tidy.sh); its run-clang-tidy runs the files in parallel.
  packages="$packages clang-tidy"
  # The checks of an installation: its validators, the manual's renderer, the completion.
  packages="$packages desktop-file-utils appstream mandoc man-db lintian bash-completion"
  # The scalable icon drawn for comparison with the drawn sizes; the package tried in a
  # clean system.
  packages="$packages librsvg2-bin piuparts debootstrap"
  # The terminal host's checks: a terminal to run it in, and a sixel decoder.
  packages="$packages tmux libsixel-bin"
  # The screensaver's checks: the real daemon, and a validator of its settings file.
  packages="$packages xscreensaver libxml2-utils"
fi
# The page (make web): Emscripten, whose optimiser needs node's acorn; its tests drive the
# system's Chromium through a driver that npm installs.
if [ "${1:-}" = "--web" ] || [ "${1:-}" = "--test" ]; then
  packages="$packages emscripten node-acorn nodejs"
  # Debian's npm, unless a nodejs that carries its own npm is installed.
  command -v npm >/dev/null 2>&1 || packages="$packages npm"
fi
if [ "${1:-}" = "--test" ]; then
  packages="$packages chromium"
fi

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

line="apt-get install -y --no-install-recommends$missing"
if [ "$(id -u)" = 0 ]; then
  run=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run="sudo"
else
  echo "morvane: these packages are missing:$missing" >&2
  echo "install them with:  sudo apt-get update && sudo $line" >&2
  exit 1
fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$run apt-get update -qq
$run $line

#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages that building and testing need, when any is missing.
# As root it uses apt-get directly, otherwise sudo; where neither is possible it prints
# the exact apt-get line and stops.
set -eu

packages="cmake g++ make pkg-config libsdl2-dev libpng-dev libgif-dev libgtest-dev libbenchmark-dev unifont"
if [ "${1:-}" = "--test" ]; then
  packages="$packages xvfb xdotool x11-apps imagemagick clang libclang-rt-14-dev valgrind"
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

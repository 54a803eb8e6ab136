#!/usr/bin/env bash
# Installs every Debian 12 package needed to build, run and test Talvane.
# Safe to run again: packages already present are left as they are.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  libsdl2-dev libvorbis-dev libx11-dev libfreetype-dev libfontconfig-dev libpng-dev
  libjpeg62-turbo-dev zlib1g-dev
  libwayland-dev wayland-protocols libwayland-bin libxkbcommon-dev libdecor-0-dev
  # runtime: window frames on Wayland desktops that draw none (GNOME)
  libdecor-0-plugin-1-cairo
  # runtime font fallback
  fonts-dejavu-core
  # tests, sanitizers, fuzzing, benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  # real-display tests
  xvfb xdotool x11-utils imagemagick openbox python3-pil strace libxtst-dev libxss-dev
  # real-display tests on Wayland: a headless compositor, screenshots, typing, its tree as JSON
  sway grim wtype jq
  # the installed tree's metainfo check, the manual page check
  appstream groff-base man-db bsdextrautils
  # the Debian package (scripts/package.sh): its tools, the build dependencies that
  # debian/control names apart from those above, and the checks of what it holds
  build-essential debhelper dpkg-dev lintian libjpeg-dev desktop-file-utils
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

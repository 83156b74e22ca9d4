#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and the machine lacks.
# Runs as root (CI) or through sudo.  Later work adds its packages to this one list.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config          # the build
  libsdl2-dev                        # window, events, threads, timers, controllers
  libgl-dev libgl1-mesa-dri          # OpenGL, with Mesa's software renderer
  libopenal-dev libopenal1           # sound (OpenAL Soft)
  libgtest-dev googletest            # tests
  clang-format                       # the sources' layout, checked by the test command
  python3                            # the house style check of the test command
  librsvg2-bin libpng-dev            # our sprite pack builder: SVG sources rasterised, PNG read
  libfreetype-dev fonts-dejavu-core  # our font tool renders DejaVu Sans Bold into glyph sprites
  xvfb xauth                         # a display for the OpenGL tests
  time                               # the menu memory benchmark's peak resident set
  locales                            # a German locale, to prove numbers ignore the user's locale
  clang libclang-rt-14-dev           # the fuzz targets: clang's libFuzzer and sanitizers
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything needed is installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages the project builds with, when any is missing.
#   scripts/deps.sh              what building and testing need
#   scripts/deps.sh screenshots  also a window manager and ImageMagick, for
#                                scripts/screenshots.sh (not needed by the tests)
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config libgtest-dev libbenchmark-dev
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-serialport-dev
  libhidapi-dev libpugixml-dev python3 xvfb xauth xdotool
  poppler-utils libqt6sql6-sqlite libqt6sql6-psql
  # the history server of the tests: PostgreSQL, and openssl for its certificate
  postgresql openssl
  # the packages: icons, manual pages, dpkg-shlibdeps and their checks
  librsvg2-bin help2man file dpkg-dev fakeroot lintian desktop-file-utils appstream)
if [ "${1:-}" = screenshots ]; then
  packages+=(openbox imagemagick)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

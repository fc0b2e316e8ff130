#!/usr/bin/env bash
# Builds the Debian packages of a lab PC into build/packages/ and checks each
# with lintian (no errors allowed; the warnings that remain are explained in
# docs/ARCHITECTURE.md):
#   qlxstudio       the workbench, its menu entry, icon and metainfo
#   libqlx-dll1     the driver library and its udev rule
#   libqlx-dll-dev  header, pkg-config file, CMake package
#   qlx-tools       qlx-sim, lumora-sim, qlx-measure
# It reuses the normal build, configured for the prefix /usr.
# Install them with:  apt install ./build/packages/*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build --preset default -j "$(nproc)"
rm -rf build/packages
(cd build/default && cpack --config CPackConfig.cmake >cpack.log) || { cat build/default/cpack.log >&2; exit 1; }
rm -rf build/packages/_CPack_Packages
echo "Packages:"
for deb in build/packages/*.deb; do
  printf '  %-44s %8s bytes\n' "$(basename "$deb")" "$(stat -c %s "$deb")"
done
# Root runs this in CI; lintian refuses to run as root without being told.
lintian --allow-root --fail-on error --info build/packages/*.deb
echo "lintian: no errors"

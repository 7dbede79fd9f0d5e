#!/usr/bin/env bash
# Builds the Debian package kiv-tunnel_<version>-<revision>_<arch>.deb into dist/ (the package
# preset: an optimised build installed under /usr, packed by CPack's DEB generator with the
# dependencies dpkg-shlibdeps finds) and checks it with lintian, which must report no errors.
# Usage: scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build package

cmake --preset package >/dev/null
cmake --build --preset package -j"${KIV_JOBS:-$(nproc)}" >/dev/null
rm -rf dist/_CPack_Packages dist/kiv-tunnel_*.deb
cpack --preset package >/dev/null
rm -rf dist/_CPack_Packages

# The package's version is the changelog's latest entry's (cmake/Package.cmake).
version=$(sed -n '1s/^kiv-tunnel (\([^)]*\)).*/\1/p' packaging/changelog)
deb=dist/kiv-tunnel_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "package.sh: CPack made no $deb" >&2; exit 1; }
# Errors fail the package; warnings and notes are shown.
lintian --fail-on error "$deb"
echo "Built $deb"

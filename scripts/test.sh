#!/usr/bin/env bash
# Builds everything and runs every test: the format check, the install into a home after
# scripts/run.sh, the plain build and its tests, the Debian package installed and purged, the
# README's XScreenSaver steps, then all tests again under AddressSanitizer with LeakSanitizer and
# UndefinedBehaviorSanitizer, then the tests where threads meet under ThreadSanitizer, a short run
# of each fuzz target, and the 32-bit x86 build of the add-on and the kits with their tests. Each configuration is a preset of
# CMakePresets.json, with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."

section() { printf '\n== %s ==\n' "$*"; }

section "what this installs"
scripts/deps.sh --dry-run build test x11 wayland package fuzz m32
if ! dpkg --print-foreign-architectures | grep -qx i386; then
	echo "The 32-bit step adds Debian's i386 architecture (dpkg --add-architecture i386)." >&2
fi
echo "The XScreenSaver step installs the Debian package kiv-tunnel it builds, and purges it after." >&2
if [ "$(id -u)" -eq 0 ] && ! getent passwd kiv-test >/dev/null; then
	echo "The tests that refuse root run as the account kiv-test, made now (scripts/test-user.sh)." >&2
fi
scripts/deps.sh build test x11 wayland package
scripts/test-user.sh

jobs=${KIV_JOBS:-$(nproc)}

section "format (clang-format, .clang-format)"
scripts/format.sh

section "scripts/run.sh's build installed into a home as the README says, then the plain build"
tests/install/home-install.sh
scripts/build.sh default
ctest --preset default -j"$jobs"

section "the Debian package, and XScreenSaver as the README says"
scripts/package.sh
deb=$(ls dist/kiv-tunnel_*.deb)
tests/install/package-install.sh "$deb" build
tests/install/xscreensaver-readme.sh "$deb"

section "AddressSanitizer + UndefinedBehaviorSanitizer"
scripts/build.sh asan
ctest --preset asan -j"$jobs"

section "ThreadSanitizer (tests where threads meet)"
scripts/build.sh tsan
ctest --preset tsan -j"$jobs"

section "fuzz targets, 20 s each"
scripts/fuzz.sh 20

section "32-bit x86: the add-on, the kits and their tests"
scripts/m32.sh

#!/usr/bin/env bash
# Builds the add-on, the kits and their tests as 32-bit x86 code (the m32 preset and its
# toolchain file cmake/m32.cmake), the add-on's own platform, in build-m32, and runs those tests.
# The host program is left out (KIV_CORE_ONLY): the add-on must not depend on 64-bit sizes, the
# host program is a 64-bit Linux tool. GoogleTest is built from Debian's source package for
# 32 bits; the kits' font code needs the i386 FreeType and Fontconfig, which come from Debian's
# i386 architecture (added here once).
# Usage: scripts/m32.sh [ctest options...]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -eq 0 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
	echo "Adding Debian's i386 architecture for the 32-bit libraries (dpkg --add-architecture i386)" >&2
	dpkg --add-architecture i386
	apt-get update -qq
fi
scripts/deps.sh build m32

dir=build-m32
jobs=${KIV_JOBS:-$(nproc)}
gtest=$dir/googletest
if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
	cmake -S /usr/src/googletest -B "$gtest/build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/m32.cmake" \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$PWD/$gtest/install" \
		-DCMAKE_INSTALL_LIBDIR=lib >/dev/null
	cmake --build "$gtest/build" -j"$jobs" >/dev/null
	cmake --install "$gtest/build" >/dev/null
fi

scripts/build.sh m32

# Every binary of the build is 32-bit x86: a stray 64-bit object would hide a size dependency.
for binary in "$dir"/add-ons/Kiv_Tunnel "$dir"/lib/*.so; do
	if ! readelf -h "$binary" | grep -q "Machine: *Intel 80386"; then
		echo "m32.sh: $binary is not 32-bit x86 code" >&2
		exit 1
	fi
done
ctest --preset m32 -j"$jobs" "$@"

#!/usr/bin/env bash
# Builds everything and runs every test: the plain build, then all tests again under
# AddressSanitizer with LeakSanitizer and UndefinedBehaviorSanitizer, then the tests where
# threads meet under ThreadSanitizer, a short run of each fuzz target, and the 32-bit x86 build
# of the add-on and the kits with their tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test x11 wayland
scripts/test-user.sh

jobs=$(nproc)
section() { printf '\n== %s ==\n' "$*"; }

section "plain build"
scripts/build.sh build
ctest --test-dir build --output-on-failure -j"$jobs"

section "AddressSanitizer + UndefinedBehaviorSanitizer"
scripts/build.sh build-asan -DKIV_SANITIZE=address -DKIV_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	ctest --test-dir build-asan --output-on-failure -j"$jobs"

section "ThreadSanitizer (tests where threads meet)"
scripts/build.sh build-tsan -DKIV_SANITIZE=thread -DKIV_BUILD_BENCH=OFF
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j"$jobs" -R Threads

section "fuzz targets, 20 s each"
scripts/fuzz.sh 20

section "32-bit x86: the add-on, the kits and their tests"
scripts/m32.sh

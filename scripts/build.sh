#!/usr/bin/env bash
# Configures and builds one configuration of CMakePresets.json, where the flags of each live.
# Usage: scripts/build.sh PRESET|FOLDER [cmake options...]
#   PRESET is default (in build/), asan, tsan, fuzz or m32 (in build-PRESET/); the folder names
#   build and build-PRESET mean those presets; any other folder gets the default configuration.
#   KIV_JOBS (environment) sets the number of parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: scripts/build.sh PRESET|FOLDER [cmake options...]" >&2; exit 2; }
target=$1
shift

case "$target" in
default | build) preset=default folder=() ;;
asan | tsan | fuzz | m32) preset=$target folder=() ;;
build-asan | build-tsan | build-fuzz | build-m32) preset=${target#build-} folder=() ;;
*) preset=default folder=(-B "$target") ;;
esac

cmake --preset "$preset" "${folder[@]}" "$@" >/dev/null
if [ ${#folder[@]} -eq 0 ]; then
	cmake --build --preset "$preset" -j"${KIV_JOBS:-$(nproc)}"
else
	cmake --build "$target" -j"${KIV_JOBS:-$(nproc)}"
fi

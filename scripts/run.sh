#!/usr/bin/env bash
# Builds only what the main job needs and cmake --install installs (the host program, the add-on,
# their kits and manual pages; no tests, benchmarks or fuzz targets) and runs it on the built-in
# desktop: the tunnel animation, the preview and both pages of the settings panel, written into
# one folder.
# Usage: scripts/run.sh [FOLDER]   (default: out)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset default >/dev/null
cmake --build --preset run -j"${KIV_JOBS:-$(nproc)}"

out=${1:-out}
mkdir -p "$out"
host=build/bin/saverhost
"$host" run --out "$out/tunnel.webp"
"$host" preview --out "$out/preview.png"
"$host" config --tab Credits --out "$out/config-credits.png"
"$host" config --tab Config --out "$out/config-speed.png"
echo "Wrote the tunnel animation, the preview and the panel to $(cd "$out" && pwd)/"

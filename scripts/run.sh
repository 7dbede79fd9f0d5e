#!/usr/bin/env bash
# Builds everything and runs the main job on the built-in desktop: the tunnel animation, the
# preview and both pages of the settings panel, written into one folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
scripts/build.sh build

out=${1:-out}
mkdir -p "$out"
host=build/bin/saverhost
"$host" run --out "$out/tunnel.webp"
"$host" preview --out "$out/preview.png"
"$host" config --tab Credits --out "$out/config-credits.png"
"$host" config --tab Config --out "$out/config-speed.png"
echo "Wrote the tunnel animation, the preview and the panel to $(cd "$out" && pwd)/"

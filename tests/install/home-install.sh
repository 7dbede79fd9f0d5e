#!/usr/bin/env bash
# The README's install into a home, as written: scripts/run.sh, then its `cmake --install build
# --prefix ~/.local ...` line, into a home of the test's own, and the installed programs run. What
# the install takes from build/ is removed first, so that run.sh's build alone must make all of it.
# Usage: home-install.sh   (in the repository's build/, the folder run.sh builds in)
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
here=$repo/tests/install
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "home-install.sh: $*" >&2; exit 1; }
cd "$repo"

install=$(grep -o 'cmake --install build --prefix ~/\.local[^`]*' README.md | head -1)
[ -n "$install" ] || fail "no 'cmake --install build --prefix ~/.local' line in the README"

# The files the install rules copy out of build/, as the configured install scripts name them.
cmake --preset default >/dev/null
while IFS= read -r file; do
	rm -f "$file"
done < <(find build -name cmake_install.cmake -exec grep -h '^ *file(INSTALL ' {} + |
	grep -o "\"$repo/build/[^\"]*\"" | tr -d '"' | sort -u)
[ ! -e build/bin/saverhost ] || fail "the install scripts do not name build/bin/saverhost"

scripts/run.sh "$work/out" >"$work/run.log" 2>&1 || fail "scripts/run.sh failed: $(tail -20 "$work/run.log")"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
unset DISPLAY WAYLAND_DISPLAY LD_LIBRARY_PATH
mkdir -p "$HOME"
bash -c "$install" >"$work/install.log" 2>&1 || fail "$install failed: $(cat "$work/install.log")"

local=$HOME/.local
"$here/search-paths.sh" --origin-only "$local" >/dev/null || fail "library search paths outside the tree"
for file in "$local/bin/saverhost" "$local"/lib/saverhost/*.so "$local/lib/saverhost/add-ons/Kiv_Tunnel"; do
	! readelf -S "$file" | grep -q '\.debug_info' || fail "$file is not stripped"
done
cd "$work"
"$local/bin/saverhost" preview --out preview.png -q || fail "the installed saverhost shows no preview"
"$here/preview-picture.py" preview.png >/dev/null || fail "the installed preview is not the icon on the fill"
"$local/libexec/xscreensaver/kiv-tunnel" run --frames 2 --size 64x48 --out run.webp -q ||
	fail "the installed kiv-tunnel does not run"
[ -s run.webp ] || fail "the installed kiv-tunnel wrote nothing"
echo "home-install.sh: scripts/run.sh and '$install' install a home tree that runs"

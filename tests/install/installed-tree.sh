#!/usr/bin/env bash
# The installed tree as a person gets it from `cmake --install BUILD --prefix P`: every part in
# its place, relative RPATHs only, working after the tree is moved, the add-on found in the
# person's own folder too, and manual pages that man shows without warnings.
# Usage: installed-tree.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "installed-tree.sh: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
tree=$work/moved

for file in bin/saverhost lib/saverhost/libroot.so lib/saverhost/libbe.so \
	lib/saverhost/libscreensaver.so lib/saverhost/add-ons/Kiv_Tunnel \
	lib/saverhost/add-ons/Kiv_Tunnel.xml share/xscreensaver/config/kiv-tunnel.xml \
	share/man/man1/saverhost.1.gz share/man/man6/kiv-tunnel.6.gz; do
	[ -f "$tree/$file" ] || fail "$file is not installed"
done
[ "$(readlink "$tree/libexec/xscreensaver/kiv-tunnel")" = ../../bin/saverhost ] ||
	fail "libexec/xscreensaver/kiv-tunnel is not the relative link to bin/saverhost"
# The kits stay private to the host: no library on the system's library path.
stray=$(find "$tree" -name '*.so*' -not -path "$tree/lib/saverhost/*")
[ -z "$stray" ] || fail "libraries outside lib/saverhost: $stray"
# Every ELF file finds what it needs relative to itself, never in the build folder.
"$here/search-paths.sh" --origin-only "$tree" >/dev/null || fail "library search paths outside the tree"

export XDG_CONFIG_HOME=$work/config HOME=$work/home
unset DISPLAY WAYLAND_DISPLAY LD_LIBRARY_PATH
mkdir -p "$HOME"
cd "$work"
"$tree/bin/saverhost" run --frames 2 --size 64x48 --out run.webp -q || fail "the moved saverhost does not run"
[ -s run.webp ] || fail "the moved saverhost wrote no animation"
"$tree/libexec/xscreensaver/kiv-tunnel" run --frames 2 --size 64x48 --frames-dir frames -q ||
	fail "the moved kiv-tunnel does not run"
[ -s frames/frame-00001.png ] || fail "kiv-tunnel wrote no frames"

# An add-on in the person's own folder, with its option file, is found there.
mkdir -p "$HOME/.local/lib/saverhost/add-ons"
mv "$tree"/lib/saverhost/add-ons/Kiv_Tunnel* "$HOME/.local/lib/saverhost/add-ons/"
"$tree/bin/saverhost" run --frames 1 --size 32x24 --out user.webp -q ||
	fail "the add-on in ~/.local/lib/saverhost/add-ons is not found"
"$tree/libexec/xscreensaver/kiv-tunnel" run --help | grep -q "$HOME/.local/lib/saverhost/add-ons/Kiv_Tunnel.xml" ||
	fail "kiv-tunnel does not find its add-on in ~/.local/lib/saverhost/add-ons"
rm -r "$HOME/.local"
if "$tree/bin/saverhost" run --frames 1 -q 2>error.txt; then
	fail "saverhost ran without any add-on"
fi
grep -q "no add-on Kiv_Tunnel in .*\.local/lib/saverhost/add-ons" error.txt ||
	fail "the message for a missing add-on does not name where it looked: $(cat error.txt)"

for page in share/man/man1/saverhost.1.gz share/man/man6/kiv-tunnel.6.gz; do
	warnings=$(MANWIDTH=80 man --warnings -l "$tree/$page" 2>&1 >/dev/null)
	[ -z "$warnings" ] || fail "$page: $warnings"
done
echo "installed-tree.sh: the installed tree is complete, relocatable and runs"

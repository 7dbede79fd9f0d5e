#!/usr/bin/env bash
# The Debian package installs and is purged cleanly, into a dpkg root of its own so that the
# machine is left as it was: every file in place under /usr, the installed programs run and draw
# what the build tree's draw, and after the purge nothing of the package is left.
# Usage: package-install.sh PACKAGE.deb BUILD_DIR   (as root, as dpkg wants for the files' owners;
#   BUILD_DIR is a plain build, whose bin/saverhost draws the pictures to compare with)
set -euo pipefail
deb=$(realpath "$1")
built=$(realpath "$2/bin/saverhost")
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "package-install.sh: $*" >&2; exit 1; }

# What it depends on is what dpkg-shlibdeps found, each a package this machine has.
depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] || fail "the package has no dependencies"
for package in $(echo "$depends" | tr ',' '\n' | sed 's/(.*)//;s/|.*//' | tr -d ' '); do
	dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
		fail "it depends on $package, which this machine does not have"
done

mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
# The libraries it depends on are the machine's; this root holds only the package.
dpkg --root="$root" --force-depends --install "$deb" >"$root.log" 2>&1 ||
	{ cat "$root.log" >&2; fail "dpkg --install failed"; }
rm -f "$root.log"
[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' kiv-tunnel)" = "install ok installed" ] ||
	fail "dpkg does not list kiv-tunnel as installed"

lib=$(find "$root/usr/lib" -type d -name saverhost)
for file in usr/bin/saverhost usr/libexec/xscreensaver/kiv-tunnel \
	usr/share/xscreensaver/config/kiv-tunnel.xml usr/share/man/man1/saverhost.1.gz \
	usr/share/man/man6/kiv-tunnel.6.gz usr/share/doc/kiv-tunnel/copyright \
	usr/share/doc/kiv-tunnel/changelog.Debian.gz; do
	[ -e "$root/$file" ] || fail "the package does not install /$file"
done
[ -f "$lib/add-ons/Kiv_Tunnel" ] && [ -f "$lib/libbe.so" ] || fail "no add-on or kits in $lib"
extra=$(find "$root" -mindepth 1 -maxdepth 1 -not -name usr -not -name var)
[ -z "$extra" ] || fail "files outside /usr: $extra"

"$here/search-paths.sh" --origin-only "$root/usr" >/dev/null || fail "library search paths outside the tree"

work=$(mktemp -d)
trap 'rm -rf "$root" "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
# What a program draws, into a folder of its own, with settings of its own.
draw() {
	local folder=$work/$1 program=$2
	mkdir -p "$folder"
	(cd "$folder" && export XDG_CONFIG_HOME=$folder/config HOME=$folder &&
		"$program" preview --out preview.png -q &&
		"$program" run --frames 3 --out run.webp -q &&
		"$program" config --out config.png -q) 2>"$folder/error.txt" ||
		fail "$program does not draw: $(cat "$folder/error.txt")"
}
draw installed "$root/usr/bin/saverhost"
draw built "$built"
# The preview shows the add-on's icon, which the installed add-on keeps after stripping.
"$here/preview-picture.py" "$work/installed/preview.png" >/dev/null ||
	fail "the installed saverhost's preview is not the icon on the fill"
# The encoders are deterministic, so the same pixels make the same bytes.
for file in preview.png run.webp config.png; do
	cmp -s "$work/installed/$file" "$work/built/$file" ||
		fail "the installed saverhost draws another $file than $built"
done
(cd "$work" && env XDG_CONFIG_HOME="$work/config" HOME="$work" \
	"$root/usr/libexec/xscreensaver/kiv-tunnel" run --frames 2 --size 64x48 --out run.webp -q) ||
	fail "the installed kiv-tunnel does not run"
[ -s "$work/run.webp" ] || fail "the installed kiv-tunnel wrote nothing"

dpkg --root="$root" --purge kiv-tunnel >/dev/null
left=$(find "$root" -mindepth 1 -not -path "$root/var/lib/dpkg*" -not -path "$root/var" \
	-not -path "$root/var/lib")
[ -z "$left" ] || fail "left after the purge: $left"
[ -z "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' kiv-tunnel 2>/dev/null)" ] ||
	dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' kiv-tunnel | grep -q "not-installed" ||
	fail "dpkg still knows kiv-tunnel after the purge"
echo "package-install.sh: $(basename "$deb") installs, runs and is purged cleanly"

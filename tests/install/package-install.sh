#!/usr/bin/env bash
# The Debian package installs and is purged cleanly, into a dpkg root of its own so that the
# machine is left as it was: every file in place under /usr, the installed programs run, and
# after the purge nothing of the package is left.
# Usage: package-install.sh PACKAGE.deb   (as root, as dpkg wants for the files' owners)
set -euo pipefail
deb=$(realpath "$1")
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
	usr/share/doc/kiv-tunnel/changelog.gz; do
	[ -e "$root/$file" ] || fail "the package does not install /$file"
done
[ -f "$lib/add-ons/Kiv_Tunnel" ] && [ -f "$lib/libbe.so" ] || fail "no add-on or kits in $lib"
extra=$(find "$root" -mindepth 1 -maxdepth 1 -not -name usr -not -name var)
[ -z "$extra" ] || fail "files outside /usr: $extra"

work=$(mktemp -d)
trap 'rm -rf "$root" "$work"' EXIT
cd "$work"
env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$work/config" HOME="$work" \
	"$root/usr/libexec/xscreensaver/kiv-tunnel" run --frames 2 --size 64x48 --out run.webp -q ||
	fail "the installed kiv-tunnel does not run"
[ -s run.webp ] || fail "the installed kiv-tunnel wrote nothing"

dpkg --root="$root" --purge kiv-tunnel >/dev/null
left=$(find "$root" -mindepth 1 -not -path "$root/var/lib/dpkg*" -not -path "$root/var" \
	-not -path "$root/var/lib")
[ -z "$left" ] || fail "left after the purge: $left"
[ -z "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' kiv-tunnel 2>/dev/null)" ] ||
	dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' kiv-tunnel | grep -q "not-installed" ||
	fail "dpkg still knows kiv-tunnel after the purge"
echo "package-install.sh: $(basename "$deb") installs, runs and is purged cleanly"

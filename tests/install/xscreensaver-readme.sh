#!/usr/bin/env bash
# The README's "In XScreenSaver" section, followed as a new user on Debian would: the package is
# installed, an ordinary user (the account kiv-test) puts the README's lines into its
# ~/.xscreensaver, starts the real XScreenSaver daemon on a virtual display (Xvfb) and blanks the
# screen; the screen must then show the tunnel of the desktop, seen in screenshots (xwd): only
# the desktop's colours, not the desktop's picture, and moving. The package is purged at the
# end, unless it was installed before, so the machine is left as it was.
# Usage: xscreensaver-readme.sh PACKAGE.deb   (as root; scripts/test-user.sh makes the account)
set -euo pipefail
deb=$(realpath "$1")
readme=$(realpath "$(dirname "$0")/../../README.md")
account=kiv-test
fail() { echo "xscreensaver-readme.sh: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "run as root: it installs the package and runs the daemon as $account"
getent passwd "$account" >/dev/null || fail "no account $account: run scripts/test-user.sh"

work=$(mktemp -d)
chmod 755 "$work"
home=$work/home
mkdir "$home"
xvfb="" daemon="" installedBefore=false
dpkg-query -W -f='${Status}' kiv-tunnel 2>/dev/null | grep -q "ok installed" && installedBefore=true
cleanup() {
	for pid in $daemon $xvfb; do
		kill "$pid" 2>/dev/null || true
	done
	if ! $installedBefore; then
		apt-get purge -y -qq kiv-tunnel >/dev/null 2>&1 || echo "could not purge kiv-tunnel" >&2
	fi
	rm -rf "$work"
}
trap cleanup EXIT

# The README: "sudo apt install ./dist/kiv-tunnel_<version>_<arch>.deb".
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
	fail "the package does not install: $(cat "$work/apt.log")"

# The README's lines for ~/.xscreensaver: the fenced block after the line that names the file.
awk '/lines into `~\/.xscreensaver`/ { found = 1; next }
	found && /^ *```/ { if (inside) exit; inside = 1; next }
	inside { sub(/^ +/, ""); print }' "$readme" >"$home/.xscreensaver"
grep -q "kiv-tunnel" "$home/.xscreensaver" || fail "no ~/.xscreensaver lines for kiv-tunnel in the README"
chown -R "$account:" "$home"

# A virtual display that keeps its root window's picture when its last client goes.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 320x240x24 -ac -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display")
# The desktop: a red and blue plaid, two colours in a known arrangement.
xsetroot -mod 8 8 -fg red -bg blue

asUser() {
	setpriv --reuid="$account" --regid="$(id -g "$account")" --init-groups \
		env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin "$@"
}

# The colour of every pixel of a 32-bit XWD screenshot, one per line, as RRGGBB.
pixels() {
	local header colours
	header=$(od -An -tu4 --endian=big -N4 "$1")
	colours=$(od -An -tu4 --endian=big -j76 -N4 "$1")
	tail -c +$((header + colours * 12 + 1)) "$1" | od -An -v -tx4 | tr -s ' ' '\n' | sed -n 's/^..//p'
}
shot() { xwd -root -silent >"$1" && pixels "$1" >"$1.pixels"; }

shot "$work/desktop.xwd"
[ "$(sort -u "$work/desktop.xwd.pixels" | tr '\n' ' ')" = "0000ff ff0000 " ] ||
	fail "the desktop is not the red and blue plaid"

(cd "$home" && asUser xscreensaver -no-splash >"$work/daemon.log" 2>&1) &
daemon=$!
for _ in $(seq 50); do asUser xscreensaver-command -version >/dev/null 2>&1 && break; sleep 0.2; done
asUser xscreensaver-command -activate >/dev/null || fail "the daemon did not blank: $(cat "$work/daemon.log")"

# The tunnel shows once the daemon has faded out: only the desktop's two colours, both of them,
# in another arrangement than the desktop's, and another one a moment later.
shown=false
for _ in $(seq 60); do
	sleep 0.5
	shot "$work/screen.xwd"
	colours=$(sort -u "$work/screen.xwd.pixels" | tr '\n' ' ')
	if [ "$colours" = "0000ff ff0000 " ] && ! cmp -s "$work/screen.xwd.pixels" "$work/desktop.xwd.pixels"; then
		shown=true
		break
	fi
done
$shown || fail "the screen shows no tunnel of the desktop (colours: $colours); daemon: $(cat "$work/daemon.log")"
pgrep -u "$account" -x kiv-tunnel >/dev/null || fail "the daemon does not run kiv-tunnel"
sleep 0.5
shot "$work/later.xwd"
! cmp -s "$work/screen.xwd.pixels" "$work/later.xwd.pixels" || fail "the tunnel does not move"

asUser xscreensaver-command -exit >/dev/null || true
echo "xscreensaver-readme.sh: the README's steps put the tunnel of the desktop on the screen"

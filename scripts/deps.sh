#!/usr/bin/env bash
# Makes sure the Debian packages a build needs are present: installs the missing
# ones through apt-get when run as root, otherwise names them and fails.
# Usage: scripts/deps.sh [--dry-run] GROUP...   (groups: build, test, x11, wayland, fuzz, m32, package)
#   --dry-run only says what would be installed. package: what scripts/package.sh needs.
set -euo pipefail
dryRun=false
if [ "${1:-}" = --dry-run ]; then
	dryRun=true
	shift
fi

packagesFor() {
	case "$1" in
	build) echo cmake g++ make pkg-config libpng-dev libjpeg-dev libgif-dev libwebp-dev \
		libfreetype-dev libfontconfig-dev fonts-dejavu-core libcli11-dev libx11-dev libxext-dev \
		libxinerama-dev libxrandr-dev libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev \
		attr libexpat1-dev libwayland-dev wayland-protocols libxkbcommon-dev clang-format ;;
	test) echo libclang-rt-14-dev man-db ;;
	x11) echo xvfb xserver-xephyr x11-xserver-utils x11-apps libxtst-dev xscreensaver xscreensaver-data-extra ;;
	wayland) echo sway grim swayidle wayvnc ;;
	fuzz) echo clang libclang-rt-14-dev ;;
	package) echo dpkg-dev file lintian ;;
	m32) echo g++-multilib libfreetype-dev:i386 libfontconfig-dev:i386 libpixman-1-dev:i386 ;;
	*) echo "deps.sh: unknown group '$1'" >&2; exit 2 ;;
	esac
}

wanted=()
for group in "$@"; do
	for package in $(packagesFor "$group"); do
		wanted+=("$package")
	done
done

missing=()
for package in "${wanted[@]}"; do
	if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
		missing+=("$package")
	fi
done
if [ ${#missing[@]} -eq 0 ]; then
	$dryRun && echo "deps.sh: the Debian packages for $* are all installed" >&2
	exit 0
fi
if $dryRun; then
	echo "deps.sh: would install: ${missing[*]}" >&2
	exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
	echo "Installing: ${missing[*]}" >&2
	export DEBIAN_FRONTEND=noninteractive
	apt-get update -qq
	apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
	echo "Missing Debian packages. Install them with:" >&2
	echo "  sudo apt-get install ${missing[*]}" >&2
	exit 1
fi

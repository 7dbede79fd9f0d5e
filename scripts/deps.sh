#!/usr/bin/env bash
# Makes sure the Debian packages a build needs are present: installs the missing
# ones through apt-get when run as root, otherwise names them and fails.
# Usage: scripts/deps.sh GROUP...   (groups: build, test, x11, wayland, fuzz, m32)
set -euo pipefail

packagesFor() {
	case "$1" in
	build) echo cmake g++ make pkg-config libpng-dev libjpeg-dev libgif-dev libwebp-dev \
		libfreetype-dev libfontconfig-dev fonts-dejavu-core libcli11-dev libx11-dev libxext-dev \
		libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev attr libexpat1-dev \
		libwayland-dev wayland-protocols ;;
	test) echo libclang-rt-14-dev ;;
	x11) echo xvfb x11-apps libxtst-dev xscreensaver ;;
	wayland) echo sway grim swayidle wtype ;;
	fuzz) echo clang libclang-rt-14-dev ;;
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
[ ${#missing[@]} -eq 0 ] && exit 0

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

#!/usr/bin/env bash
# How soon a full-screen start shows its first frame, next to XScreenSaver's rotzoomer (run only
# as a yardstick) on the same virtual X server (Xvfb, 24-bit). The method: bench's
# first-frame-probe paints a known desktop on the root, leaves it in _SCREENSAVER_SCREENSHOT as
# the daemon does, starts the program and reads 31 full-width rows of the root with XGetImage
# until one shows a pixel that is neither the desktop's nor grey (the black blank, "Loading..."
# and the checkerboard that rotzoomer shows while it grabs are grey), so rotzoomer is timed to
# its first animated frame; the time is from just before the program's exec. rotzoomer grabs the
# desktop with xscreensaver-getimage, which needs grabDesktopImages in ~/.xscreensaver and its
# folder in PATH.
# Usage: bench/first-frame.sh [BUILD_DIR [SIZE [RUNS]]]   (3840x2160, 5 runs; prints the medians)
set -euo pipefail
. "$(dirname "$0")/live-common.sh"
build=$(realpath "${1:-build}")
size=${2:-3840x2160}
runs=${3:-5}
probe=$build/bin/first-frame-probe
program=$build/bin/saverhost
yardstick=/usr/libexec/xscreensaver/rotzoomer
requireTools first-frame.sh --hint "scripts/deps.sh x11" Xvfb "$probe" "$program" "$yardstick"
makeScratch

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -ac -noreset 2>/dev/null &
server=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n 1 "$work/display")
export XDG_CONFIG_HOME=$work/config HOME=$work PATH=$(dirname "$yardstick"):$PATH
printf 'grabDesktopImages:\tTrue\ngrabVideoFrames:\tFalse\nchooseRandomImages:\tFalse\n' \
	>"$HOME/.xscreensaver"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The two alternate so that both see the same load.
for _ in $(seq "$runs"); do
	# A run that shows nothing within the probe's 10 s is counted as 10 s.
	"$probe" "$program" --quiet run --root >>"$work/saverhost" || echo 10 >>"$work/saverhost"
	"$probe" "$yardstick" -root >>"$work/rotzoomer" || echo 10 >>"$work/rotzoomer"
done
printf '%-10s %-10s %s\n' size program "first frame s (median of $runs; all)"
for name in saverhost rotzoomer; do
	printf '%-10s %-10s %s   (%s)\n' "$size" "$name" "$(median <"$work/$name")" \
		"$(sort -n "$work/$name" | tr '\n' ' ' | sed 's/ $//')"
done

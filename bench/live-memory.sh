#!/usr/bin/env bash
# The peak and the steady resident size of a run, live full screen on a virtual X server (Xvfb,
# 24-bit) as a stand-in for XScreenSaver would start it (--root, the desktop from its image
# helper), and headless (--size, to no file): the peak is the kernel's high-water mark (VmHWM)
# as the run ends, the steady size VmRSS three quarters through. Each case runs RUNS times;
# the medians are printed, in MiB.
# Usage: bench/live-memory.sh [BUILD_DIR [FRAMES [RUNS [WIDTHxHEIGHT...]]]]
#   (300 frames, 3 runs; 1920x1080 3840x2160 7680x4320)
set -euo pipefail
. "$(dirname "$0")/live-common.sh"
build=$(realpath "${1:-build}")
frames=${2:-300}
runs=${3:-3}
shift $(($# < 3 ? $# : 3))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1920x1080 3840x2160 7680x4320)
program=$build/bin/saverhost
helperDir=/usr/libexec/xscreensaver
requireTools live-memory.sh Xvfb "$program" "$helperDir/xscreensaver-getimage"
makeScratch
export XDG_CONFIG_HOME=$work/config HOME=$work PATH=$helperDir:$PATH
printf 'grabDesktopImages:\tTrue\ngrabVideoFrames:\tFalse\nchooseRandomImages:\tFalse\n' \
	>"$HOME/.xscreensaver"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# "peak steady" in KiB of one run of the program with the given arguments. The run draws at
# 100 frames a second, so three quarters of it is frames * 7.5 ms in.
measure() {
	env ${headless:+-u DISPLAY -u WAYLAND_DISPLAY} "$program" --quiet "$@" >/dev/null 2>"$work/run.log" &
	local pid=$! peak=0 steady=0 value
	local steadyAt
	steadyAt=$(awk -v f="$frames" 'BEGIN { printf "%d", f * 7.5 }')
	local start
	start=$(date +%s%3N)
	while [ -r "/proc/$pid/status" ]; do
		value=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
		[ -n "$value" ] && peak=$value
		if [ "$steady" = 0 ] && [ $(($(date +%s%3N) - start)) -ge "$steadyAt" ]; then
			steady=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
		fi
		sleep 0.01
	done
	wait "$pid" || { cat "$work/run.log" >&2; return 1; }
	echo "$peak $steady"
}

printf '%-10s %-9s %10s %10s\n' size run 'peak MiB' 'steady MiB'
for size in "${sizes[@]}"; do
	exec 3>"$work/display"
	Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -ac -noreset 2>/dev/null &
	server=$!
	exec 3>&-
	for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
	export DISPLAY=:$(head -n 1 "$work/display")
	: >"$work/live"
	: >"$work/headless"
	for _ in $(seq "$runs"); do
		measure run --root --frames "$frames" >>"$work/live"
		headless=1 measure run --size "$size" --frames "$frames" >>"$work/headless"
	done
	for kind in live headless; do
		printf '%-10s %-9s %10s %10s\n' "$size" "$kind" \
			"$(awk '{ printf "%.1f\n", $1 / 1024 }' "$work/$kind" | median)" \
			"$(awk '{ printf "%.1f\n", $2 / 1024 }' "$work/$kind" | median)"
	done
	kill "$server" && wait "$server" 2>/dev/null || true
	server=
	rm -f "$work/display"
done

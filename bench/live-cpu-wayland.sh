#!/usr/bin/env bash
# What a live full-screen run costs per frame on a headless sway (the Wayland counterpart of
# live-cpu.sh): the program's own CPU and the compositor's, each taken as the difference between
# a long and a short run so that the start (the desktop's copy by grim, the tables) drops out.
# An output is given as its mode and scale: 3840x2160x2 is a 1920x1080 desk drawn at 3840x2160
# pixels, which the X figure of 3840x2160x24 from live-cpu.sh compares with.
# Usage: bench/live-cpu-wayland.sh [BUILD_DIR [SHORT LONG [WIDTHxHEIGHTxSCALE...]]]
#   frames of the two runs: 100 and 600; outputs: 1920x1080x1 3840x2160x1 3840x2160x2
# Sway refuses to run as root: from root it runs as kiv-test (scripts/test-user.sh).
set -euo pipefail
. "$(dirname "$0")/live-common.sh"
build=$(realpath "${1:-build}")
short=${2:-100}
long=${3:-600}
shift $(($# < 3 ? $# : 3))
outputs=("$@")
[ ${#outputs[@]} -gt 0 ] || outputs=(1920x1080x1 3840x2160x1 3840x2160x2)
program=$build/bin/saverhost
requireTools live-cpu-wayland.sh sway grim "$program"
asUser=()
if [ "$(id -u)" -eq 0 ]; then
	id kiv-test >/dev/null 2>&1 || { echo "live-cpu-wayland.sh: run scripts/test-user.sh" >&2; exit 1; }
	asUser=(setpriv --reuid=kiv-test --regid=kiv-test --clear-groups)
fi
makeScratch
chmod 0711 "$work" # the compositor's account reaches its own folder in it

# Client and compositor CPU seconds of a run of $1 frames.
runOn() {
	local before after clientTime
	before=$(cpuOf "$server")
	clientTime=$( { TIMEFORMAT='%3U %3S'; time env -u DISPLAY XDG_RUNTIME_DIR="$runtime" \
		WAYLAND_DISPLAY="$socket" XDG_CONFIG_HOME="$work/config" \
		"$program" --quiet run --frames "$1" >/dev/null 2>"$work/run.log"; } 2>&1) \
		|| { cat "$work/run.log" >&2; exit 1; }
	after=$(cpuOf "$server")
	awk -v a="$after" -v b="$before" -v t="$clientTime" \
		'BEGIN { split(t, c, " "); printf "%.3f %.6f\n", c[1] + c[2], a - b }'
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg); KIV_TUNNEL_THREADS=${KIV_TUNNEL_THREADS:-default}"
printf '%-14s %10s %9s %10s\n' output pixels client compositor
for output in "${outputs[@]}"; do
	scale=${output##*x}
	mode=${output%x*}
	runtime=$work/runtime-$output
	mkdir -m 0700 "$runtime"
	[ ${#asUser[@]} -eq 0 ] || chown kiv-test "$runtime"
	printf 'output HEADLESS-1 resolution %s scale %s\nxwayland disable\n' "$mode" "$scale" \
		>"$runtime/sway.config"
	chmod 0644 "$runtime/sway.config"
	"${asUser[@]}" env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK XDG_RUNTIME_DIR="$runtime" \
		HOME="$runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
		sway -c "$runtime/sway.config" >"$runtime/sway.log" 2>&1 &
	server=$!
	socket=
	for _ in $(seq 200); do
		socket=$(cd "$runtime" && ls -d wayland-[0-9] 2>/dev/null | head -n 1) || true
		[ -n "$socket" ] && [ -S "$runtime/$socket" ] && break
		sleep 0.05
	done
	[ -n "$socket" ] || { cat "$runtime/sway.log" >&2; exit 1; }
	sleep 1 # the compositor's first frames
	read -r shortClient shortServer <<<"$(runOn "$short")"
	read -r longClient longServer <<<"$(runOn "$long")"
	kill "$server"
	wait "$server" 2>/dev/null || true
	server=
	frames=$((long - short))
	client=$(awk -v a="$longClient" -v b="$shortClient" -v n="$frames" \
		'BEGIN { printf "%.3f", (a - b) * 1000 / n }')
	compositor=$(awk -v a="$longServer" -v b="$shortServer" -v n="$frames" \
		'BEGIN { printf "%.3f", (a - b) * 1000 / n }')
	printf '%-14s %10s %9s %10s\n' "$output" "$mode" "$client" "$compositor"
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) (ms of CPU per frame)"

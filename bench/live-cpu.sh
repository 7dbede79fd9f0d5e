#!/usr/bin/env bash
# What a live full-screen run costs per frame on a virtual X server (Xvfb): the program's own CPU
# and the X server's, each taken as the difference between a long and a short run so that the
# start (the desktop's copy, the tables) drops out, next to the benchmark's figures of the same
# size and depth, run in the same minutes: the frame on one thread (BM_Frame, and BM_FrameCold
# with its memory flushed from the caches first), one copy of a frame within a warm cache
# (BM_ViewCopy, 32 bits only) and one copy as the server makes it, row by row from and into
# memory out of the caches (BM_FrameCopyCold); then the client's CPU against both frames and the
# server's against both copies.
# Usage: bench/live-cpu.sh [BUILD_DIR [SHORT LONG [WIDTHxHEIGHTxDEPTH...]]]
#   frames of the two runs: 100 and 600; sizes: 1280x800x24 1920x1080x24 3840x2160x24 1280x800x16
# KIV_TUNNEL_THREADS is passed on: =1 runs every frame on one thread, as the benchmark does.
set -euo pipefail
. "$(dirname "$0")/live-common.sh"
build=$(realpath "${1:-build}")
short=${2:-100}
long=${3:-600}
shift $(($# < 3 ? $# : 3))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x800x24 1920x1080x24 3840x2160x24 1280x800x16)
program=$build/bin/saverhost
bench=$build/bin/tunnel-bench
requireTools live-cpu.sh Xvfb "$program" "$bench"
makeScratch

# Client and server CPU seconds of a run of $1 frames on display $2.
runOn() {
	local before after clientTime
	before=$(cpuOf "$server")
	# The shell's own timing of a child: user and system to the millisecond.
	clientTime=$( { TIMEFORMAT='%3U %3S'; time DISPLAY=$2 XDG_CONFIG_HOME=$work/config \
		"$program" --quiet run --frames "$1" >/dev/null 2>"$work/run.log"; } 2>&1) \
		|| { cat "$work/run.log" >&2; exit 1; }
	after=$(cpuOf "$server")
	awk -v a="$after" -v b="$before" -v t="$clientTime" \
		'BEGIN { split(t, c, " "); printf "%.3f %.6f\n", c[1] + c[2], a - b }'
}

# The median of five repetitions of a benchmark case, in ms (its CPU time, on one thread).
benchMs() {
	"$bench" --benchmark_filter="^$1\$" --benchmark_repetitions=5 \
		--benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null \
		| awk -F, '/_median"?,/ { printf "%.3f", $4 }'
}

ratio() {
	awk -v a="$1" -v b="$2" 'BEGIN { if (b == "" || b == 0) print "-"; else printf "%.2f", a / b }'
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg); KIV_TUNNEL_THREADS=${KIV_TUNNEL_THREADS:-default}"
printf '%-12s %8s %8s %8s %9s %8s %8s %9s %11s %11s %11s\n' size client server BM_Frame \
	FrameCold ViewCopy CopyCold client/fr client/cold server/cold server/view
for size in "${sizes[@]}"; do
	depth=${size##*x}
	area=${size%x*}
	width=${area%x*}
	height=${area#*x}
	bits=$((depth == 24 ? 32 : depth))
	exec 3>"$work/display"
	Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -ac -noreset 2>/dev/null &
	server=$!
	exec 3>&-
	for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
	display=:$(head -n 1 "$work/display")
	read -r shortClient shortServer <<<"$(runOn "$short" "$display")"
	read -r longClient longServer <<<"$(runOn "$long" "$display")"
	kill "$server"
	wait "$server" 2>/dev/null || true
	server=
	: >"$work/display"
	frames=$((long - short))
	client=$(awk -v a="$longClient" -v b="$shortClient" -v n="$frames" \
		'BEGIN { printf "%.3f", (a - b) * 1000 / n }')
	xserver=$(awk -v a="$longServer" -v b="$shortServer" -v n="$frames" \
		'BEGIN { printf "%.3f", (a - b) * 1000 / n }')
	frame=$(benchMs "BM_Frame/$bits/$width/$height/real_time")
	cold=$(benchMs "BM_FrameCold/$bits/$width/$height/real_time")
	view=
	[ "$bits" = 32 ] && view=$(benchMs "BM_ViewCopy/$width/$height/real_time")
	copy=$(benchMs "BM_FrameCopyCold/$bits/$width/$height/real_time")
	printf '%-12s %8s %8s %8s %9s %8s %8s %9s %11s %11s %11s\n' "$size" "$client" "$xserver" \
		"$frame" "$cold" "${view:--}" "$copy" "$(ratio "$client" "$frame")" \
		"$(ratio "$client" "$cold")" "$(ratio "$xserver" "$copy")" "$(ratio "$xserver" "$view")"
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

#!/usr/bin/env bash
# What a live full-screen run costs per frame on a virtual X server (Xvfb, 24-bit): the
# program's own CPU and the X server's, each taken as the difference between a long and a short
# run so that the start (the desktop's copy, the tables) drops out, next to the benchmark's
# frame (BM_Frame, 32 bits) and one copy of a frame (BM_ViewCopy) of the same size.
# Usage: bench/live-cpu.sh [BUILD_DIR [SHORT LONG]]   (frames of the two runs: 100 and 600)
# KIV_TUNNEL_THREADS is passed on: =1 compares one thread with the single-threaded benchmark.
set -euo pipefail
build=$(realpath "${1:-build}")
short=${2:-100}
long=${3:-600}
program=$build/bin/saverhost
bench=$build/bin/tunnel-bench
for tool in Xvfb "$program" "$bench"; do
	command -v "$tool" >/dev/null || { echo "live-cpu.sh: $tool is missing" >&2; exit 1; }
done
work=$(mktemp -d)
server=
cleanup() {
	[ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
	rm -rf "$work"
}
trap cleanup EXIT

# CPU seconds a process has used, user and system.
cpuOf() {
	awk -v tick="$(getconf CLK_TCK)" '{ printf "%.3f", ($14 + $15) / tick }' "/proc/$1/stat"
}

# Client and server CPU seconds of a run of $1 frames on display $2.
runOn() {
	local before after
	before=$(cpuOf "$server")
	DISPLAY=$2 XDG_CONFIG_HOME=$work/config /usr/bin/time -o "$work/time" -f '%U %S' \
		"$program" --quiet run --frames "$1" >/dev/null 2>"$work/run.log" \
		|| { cat "$work/run.log" >&2; exit 1; }
	after=$(cpuOf "$server")
	awk -v a="$after" -v b="$before" '{ printf "%.3f %.3f\n", $1 + $2, a - b }' "$work/time"
}

# The median of five repetitions of a benchmark case, in ms of CPU.
benchMs() {
	"$bench" --benchmark_filter="^$1\$" --benchmark_repetitions=5 \
		--benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null \
		| awk -F, '/_median"?,/ { printf "%.2f", $4 }'
}

printf '%-10s %12s %12s %10s %10s %10s %10s\n' size "client ms" "server ms" "BM_Frame" \
	"ViewCopy" "client/fr" "server/cp"
for size in 1280x800 1920x1080 3840x2160; do
	width=${size%x*}
	height=${size#*x}
	exec 3>"$work/display"
	Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -ac -noreset 2>/dev/null &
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
		'BEGIN { printf "%.2f", (a - b) * 1000 / n }')
	xserver=$(awk -v a="$longServer" -v b="$shortServer" -v n="$frames" \
		'BEGIN { printf "%.2f", (a - b) * 1000 / n }')
	frame=$(benchMs "BM_Frame/32/$width/$height/real_time")
	copy=$(benchMs "BM_ViewCopy/$width/$height/real_time")
	printf '%-10s %12s %12s %10s %10s %10s %10s\n' "$size" "$client" "$xserver" "$frame" \
		"$copy" "$(awk -v a="$client" -v b="$frame" 'BEGIN { printf "%.2f", a / b }')" \
		"$(awk -v a="$xserver" -v b="$copy" 'BEGIN { printf "%.2f", a / b }')"
done

# Set-up shared by the live benchmark scripts: tool checks, scratch folder, server clean-up, CPU.
# shellcheck shell=bash
# Sourced with `. "$(dirname "$0")/live-common.sh"` after `set -euo pipefail`; it only defines
# functions, and makeScratch sets work and server.

# requireTools NAME [--hint TEXT] TOOL...: stops with "NAME: TOOL is missing" (and " (TEXT)") on
# stderr for the first TOOL that is neither a command nor an executable path.
requireTools() {
	local name=$1 hint='' tool
	shift
	if [ "${1:-}" = --hint ]; then
		hint=" ($2)"
		shift 2
	fi
	for tool in "$@"; do
		command -v "$tool" >/dev/null || { echo "$name: $tool is missing$hint" >&2; exit 1; }
	done
}

# Kills the server the script started, if one runs ($server), and removes the scratch folder.
cleanup() {
	[ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
	rm -rf "$work"
}

# A scratch folder in $work, removed at exit together with the server whose id is put in $server.
makeScratch() {
	work=$(mktemp -d)
	server=
	trap cleanup EXIT
}

# CPU seconds a process has used: the scheduler's nanoseconds where the kernel keeps them, else
# user and system time in clock ticks.
cpuOf() {
	if [ -r "/proc/$1/schedstat" ]; then
		awk '{ printf "%.6f", $1 / 1e9 }' "/proc/$1/schedstat"
	else
		awk -v tick="$(getconf CLK_TCK)" '{ printf "%.3f", ($14 + $15) / tick }' "/proc/$1/stat"
	fi
}

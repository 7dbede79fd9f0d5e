#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS_PER_TARGET seconds (default 20), starting
# from its seed corpus in fuzz/corpus/<target>/. Fails on the first crash, leak, sanitizer report
# or hang; the input that caused it is left in build-fuzz/findings/<target>/.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# Longer runs: scripts/fuzz.sh 3600, or one target: scripts/fuzz.sh 3600 settings_fuzzer.
# New inputs that a run finds stay in build-fuzz/corpus/<target>/ and are used by the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build fuzz

seconds=${1:-20}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(settings_fuzzer picture_fuzzer option_file_fuzzer saver_fuzzer)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${KIV_JOBS:-$(nproc)}" --target "${targets[@]}"

# The targets write their inputs to files; memory is much faster than a disk for that.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

failed=0
for target in "${targets[@]}"; do
	seeds=fuzz/corpus/${target%_fuzzer}
	corpus=build-fuzz/corpus/$target
	findings=build-fuzz/findings/$target
	mkdir -p "$corpus" "$findings"
	printf '\n== %s: %s s ==\n' "$target" "$seconds"
	if ! ASAN_OPTIONS=detect_leaks=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		build-fuzz/bin/"$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
		-print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$seeds" \
		>"build-fuzz/$target.log" 2>&1; then
		tail -n 60 "build-fuzz/$target.log"
		echo "fuzz.sh: $target failed; the input is in $findings/" >&2
		failed=1
		continue
	fi
	grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' \
		"build-fuzz/$target.log" | sed "s/^/  /"
done
exit $failed

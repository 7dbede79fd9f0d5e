#!/usr/bin/env bash
# Every ELF file under the given folders looks for its libraries only where it says: no empty entry
# in its RPATH or RUNPATH (the dynamic loader reads one as the working folder) and no relative
# entry but those from $ORIGIN. With --origin-only, for an installed tree, every entry is $ORIGIN's.
# Usage: search-paths.sh [--origin-only] FOLDER...
set -euo pipefail
originOnly=0
if [ "${1:-}" = --origin-only ]; then
	originOnly=1
	shift
fi
[ $# -ge 1 ] || { echo "usage: search-paths.sh [--origin-only] FOLDER..." >&2; exit 2; }

files=0 faults=0
while IFS= read -r -d '' file; do
	[ "$(head -c4 "$file" | od -An -tx1 | tr -d ' ')" = 7f454c46 ] || continue
	files=$((files + 1))
	paths=$(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\1 \2/p')
	[ -n "$paths" ] || continue
	# One line per fault: the kind of entry and the whole path.
	found=$(awk -v originOnly=$originOnly '{
		kind = $1; value = substr($0, length(kind) + 2)
		n = split(value, entries, ":")
		empty = n == 0
		for (i = 1; i <= n; i++) {
			e = entries[i]
			if (e == "") empty = 1
			else if (e ~ /^\$(ORIGIN|\{ORIGIN\})(\/|$)/) continue
			else if (e !~ /^\//) print kind " [" value "] has the relative entry " e
			else if (originOnly) print kind " [" value "] has the absolute entry " e
		}
		if (empty) print kind " [" value "] has an empty entry"
	}' <<<"$paths")
	if [ -n "$found" ]; then
		sed "s|^|$file: |" <<<"$found" >&2
		faults=$((faults + 1))
	fi
done < <(find "$@" -type f -print0)

[ "$files" -gt 0 ] || { echo "search-paths.sh: no ELF file in $*" >&2; exit 1; }
[ "$faults" -eq 0 ] || { echo "search-paths.sh: $faults of $files ELF files search unsafe folders" >&2; exit 1; }
echo "search-paths.sh: the $files ELF files in $* search only named folders"

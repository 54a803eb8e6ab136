#!/usr/bin/env bash
# Builds the Debian package from the tree's files (tracked, and new ones not ignored) in a
# scratch copy, as from a clean clone, runs lintian on it, and leaves the packages in
# build/package/. Prints the path of the game's .deb last. Fails on any lintian error or
# warning.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out="$root/build/package"
work=$(mktemp -d "${TMPDIR:-/tmp}/talvane-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/talvane"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
	git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
		# Files deleted in the work tree but not yet in the index are gone.
		[ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"
	done | tar --null -T - -cf - | tar -C "$work/talvane" -xf -
else
	tar --exclude=./build -cf - . | tar -C "$work/talvane" -xf -
fi

# At most eight jobs: the machines that build it are shared.
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
(cd "$work/talvane" && DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} parallel=$jobs" \
	dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 || {
	tail -n 15 "$work/build.log" >&2
	echo "dpkg-buildpackage failed (the whole log was $work/build.log)" >&2
	exit 1
}

changes=$(ls "$work"/talvane_*_amd64.changes 2>/dev/null || ls "$work"/talvane_*.changes)
# Tags lintian shows below warnings are listed too (-I, --pedantic) but do not fail the build.
lintian --info --display-info --pedantic --fail-on error,warning "$changes" | tee "$work/lintian.log"

mkdir -p "$out"
rm -f "$out"/talvane*
cp "$work"/talvane*.deb "$work"/talvane*.buildinfo "$work"/talvane*.changes "$out"/
cp "$work/build.log" "$work/lintian.log" "$out"/
deb=$(ls "$out"/talvane_*.deb)
echo "lintian: no errors or warnings"
echo "$deb"

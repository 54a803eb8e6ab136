#!/usr/bin/env bash
# The game names a Compose cache folder of its own to libX11: the first start leaves the
# parsed table there, readable by the player alone, and the next start reads it back instead
# of parsing the table again. libX11 keeps no cache for root, so under root the game runs
# as an unprivileged user (uid 65534) with a home of its own.
#
#   compose_cache.sh <game build folder> [<tests build folder>]

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

game="$(cd "${1:?usage: compose_cache.sh <game build folder>}" && pwd)/Talvane"
[ -x "$game" ] || fail "no game at $game"
need_tools Xvfb xwininfo strace

home="$XVFB_TMP/home"
mkdir -p "$home"
as_player=()
if [ "$(id -u)" -eq 0 ]; then
	as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
	chmod 711 "$XVFB_TMP"
	chown 65534:65534 "$home"
	# A build folder under root's home is out of that user's reach: run a copy then.
	if ! "${as_player[@]}" test -x "$game"; then
		mkdir "$XVFB_TMP/game"
		cp "$game" "$XVFB_TMP/game/"
		game="$XVFB_TMP/game/Talvane"
	fi
fi
folder="$home/.cache/talvane/compose"
unset XCOMPOSECACHE XDG_CACHE_HOME XCOMPOSEFILE
# The UTF-8 table is the large one players' locales use.
export LC_ALL=C.UTF-8 HOME="$home" XDG_CONFIG_HOME="$home/.config"
export TALVANE_DISPLAY=sdl TALVANE_AUDIO=record
# No session bus: where dbus-launch is installed, SDL would start one, which strace would
# follow and wait for.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XVFB_TMP/no-bus"

# start_once <trace file>: starts the game under strace, waits for its window, ends it.
start_once() {
	start_program strace -f -e trace=openat -o "$1" "${as_player[@]}" "$game"
	wait_window Talvane 20
	# The game is strace's child; strace ends with it.
	local pid
	for pid in $(pgrep -P "$PROGRAM_PID"); do
		kill "$pid" 2>/dev/null
	done
	wait_program 10
}

start_xvfb
start_once "$XVFB_TMP/first.trace"
files=("$folder"/*)
[ ${#files[@]} -eq 1 ] && [ -f "${files[0]}" ] \
	|| fail "the first start left no single cache file in $folder: $(ls -la "$folder" 2>&1)"
cache=${files[0]}
[ "$(stat -c %a "$folder")" = 700 ] || fail "the cache folder is not private: $(stat -c %a "$folder")"
[ "$(stat -c %a "$cache")" = 600 ] || fail "the cache file is not private: $(stat -c %a "$cache")"
[ "$(stat -c %s "$cache")" -gt 100000 ] || fail "the cache file holds no whole table: $(stat -c %s "$cache") bytes"
grep -qF "openat(AT_FDCWD, \"$cache\", O_WRONLY|O_CREAT" "$XVFB_TMP/first.trace" \
	|| fail "the first start did not write the cache: $(grep -F "$folder" "$XVFB_TMP/first.trace")"

written=$(stat -c %Y.%i "$cache")
start_once "$XVFB_TMP/second.trace"
# The warm-up thread may interleave its calls with this one's: strace then splits it.
grep -qF "openat(AT_FDCWD, \"$cache\", O_RDONLY" "$XVFB_TMP/second.trace" \
	|| fail "the second start did not read the cache: $(grep -F "$folder" "$XVFB_TMP/second.trace")"
grep -qF "\"$cache\", O_WRONLY" "$XVFB_TMP/second.trace" && fail "the second start wrote the cache again"
[ "$(stat -c %Y.%i "$cache")" = "$written" ] || fail "the cache file was replaced"
echo "PASS: the first start wrote $(basename "$cache"), the second read it"

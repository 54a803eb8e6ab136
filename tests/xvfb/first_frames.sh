#!/usr/bin/env bash
# From the moment a window of the game maps, every frame on the screen is either all the
# panel colour or the drawn window: never black. The main window, each dialog and an alert,
# without and with openbox.
#
#   first_frames.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

tests=$(cd "${2:?usage: first_frames.sh <game build folder> <tests build folder>}" && pwd)
program="$tests/xvfb_DesktopProgram"
watcher="$tests/xvfb_FirstFramesProgram"
[ -x "$program" ] && [ -x "$watcher" ] || fail "the test programs are not built"
need_tools Xvfb xwininfo

PANEL=E8E8E8

# check <case of the program> <window name> <windows of that name before it> <label>
check() {
	local which=$1 name=$2 skip=$3 label=$4 log="$XVFB_TMP/watch-$RANDOM.log" watch
	(cd "$XVFB_TMP" && exec "$watcher" "$name" "$skip" "$PANEL" 1.5) >"$log" 2>&1 &
	watch=$!
	XVFB_PIDS+=($watch)
	wait_until 10 grep -q '^watching' "$log" || fail "[$label] the watcher did not start: $(cat "$log")"
	start_program env TALVANE_DISPLAY=sdl TALVANE_AUDIO=record "$program" "$which"
	wait "$watch"
	local status=$?
	stop_program
	sed "s/^/[$label] /" "$log"
	if [ $status -ne 0 ]; then
		cp "$XVFB_TMP/first-frames-bad.ppm" "${TMPDIR:-/tmp}/talvane-first-frame-bad.ppm" 2>/dev/null
		fail "[$label] a frame was neither drawn nor the panel colour (kept as ${TMPDIR:-/tmp}/talvane-first-frame-bad.ppm)"
	fi
}

# Each window manager on a fresh screen and settings folder.
check_all() {
	local wm=$1
	export XDG_CONFIG_HOME="$XVFB_TMP/config-$wm"
	mkdir -p "$XDG_CONFIG_HOME"
	check game Talvane 0 "main window, $wm"
	check custom "Custom Level Settings" 0 "custom dialog, $wm"
	check scores "Best Times" 0 "best times, $wm"
	check alert Talvane 1 "alert, $wm"
}

for_each_wm check_all
echo "first frames: never black"

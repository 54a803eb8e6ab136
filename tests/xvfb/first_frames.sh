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
export XDG_CONFIG_HOME="$XVFB_TMP/config"
mkdir -p "$XDG_CONFIG_HOME"

# check <case of the program> <window name> <windows of that name before it> <label>
check() {
	local which=$1 name=$2 skip=$3 label=$4 log="$XVFB_TMP/watch-$RANDOM.log" watch i
	(cd "$XVFB_TMP" && exec "$watcher" "$name" "$skip" "$PANEL" 1.5) >"$log" 2>&1 &
	watch=$!
	XVFB_PIDS+=($watch)
	for i in $(seq 1 100); do
		grep -q '^watching' "$log" && break
		sleep 0.02
	done
	start_program env TALVANE_DISPLAY=sdl TALVANE_AUDIO=record "$program" "$which"
	wait "$watch"
	local status=$?
	kill "$PROGRAM_PID" 2>/dev/null
	wait "$PROGRAM_PID" 2>/dev/null
	sed "s/^/[$label] /" "$log"
	if [ $status -ne 0 ]; then
		cp "$XVFB_TMP/first-frames-bad.ppm" "${TMPDIR:-/tmp}/talvane-first-frame-bad.ppm" 2>/dev/null
		fail "[$label] a frame was neither drawn nor the panel colour (kept as ${TMPDIR:-/tmp}/talvane-first-frame-bad.ppm)"
	fi
}

for wm in none openbox; do
	start_xvfb
	[ "$wm" = openbox ] && start_openbox
	check game Talvane 0 "main window, $wm"
	check custom "Custom Level Settings" 0 "custom dialog, $wm"
	check scores "Best Times" 0 "best times, $wm"
	check alert Talvane 1 "alert, $wm"
	xvfb_cleanup
	XVFB_TMP=$(mktemp -d "${TMPDIR:-/tmp}/talvane-xvfb.XXXXXX")
	export XDG_CONFIG_HOME="$XVFB_TMP/config"
	mkdir -p "$XDG_CONFIG_HOME"
done
echo "first frames: never black"

#!/usr/bin/env bash
# Closing the game's main window while an alert is up, in real SDL windows under Xvfb, without
# a window manager and under openbox: the flag-limit alert (the main window's own thread
# waits, and its face must show the smiley meanwhile) and the custom dialog's width alert
# (the dialog's thread waits). Each time the game ends with status 0 soon after the close
# request, its settings written.
#
#   quit_alert.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

game="${1:?usage: quit_alert.sh <game build folder> <tests build folder>}/Talvane"
programs="${2:?usage: quit_alert.sh <game build folder> <tests build folder>}"
closer="$programs/xvfb_CloseWindowProgram"
custom="$programs/xvfb_QuitProgram"
for file in "$game" "$closer" "$custom"; do
	[ -x "$file" ] || fail "$file is not built"
done
need_tools Xvfb xwininfo xdotool import convert compare openbox xprop

# A private session bus, so that nothing waits for one that is not there.
if command -v dbus-launch >/dev/null 2>&1; then
	eval "$(dbus-launch --sh-syntax)"
	XVFB_PIDS+=("$DBUS_SESSION_BUS_PID")
fi

export HOME="$XVFB_TMP/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$XDG_CONFIG_HOME"
export TALVANE_DISPLAY=sdl TALVANE_AUDIO=record SDL_AUDIODRIVER=dummy

# The X ids of the mapped windows titled "Talvane" (the main window, and the alert once up).
talvane_windows() {
	local id
	for id in $(xdotool search --name '^Talvane$' 2>/dev/null); do
		xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
	done
}

wait_alert() {
	local i
	for i in $(seq 1 200); do
		[ "$(talvane_windows | wc -l)" -ge 2 ] && return 0
		kill -0 "$PROGRAM_PID" 2>/dev/null || fail "[$1] the game ended before its alert showed"
		sleep 0.05
	done
	fail "[$1] no alert after 10 s"
}

# Waits until the main window has stopped moving and has drawn; sets x y w h.
settle() {
	local info last="" steady=0 i
	for i in $(seq 1 60); do
		info=$(window_geometry Talvane)
		if [ "$info" = "$last" ]; then
			steady=$((steady + 1))
			[ $steady -ge 3 ] && break
		else
			steady=0
		fi
		last=$info
		sleep 0.1
	done
	read -r x y w h <<<"$info"
	sleep 0.5
}

# The face: 24 pixels square, centred above the field (whose top is 10 + 192 pixels above
# the window's bottom on the beginner board), in a fresh screenshot.
face_shot() {
	local shot="$XVFB_TMP/screen-$RANDOM.png"
	screenshot "$shot"
	convert "$shot" -crop "40x$((h - 202 - 20))+$((x + w / 2 - 20))+$((y + 20))" +repage "$1" \
		|| fail "cannot crop the face"
}

# Sends the close request to the main window and waits for the game to end; checks the
# status, the time it took and the settings file.
close_and_expect_exit() {
	local name=$1 main=$2 start end status elapsed
	rm -f "$XDG_CONFIG_HOME/Talvane"
	start=$(date +%s%N)
	"$closer" "$main" || fail "[$name] could not send the close request"
	wait_program 10
	status=$?
	end=$(date +%s%N)
	elapsed=$(( (end - start) / 1000000 ))
	[ "$status" -eq 0 ] || fail "[$name] the game exited with status $status"
	[ -s "$XDG_CONFIG_HOME/Talvane" ] || fail "[$name] no settings were written"
	echo "quit_alert [$name]: ended with status 0 ${elapsed} ms after the close request"
	[ "$elapsed" -lt 1000 ] || echo "quit_alert [$name]: note: over a second (a loaded machine?)"
}

flag_limit_case() {
	local name="flag limit, $1" main i tile
	start_program "$game"
	wait_window Talvane 10
	main=$(talvane_windows | head -n 1)
	settle
	face_shot "$XVFB_TMP/smiley.png"
	# Ten flags on the first row and a half, then one more: the field sits 10 pixels in
	# from the left and the bottom, its tiles 24 pixels square.
	for tile in 0,0 1,0 2,0 3,0 4,0 5,0 6,0 7,0 0,1 1,1 4,4; do
		IFS=, read -r cx cy <<<"$tile"
		xdotool mousemove $((x + 10 + cx * 24 + 12)) $((y + h - 202 + cy * 24 + 12)) click 3
		sleep 0.05
	done
	wait_alert "$name"
	sleep 0.3
	face_shot "$XVFB_TMP/during.png"
	if [ -n "${TALVANE_SHOTS:-}" ]; then
		mkdir -p "$TALVANE_SHOTS"
		cp "$XVFB_TMP/smiley.png" "$TALVANE_SHOTS/quit-alert-face-before.png"
		cp "$XVFB_TMP/during.png" "$TALVANE_SHOTS/quit-alert-face-during.png"
	fi
	differing=$(compare -metric AE "$XVFB_TMP/smiley.png" "$XVFB_TMP/during.png" null: 2>&1)
	if [ "$differing" != 0 ]; then
		cp "$XVFB_TMP/during.png" "${TMPDIR:-/tmp}/talvane-quit-alert-face.png" 2>/dev/null
		fail "[$name] the face during the alert is not the smiley ($differing pixels differ)"
	fi
	close_and_expect_exit "$name" "$main"
}

custom_width_case() {
	local name="custom width, $1" main
	start_program "$custom"
	wait_window "Custom Level Settings" 10
	main=$(talvane_windows | head -n 1)
	[ -n "$main" ] || fail "[$name] no main window"
	sleep 0.5
	# The width field has the focus: replace its value with one far too large, then leave it.
	dialog=$(xdotool search --name '^Custom Level Settings$' | head -n 1)
	xdotool windowactivate "$dialog" >/dev/null 2>&1
	sleep 0.2
	xdotool key --delay 30 End BackSpace BackSpace BackSpace 9 9 Tab
	wait_alert "$name"
	close_and_expect_exit "$name" "$main"
}

run_all() {
	flag_limit_case "$1"
	custom_width_case "$1"
}

start_xvfb
run_all "no window manager"
start_openbox
run_all openbox
echo "quit_alert: the game quits while alerts are up"

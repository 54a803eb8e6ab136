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

alert_shown() {
	[ "$(talvane_windows | wc -l)" -ge 2 ] && return 0
	running "$PROGRAM_PID" || fail "[$1] the game ended before its alert showed"
	return 1
}

wait_alert() {
	wait_until 10 alert_shown "$1" || fail "[$1] no alert after 10 s"
}

PANEL=E8E8E8

# Waits until the main window has stopped moving and has drawn; sets x y w h.
settle() {
	read -r x y w h <<<"$(settled_geometry Talvane)"
	expect_pixels "$((x + 3)),$((y + h - 3)),$PANEL" "$((x + w - 3)),$((y + h - 3)),$PANEL"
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

# True when the face in a fresh screenshot is the smiley taken before the game began.
face_is_smiley() {
	face_shot "$XVFB_TMP/during.png"
	differing=$(compare -metric AE "$XVFB_TMP/smiley.png" "$XVFB_TMP/during.png" null: 2>&1)
	[ "$differing" = 0 ]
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
	# Each flag shows before the pointer moves on: the display reads where a press was from
	# the pointer.
	local tx ty
	screenshot "$XVFB_TMP/flags.png"
	for tile in 0,0 1,0 2,0 3,0 4,0 5,0 6,0 7,0 0,1 1,1; do
		IFS=, read -r cx cy <<<"$tile"
		tx=$((x + 10 + cx * 24)) ty=$((y + h - 202 + cy * 24))
		xdotool mousemove $((tx + 12)) $((ty + 12)) click 3
		wait_for_change "$XVFB_TMP/flags.png" "$XVFB_TMP/flagged.png" "24x24+$tx+$ty" \
			|| fail "[$name] no flag on tile $tile"
		mv "$XVFB_TMP/flagged.png" "$XVFB_TMP/flags.png"
	done
	xdotool mousemove $((x + 10 + 4 * 24 + 12)) $((y + h - 202 + 4 * 24 + 12)) click 3
	wait_alert "$name"
	# The main window shows what it drew before its thread went into the alert.
	wait_until 10 face_is_smiley
	if [ -n "${TALVANE_SHOTS:-}" ]; then
		mkdir -p "$TALVANE_SHOTS"
		cp "$XVFB_TMP/smiley.png" "$TALVANE_SHOTS/quit-alert-face-before.png"
		cp "$XVFB_TMP/during.png" "$TALVANE_SHOTS/quit-alert-face-during.png"
	fi
	if ! face_is_smiley; then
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
	# The width field has the focus: replace its value with one far too large, then leave it.
	dialog=$(xdotool search --name '^Custom Level Settings$' | head -n 1)
	xdotool windowactivate "$dialog" >/dev/null 2>&1
	wait_until 10 focus_is "$dialog" || fail "[$name] the dialog never had the focus"
	xdotool key --delay 30 End BackSpace BackSpace BackSpace 9 9 Tab
	wait_alert "$name"
	close_and_expect_exit "$name" "$main"
}

run_all() {
	local label
	label=$(wm_label "$1")
	flag_limit_case "$label"
	custom_width_case "$label"
}

for_each_wm run_all
echo "quit_alert: the game quits while alerts are up"

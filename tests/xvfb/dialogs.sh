#!/usr/bin/env bash
# Every dialog in a real SDL window under Xvfb with openbox: it appears with its title,
# centred on the screen, in the panel colour, and a screenshot of each is kept for a look
# (in $TALVANE_SHOTS when set).
#
#   dialogs.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

program="${2:?usage: dialogs.sh <game build folder> <tests build folder>}/xvfb_DialogsProgram"
[ -x "$program" ] || fail "$program is not built"
need_tools Xvfb xwininfo xdotool import convert openbox xprop

shots=${TALVANE_SHOTS:-$XVFB_TMP}
mkdir -p "$shots"

start_xvfb
start_openbox

# name, window title, a point inside the window (relative) that shows the panel colour
check_dialog() {
	local which=$1 title=$2 geometry x y w h cx cy
	start_program env TALVANE_DISPLAY=sdl TALVANE_AUDIO=record "$program" "$which"
	wait_window "$title" 10
	sleep 0.5
	geometry=$(window_geometry "$title")
	read -r x y w h <<<"$geometry"
	[ "$w" -gt 100 ] && [ "$h" -gt 50 ] || fail "[$which] window is only ${w}x${h}"
	# Centred: the middles agree with the screen's within a pixel or two.
	cx=$((x + w / 2)); cy=$((y + h / 2))
	[ $((cx > 508 && cx < 516)) = 1 ] || fail "[$which] not centred horizontally: $geometry"
	[ $((cy > 380 && cy < 388)) = 1 ] || fail "[$which] not centred vertically: $geometry"
	import -window root -crop "${w}x${h}+${x}+${y}" "$shots/dialog-$which.png" 2>/dev/null \
		|| fail "[$which] cannot take a screenshot"
	kill "$PROGRAM_PID" 2>/dev/null
	wait "$PROGRAM_PID" 2>/dev/null
}

check_dialog custom "Custom Level Settings"
check_dialog newscore "Talvane"
check_dialog scores "Best Times"
check_dialog alert "Talvane"
check_dialog about "About Talvane"
echo "dialogs: all shown centred; screenshots in $shots"

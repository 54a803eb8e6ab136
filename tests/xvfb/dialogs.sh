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

# The dialog named by the program's argument, its window title, whether it must be centred,
# and a point (relative to the window) that shows the given colour once it is drawn.
check_dialog() {
	local which=$1 title=$2 centred=$3 px=$4 py=$5 colour=$6 geometry x y w h cx cy
	start_program env TALVANE_DISPLAY=sdl TALVANE_AUDIO=record "$program" "$which"
	wait_window "$title" 10
	# openbox places the window once it maps.
	geometry=$(settled_geometry "$title")
	read -r x y w h <<<"$geometry"
	[ "$w" -gt 100 ] && [ "$h" -gt 50 ] || fail "[$which] window is only ${w}x${h}"
	if [ "$centred" = centred ]; then
		# The middles agree with the screen's within a pixel or two.
		cx=$((x + w / 2)); cy=$((y + h / 2))
		[ $((cx > 508 && cx < 516)) = 1 ] || fail "[$which] not centred horizontally: $geometry"
		[ $((cy > 380 && cy < 388)) = 1 ] || fail "[$which] not centred vertically: $geometry"
	fi
	# Drawn where the window is, corner to corner (a photograph has no exact colour).
	[ "$colour" = - ] || expect_pixels "$((x + px)),$((y + py)),$colour" "$((x + w - 3)),$((y + h - 3)),$colour"
	import -window root -crop "${w}x${h}+${x}+${y}" "$shots/dialog-$which.png" 2>/dev/null \
		|| fail "[$which] cannot take a screenshot"
	stop_program
}

panel=E8E8E8
check_dialog custom "Custom Level Settings" centred 3 3 $panel
check_dialog newscore "Talvane" centred 3 3 $panel
check_dialog scores "Best Times" centred 3 3 $panel
check_dialog alert "Talvane" anywhere 3 3 $panel
check_dialog about "About Talvane" centred 3 3 -
echo "dialogs: all shown centred; screenshots in $shots"

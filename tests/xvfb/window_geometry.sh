#!/usr/bin/env bash
# A real SDL window under Xvfb, without and with a window manager, that is resized before it
# is first shown and then resized and moved while shown: each time its content area is where
# and as large as asked, and drawn to its edges. A move and a resize from outside are reported
# to it. Under openbox the close box asks it to quit. Every window message the display posts
# carries the fields of the display contract (tests/support/MessageFields.h).
#
#   window_geometry.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

program="${2:?usage: window_geometry.sh <game build folder> <tests build folder>}/xvfb_WindowGeometryProgram"
[ -x "$program" ] || fail "$program is not built"
need_tools Xvfb xwininfo xdotool import convert openbox xprop

TEAL=008080
RED=DC1E1E

# Checks the content of a window at x,y of width x height: teal from its top-left corner,
# the red square in its bottom-right corner, nothing of it beyond.
expect_content() {
	local x=$1 y=$2 w=$3 h=$4
	local right=$((x + w - 1)) bottom=$((y + h - 1))
	expect_pixels "$x,$y,$TEAL" "$right,$y,$TEAL" "$x,$bottom,$TEAL" \
		"$right,$bottom,$RED" "$((right - 9)),$((bottom - 9)),$RED" \
		"$((right - 10)),$((bottom - 10)),$TEAL"
}

# True once the window's last reported move is where the screen has it, and not where it was.
# Without a window manager SDL undoes a move it did not ask for while it still places the
# window: the move is made again until it holds.
move_reported() {
	want=$(window_geometry Geometry | awk '{ print "frame-moved", $1, $2 }')
	got=$(grep '^frame-moved' "$XVFB_LOG" | tail -n 1)
	if [ "$want" = "frame-moved 300 250" ]; then
		xdotool search --name '^Geometry$' windowmove 500 400
		return 1
	fi
	[ "$got" = "$want" ]
}

run_once() {
	local wm=$1 label
	label=$(wm_label "$wm")
	start_program env TALVANE_DISPLAY=sdl "$program"
	wait_window Geometry 20
	expect_geometry Geometry "100 100 300 200" 10
	expect_content 100 100 300 200

	xdotool mousemove 150 150 click 1
	xdotool key r
	expect_geometry Geometry "100 100 200 150" 10
	expect_content 100 100 200 150

	xdotool key m
	expect_geometry Geometry "300 250 200 150" 10
	expect_content 300 250 200 150

	# Moved by someone else (the window manager, or a tool without one): the window learns
	# where its content now is.
	xdotool search --name '^Geometry$' windowmove 500 400
	wait_until 10 move_reported \
		|| fail "[$label] after an outside move the window reported '$got', the screen has '$want'"
	expect_content $(window_geometry Geometry)

	# Resized from outside, where nobody holds the window to its fixed size (openbox does):
	# the window takes the size the screen gives it.
	if [ "$wm" = none ]; then
		xdotool search --name '^Geometry$' windowsize 260 180
		expect_line_soon "frame-resized 260 180"
		expect_content $(window_geometry Geometry)
	fi

	if [ "$wm" = openbox ]; then
		# The close box, through the window manager.
		xdotool mousemove 550 450 click 1 key alt+F4
	else
		xdotool key q
	fi
	wait_program 10 || fail "[$label] the program failed"
	if [ "$wm" = openbox ]; then
		expect_line "quit-requested"
	fi
	expect_line "quit"
	# Without a window manager nobody sends the window a close or (SDL undoes a move it did
	# not ask for while it still places the window) a move; openbox refuses the resize.
	local kind kinds="activated"
	[ "$wm" = none ] && kinds="$kinds resized"
	[ "$wm" = openbox ] && kinds="$kinds moved quit-requested"
	for kind in $kinds; do
		grep -q "^contract $kind " "$XVFB_LOG" || fail "[$label] the display posted no '$kind' message"
	done
	grep '^contract ' "$XVFB_LOG" | grep -v ' ok$' \
		&& fail "[$label] a window message broke the display contract"
	echo "ok: $label"
}

for_each_wm run_once

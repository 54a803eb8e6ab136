#!/usr/bin/env bash
# A real SDL window under Xvfb, without and with a window manager: its content area lands
# where it was asked for, it shows what its views drew, and xdotool clicks reach the right
# view at the right view point with the right buttons.
#
#   window_click.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

program="${2:?usage: window_click.sh <game build folder> <tests build folder>}/xvfb_WindowClickProgram"
[ -x "$program" ] || fail "$program is not built"
need_tools Xvfb xwininfo xdotool import convert openbox xprop

# Window frame (100, 100, 299, 249): 200 x 150 pixels at 100,100. The report view sits at
# (20, 10) in it, so its origin is at screen (120, 110); its red mark covers view (10..19,
# 10..19), screen (130..139, 120..129).
BLUE=2878C8
RED=DC1E1E
GREY=C8C8C8

run_once() {
	local label
	label=$(wm_label "$1")
	start_program env TALVANE_DISPLAY=sdl "$program" 2 20
	wait_window WindowClick 20
	expect_geometry WindowClick "100 100 200 150" 10

	expect_pixels \
		"130,120,$RED" "139,129,$RED" "140,130,$BLUE" "129,119,$BLUE" \
		"120,110,$BLUE" "119,110,$GREY" "120,109,$GREY" "279,239,$BLUE" "280,239,$GREY" \
		"279,240,$GREY" "100,100,$GREY" "299,249,$GREY"

	# A left click at screen (150, 130) is view point (30, 20); a right click at (160, 140)
	# is (40, 30).
	# The pointer moves on only once the first click has arrived where it was made.
	xdotool mousemove 150 130 click 1
	expect_line_soon "up 30 20 buttons=0"
	xdotool mousemove 160 140 click 3
	wait_program 10 || fail "[$label] the program failed"

	expect_line "down 30 20 buttons=1 clicks=1"
	expect_line "up 30 20 buttons=0"
	expect_line "down 40 30 buttons=2 clicks=1"
	expect_line "up 40 30 buttons=0"
	echo "ok: $label"
}

for_each_wm run_once


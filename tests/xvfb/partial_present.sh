#!/usr/bin/env bash
# A real SDL window under Xvfb changes small parts of itself: each change shows, and every
# other pixel keeps what it showed, also once the window has grown, once a window that covered
# part of it has gone, after a change made while it was hidden, and after a change to all of
# it once large, also when shown again; without a window manager and under openbox.
#
#   partial_present.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

program="${2:?usage: partial_present.sh <game build folder> <tests build folder>}/xvfb_PartialPresentProgram"
[ -x "$program" ] || fail "$program is not built"
need_tools Xvfb xwininfo import convert openbox xprop

# The window's content is at screen (100, 100), 300 x 200, then 350 x 230.
GREY=C8C8C8
RED=DC1E1E
BLUE=1E28D2
GREEN=1EB43C

step() {
	touch "$XVFB_TMP/$RUN/go-$1"
	wait_line "step $1" 10 || fail "[$RUN] the program did not get through step $1"
}

run_once() {
	RUN=$1
	[ "$RUN" = none ] && RUN=plain
	mkdir -p "$XVFB_TMP/$RUN"
	# The program's own time limit only keeps a lost run from staying behind; the script ends
	# it before then, and a loaded machine takes longer than a quiet one to get through.
	start_program env TALVANE_DISPLAY=sdl "$program" "$XVFB_TMP/$RUN" 180
	wait_window PartialPresent 20
	expect_geometry PartialPresent "100 100 300 200" 10
	expect_pixels "100,100,$GREY" "399,299,$GREY" "250,200,$GREY"

	step 1
	# (20, 20)-(59, 49) in the window: red, and nothing around it changed.
	expect_pixels "120,120,$RED" "159,149,$RED" "119,120,$GREY" "160,149,$GREY" \
		"120,119,$GREY" "159,150,$GREY" "100,100,$GREY" "399,299,$GREY" "300,220,$GREY"

	step 2
	expect_pixels "300,220,$BLUE" "359,269,$BLUE" "299,220,$GREY" "360,269,$GREY" \
		"120,120,$RED" "159,149,$RED" "100,100,$GREY" "399,299,$GREY" "399,100,$GREY"

	step 3
	# Grown to 350 x 230.
	expect_pixels "449,329,$GREY" "449,100,$GREY" "100,329,$GREY" "420,310,$GREY" \
		"120,120,$RED" "300,220,$BLUE"

	step 4
	# A red mark at (300, 200)-(339, 219) in the part it grew by.
	expect_pixels "400,300,$RED" "439,319,$RED" "440,319,$GREY" "399,300,$GREY" \
		"449,329,$GREY" "449,100,$GREY" "100,329,$GREY" "120,120,$RED" "300,220,$BLUE" \
		"100,100,$GREY" "250,250,$GREY" "359,269,$BLUE"

	step 5
	# A blue window over (140, 135)-(239, 234) on the screen.
	expect_pixels "140,135,$BLUE" "239,234,$BLUE" "159,149,$BLUE" "139,135,$RED" \
		"240,234,$GREY" "120,120,$RED" "300,220,$BLUE"

	step 6
	expect_pixels "159,149,$RED" "140,135,$RED" "160,150,$GREY" "239,234,$GREY" \
		"200,200,$GREY" "120,120,$RED" "300,220,$BLUE" "400,300,$RED"

	step 7
	# The mark made while hidden at (160, 250)-(199, 279), and all that was there before.
	expect_geometry PartialPresent "100 100 350 230" 10
	expect_pixels "160,250,$BLUE" "199,279,$BLUE" "159,250,$GREY" "200,279,$GREY" \
		"120,120,$RED" "159,149,$RED" "300,220,$BLUE" "400,300,$RED" "449,329,$GREY" \
		"100,100,$GREY"

	step 8
	# Grown to 1900 x 1200.
	expect_geometry PartialPresent "100 100 1900 1200" 10
	expect_pixels "1999,1299,$GREY" "1000,500,$GREY" "100,1299,$GREY" "120,120,$RED" \
		"160,250,$BLUE"

	step 9
	# All green but for the marks.
	expect_pixels "1999,1299,$GREEN" "1000,500,$GREEN" "100,100,$GREEN" "100,1299,$GREEN" \
		"1999,100,$GREEN" "1000,1000,$GREEN" "120,120,$RED" "160,250,$BLUE" "400,300,$RED"

	step 10
	expect_pixels "1999,1299,$GREEN" "1000,500,$GREEN" "100,100,$GREEN" "100,1299,$GREEN" \
		"1999,100,$GREEN" "1000,1000,$GREEN" "120,120,$RED" "160,250,$BLUE" "400,300,$RED"
	stop_program
	echo "ok: $RUN"
}

XVFB_SIZE=2200x1500
for_each_wm run_once

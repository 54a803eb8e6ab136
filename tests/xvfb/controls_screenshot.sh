#!/usr/bin/env bash
# The controls in a real SDL window under Xvfb: a window with every kind of control, its
# menu bar with an open submenu, and an alert run from the window's thread. Screenshots are
# kept in $TALVANE_SHOTS (default: a talvane-controls folder in the temporary directory).
# Runs once without a window manager and once under openbox.
#
#   controls_screenshot.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

program="${2:?usage: controls_screenshot.sh <game build folder> <tests build folder>}/xvfb_ControlsProgram"
[ -x "$program" ] || fail "$program is not built"
need_tools Xvfb xwininfo xdotool import convert openbox xprop

shots=${TALVANE_SHOTS:-${TMPDIR:-/tmp}/talvane-controls}
mkdir -p "$shots"

# Number of pixels of exactly one colour (RRGGBB) in a picture.
count_colour() {
	convert "$1" -alpha off -fill black +opaque "#$2" -fill white -opaque "#$2" \
		-format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null
}

selected=5C8CD6		# menu highlight (and the selection highlight of a text field)
panel=E8E8E8

# The highlighted pixels in the part of the screen the menus cover (into $shot).
highlighted() {
	import -window root -crop "420x200+${x}+${y}" "$shot" 2>/dev/null || fail "no screenshot"
	count_colour "$shot" $selected
}

# True once more than the given number of pixels are highlighted; false once at most.
more_highlighted() {
	[ "$(highlighted)" -gt "$1" ]
}

at_most_highlighted() {
	[ "$(highlighted)" -le "$1" ]
}

run_pass() {
	local pass=$1 x y w h shot before during after ax ay aw ah
	[ "$pass" = none ] && pass=plain
	start_program env TALVANE_DISPLAY=sdl TALVANE_AUDIO=record "$program"
	wait_window "Controls" 10
	expect_geometry "Controls" "40 40 380 300" 10
	read -r x y w h <<<"$(window_geometry Controls)"
	expect_pixels "$((x + w - 3)),$((y + 120)),$panel"

	shot="$shots/controls-$pass-window.png"
	import -window root -crop "${w}x${h}+${x}+${y}" "$shot" 2>/dev/null || fail "no screenshot"
	before=$(count_colour "$shot" $selected)

	# Open Settings, then hover Difficulty so that its submenu opens beside it.
	shot="$shots/controls-$pass-menu.png"
	xdotool mousemove $((x + 80)) $((y + 10)) click 1
	wait_until 10 shown_at_least menu 1 || fail "[$pass] the Settings menu did not open"
	xdotool mousemove $((x + 110)) $((y + 36))
	xdotool mousemove $((x + 120)) $((y + 37))
	wait_until 10 shown_at_least menu 2 || fail "[$pass] the submenu did not open"
	# The bar entry and two menu rows are highlighted once drawn.
	wait_until 10 more_highlighted $((before + 1500)) \
		|| fail "[$pass] no open menu to see: $(highlighted) highlighted pixels, $before before"

	xdotool key Escape
	wait_until 10 shown_at_most menu 1 || fail "[$pass] the submenu did not close on Escape"
	xdotool key Escape
	shot="$XVFB_TMP/closed.png"
	wait_until 10 at_most_highlighted $((before + 10)) || fail "[$pass] the menu did not close on Escape"

	# The alert: centred, modal, answered with Enter (its default, "OK", is button 1).
	xdotool key ctrl+l
	wait_window "Controls Alert" 10
	read -r ax ay aw ah <<<"$(settled_geometry 'Controls Alert')"
	[ "$aw" -gt 200 ] && [ "$ah" -gt 60 ] || fail "[$pass] the alert is only ${aw}x${ah}"
	local cx=$((ax + aw / 2)) cy=$((ay + ah / 2))
	[ $((cx > 508 && cx < 516 && cy > 380 && cy < 388)) = 1 ] \
		|| fail "[$pass] the alert is not centred: $ax $ay $aw $ah"
	expect_pixels "$((ax + 3)),$((ay + 3)),$panel" "$((ax + aw - 3)),$((ay + ah - 3)),$panel"
	import -window root -crop "${aw}x${ah}+${ax}+${ay}" "$shots/controls-$pass-alert.png" \
		2>/dev/null || fail "no screenshot"
	xdotool key Return
	expect_line_soon "alert answered 1"

	# Without a window manager nobody hands the focus back when the alert goes.
	local window
	window=$(xdotool search --name '^Controls$' | head -n 1)
	xdotool windowfocus "$window" 2>/dev/null
	wait_until 10 focus_is "$window" || fail "[$pass] the window did not get the keyboard back"
	xdotool key ctrl+q
	wait_program 10 || fail "[$pass] the program failed"
}

for_each_wm run_pass
echo "controls: window, menus and alert shown; screenshots in $shots"

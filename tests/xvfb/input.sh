#!/usr/bin/env bash
# Keyboard and pointer input through a real SDL window under Xvfb, without and with a window
# manager: each key arrives once with the right bytes and modifiers, a drag that leaves the
# window keeps reporting to it, and a popup is placed exactly, gets the keys without taking
# the focus from its parent, and hands the focus back when it closes; clicks and closing a
# window move the keyboard between windows as a window manager would.
#
#   input.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

program="${2:?usage: input.sh <game build folder> <tests build folder>}/xvfb_InputProgram"
[ -x "$program" ] || fail "$program is not built"
need_tools Xvfb xwininfo xdotool import convert openbox xprop

# The lines of one kind, in order.
lines_of() {
	grep -E "^$1( |$)" "$XVFB_LOG"
}

expect_lines() {
	local kind=$1 want=$2 got i
	for i in $(seq 1 100); do
		got=$(lines_of "$kind")
		[ "$(printf '%s\n' "$got" | wc -l)" -ge "$(printf '%s\n' "$want" | wc -l)" ] && break
		sleep 0.05
	done
	[ "$got" = "$want" ] || fail "[$label] '$kind' lines were:
$got
expected:
$want"
}

key_fields="be:surface:LONG bytes:CSTR key:LONG modifiers:LONG raw_char:LONG when:LLNG"
mouse_fields="be:surface:LONG be:window_where:BPNT buttons:LONG modifiers:LONG screen_where:BPNT when:LLNG"
wheel_fields="be:surface:LONG be:wheel_delta_x:FLOT be:wheel_delta_y:FLOT modifiers:LONG when:LLNG"

run_once() {
	label=$1
	start_program env TALVANE_DISPLAY=sdl "$program"
	wait_window Input 20
	expect_geometry Input "100 100 200 150" 3
	# Make sure the window has the keyboard, with or without a window manager.
	xdotool mousemove 150 130 click 1
	sleep 0.3

	# Each key once; text keys carry their text, shortcuts their own character.
	xdotool key --delay 40 ctrl+n shift+a a Return Escape Left BackSpace Delete Home alt+b \
		super+c
	sleep 0.5
	expect_lines key "key 6e raw=110 mods=402
key 41 raw=97 mods=101
key 61 raw=97 mods=0
key 0a raw=10 mods=0
key 1b raw=27 mods=0
key 1c raw=28 mods=0
key 08 raw=8 mods=0
key 7f raw=127 mods=0
key 01 raw=1 mods=0
key 62 raw=98 mods=4040
key 63 raw=99 mods=1004"

	# A character beyond ASCII arrives as its UTF-8 text. xdotool types it by remapping a key
	# for a moment, and the program may look the key up after the mapping went back: try a few
	# times, and nothing else may arrive meanwhile.
	local attempt
	for attempt in 1 2 3; do
		xdotool type --delay 60 'é'
		sleep 0.3
		grep -qxF "key c3a9 raw=233 mods=0" "$XVFB_LOG" && break
	done
	lines_of key | tail -n +12 | grep -vxF "key c3a9 raw=233 mods=0" \
		&& fail "[$label] typing é delivered something else"
	wait_line "key c3a9 raw=233 mods=0" || fail "[$label] typing é never delivered its text"

	# Press inside, leave the window to the upper left and far to the lower right, release
	# out there: the window hears all of it, in its own coordinates.
	xdotool mousemove 150 130 mousedown 1
	sleep 0.1
	xdotool mousemove 50 60
	sleep 0.2
	xdotool mousemove 600 500
	sleep 0.2
	xdotool mouseup 1
	sleep 0.3
	wait_line "wdown 50 30 buttons=1 clicks=1" || fail "[$label] no press at (50, 30)"
	wait_line "wmoved -50 -40 buttons=1" || fail "[$label] the drag to the upper left was not followed"
	wait_line "wmoved 500 400 buttons=1" || fail "[$label] the drag to the lower right was not followed"
	wait_line "wup 500 400 buttons=0" || fail "[$label] the release outside was not reported"

	# Buttons: the middle one, a double click, and a second button pressed while the first
	# is held, which reports both.
	local before
	before=$(lines_of 'w(down|up)' | wc -l)
	xdotool mousemove 160 150 click 2
	sleep 0.2
	xdotool mousemove 170 160 click --repeat 2 --delay 60 1
	# Past the double-click time, so the next press counts as a first one again.
	sleep 0.7
	xdotool mousemove 180 170 mousedown 1
	sleep 0.1
	xdotool mousedown 3
	sleep 0.1
	xdotool mouseup 3
	sleep 0.1
	xdotool mouseup 1
	sleep 0.3
	local buttons i
	for i in $(seq 1 100); do
		[ "$(lines_of 'w(down|up)' | wc -l)" -ge $((before + 10)) ] && break
		sleep 0.05
	done
	buttons=$(lines_of 'w(down|up)' | tail -n +$((before + 1)))
	[ "$buttons" = "wdown 60 50 buttons=4 clicks=1
wup 60 50 buttons=0
wdown 70 60 buttons=1 clicks=1
wup 70 60 buttons=0
wdown 70 60 buttons=1 clicks=2
wup 70 60 buttons=0
wdown 80 70 buttons=1 clicks=1
wdown 80 70 buttons=3 clicks=1
wup 80 70 buttons=1
wup 80 70 buttons=0" ] || fail "[$label] the buttons were reported as:
$buttons"

	# The wheel, in our direction: down is positive.
	xdotool mousemove 150 130 click 5
	sleep 0.1
	xdotool click 4
	sleep 0.3
	expect_lines wheel "wheel 0 1
wheel 0 -1"

	# The clipboard, set and read back from a window's thread.
	xdotool key k
	sleep 0.3
	wait_line "clipboard talvane clip é" || fail "[$label] the clipboard did not give back its text"

	# A popup: exactly placed, on top, fed the keys, and the parent stays active.
	local activations
	activations=$(lines_of activated | wc -l)
	xdotool key p
	wait_window Popup 5
	expect_geometry Popup "400 300 100 80" 3
	expect_pixels "400,300,1EA03C" "499,379,1EA03C" "500,380,000000" "150,130,2878C8"
	xdotool key x
	sleep 0.3
	wait_line "popup-key 78" || fail "[$label] the popup did not get the key"
	[ "$(lines_of activated | wc -l)" = "$activations" ] \
		|| fail "[$label] opening the popup changed the parent's activation"
	xdotool mousemove 420 330 click 1
	sleep 0.3
	wait_line "popup-down 20 30" || fail "[$label] the click on the popup was not at (20, 30)"
	wait_line "popup closed" || fail "[$label] the popup did not close"
	local i
	for i in $(seq 1 40); do
		xwininfo -name Popup 2>/dev/null | grep -q IsViewable || break
		sleep 0.05
	done
	xwininfo -name Popup 2>/dev/null | grep -q IsViewable && fail "[$label] the popup is still shown"

	# The keys come back to the window.
	xdotool key y
	sleep 0.3
	lines_of key | tail -n 1 | grep -qxF "key 79 raw=121 mods=0" || fail "[$label] the window did not get the key after the popup closed"

	# A second window takes the keys while it is the active one, a click gives them back to
	# the first, and when it closes the first has them again.
	xdotool key d
	wait_window Second 5
	expect_geometry Second "400 100 120 90" 3
	xdotool key --delay 100 s
	sleep 0.3
	wait_line "second-key 73" || fail "[$label] the new window did not get the key"
	xdotool mousemove 150 130 click 1
	sleep 0.3
	xdotool key t
	sleep 0.3
	lines_of key | tail -n 1 | grep -qxF "key 74 raw=116 mods=0" || fail "[$label] a click did not give the first window the keys"
	xdotool mousemove 450 150 click 1
	sleep 0.3
	xdotool key c
	sleep 0.5
	wait_line "second-key 63" || fail "[$label] a click did not give the second window the keys"
	xdotool key u
	sleep 0.3
	lines_of key | tail -n 1 | grep -qxF "key 75 raw=117 mods=0" || fail "[$label] the keys did not come back when the second window closed"

	# Every input message carries exactly the fields the display contract lists, the ones the
	# headless display's tests expect too.
	local kind fields
	for kind in "key-down $key_fields" "key-up $key_fields" "mouse-down $mouse_fields clicks:LONG" \
			"mouse-moved $mouse_fields" "mouse-up $mouse_fields" "wheel $wheel_fields"; do
		fields=$(echo "$kind" | tr ' ' '\n' | sed 1d | sort | tr '\n' ' ' | sed 's/ $//')
		grep -qxF "fields ${kind%% *} $fields" "$XVFB_LOG" \
			|| fail "[$label] the ${kind%% *} message's fields were: $(lines_of fields | grep " ${kind%% *} ")"
	done

	xdotool key z
	wait_program 10 || fail "[$label] the program failed"
	echo "ok: $label"
}

start_xvfb
run_once "without a window manager"

start_openbox
run_once "under openbox"

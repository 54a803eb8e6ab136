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

# True once there are at least the given number of lines of one kind.
count_at_least() {
	[ "$(lines_of "$1" | wc -l)" -ge "$2" ]
}

# Waits until the lines of one kind are at least as many as the given ones, then checks them.
expect_lines() {
	local kind=$1 want=$2 got
	wait_until 10 count_at_least "$kind" "$(printf '%s\n' "$want" | wc -l)"
	got=$(lines_of "$kind")
	[ "$got" = "$want" ] || fail "[$label] '$kind' lines were:
$got
expected:
$want"
}

# Waits until one more line of the kind than the given count has come.
wait_one_more() {
	wait_until 10 count_at_least "$1" $(($2 + 1)) || fail "[$label] no further '$1' line came"
}

# click_heard <x> <y>: a left click there, made again should the window not hear the press
# within two seconds. xdotool moves the pointer and presses at once, and right after a
# window was shown SDL now and then takes such a press as outside every window and drops it
# (a player's pointer is never that fast).
click_heard() {
	local attempt downs
	for attempt in 1 2 3; do
		downs=$(lines_of wdown | wc -l)
		xdotool mousemove "$1" "$2" click 1
		wait_until 2 count_at_least wdown $((downs + 1)) && return 0
	done
	fail "[$label] three clicks at ($1, $2) were not heard"
}

# True when the last key line is the given one.
last_key_is() {
	[ "$(lines_of key | tail -n 1)" = "$1" ]
}

run_once() {
	label=$(wm_label "$1")
	start_program env TALVANE_DISPLAY=sdl "$program"
	wait_window Input 20
	expect_geometry Input "100 100 200 150" 10
	local input
	input=$(xdotool search --name '^Input$' | head -n 1)
	# Make sure the window has the keyboard, with or without a window manager.
	xdotool mousemove 150 130 click 1
	wait_line "wup 50 30 buttons=0" || fail "[$label] the first click did not arrive"
	wait_until 10 focus_is "$input" || fail "[$label] the window never had the keyboard"

	# Each key once; text keys carry their text, shortcuts their own character.
	xdotool key --delay 40 ctrl+n shift+a a Return Escape Left BackSpace Delete Home alt+b \
		super+c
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
		wait_line "key c3a9 raw=233 mods=0" 2 && break
	done
	lines_of key | tail -n +12 | grep -vxF "key c3a9 raw=233 mods=0" \
		&& fail "[$label] typing é delivered something else"
	expect_line "key c3a9 raw=233 mods=0"

	# Press inside, leave the window to the upper left and far to the lower right, release
	# out there: the window hears all of it, in its own coordinates. Each step waits for the
	# window to hear the last, as a player's hand is slower than xdotool.
	local downs
	downs=$(lines_of wdown | wc -l)
	xdotool mousemove 150 130 mousedown 1
	wait_one_more wdown "$downs"
	lines_of wdown | tail -n 1 | grep -q "^wdown 50 30 buttons=1 " || fail "[$label] no press at (50, 30)"
	xdotool mousemove 50 60
	wait_line "wmoved -50 -40 buttons=1" || fail "[$label] the drag to the upper left was not followed"
	xdotool mousemove 600 500
	wait_line "wmoved 500 400 buttons=1" || fail "[$label] the drag to the lower right was not followed"
	xdotool mouseup 1
	wait_line "wup 500 400 buttons=0" || fail "[$label] the release outside was not reported"

	# Buttons: the middle one, a double click, and a second button pressed while the first
	# is held, which reports both. SDL counts a press as a further click within 32 pixels
	# each way and half a second of the last: the double click is far enough from the drag's
	# press, and the last press from the double click, to count as first ones.
	local before
	before=$(lines_of 'w(down|up)' | wc -l)
	xdotool mousemove 160 150 click 2
	wait_until 10 count_at_least 'w(down|up)' $((before + 2))
	xdotool mousemove 190 170 click --repeat 2 --delay 60 1
	wait_until 10 count_at_least 'w(down|up)' $((before + 6))
	xdotool mousemove 240 200 mousedown 1
	wait_until 10 count_at_least 'w(down|up)' $((before + 7))
	xdotool mousedown 3
	wait_until 10 count_at_least 'w(down|up)' $((before + 8))
	xdotool mouseup 3
	wait_until 10 count_at_least 'w(down|up)' $((before + 9))
	xdotool mouseup 1
	wait_until 10 count_at_least 'w(down|up)' $((before + 10))
	local buttons
	buttons=$(lines_of 'w(down|up)' | tail -n +$((before + 1)))
	[ "$buttons" = "wdown 60 50 buttons=4 clicks=1
wup 60 50 buttons=0
wdown 90 70 buttons=1 clicks=1
wup 90 70 buttons=0
wdown 90 70 buttons=1 clicks=2
wup 90 70 buttons=0
wdown 140 100 buttons=1 clicks=1
wdown 140 100 buttons=3 clicks=1
wup 140 100 buttons=1
wup 140 100 buttons=0" ] || fail "[$label] the buttons were reported as:
$buttons"

	# The wheel, in our direction: down is positive.
	xdotool mousemove 150 130 click 5
	wait_one_more wheel 0
	xdotool click 4
	expect_lines wheel "wheel 0 1
wheel 0 -1"

	# The clipboard, set and read back from a window's thread.
	xdotool key k
	wait_line "clipboard talvane clip é" || fail "[$label] the clipboard did not give back its text"

	# A popup: exactly placed, on top, fed the keys, and the parent stays active.
	local activations
	activations=$(lines_of activated | wc -l)
	xdotool key p
	wait_window Popup 5
	expect_geometry Popup "400 300 100 80" 10
	expect_pixels "400,300,1EA03C" "499,379,1EA03C" "500,380,000000" "150,130,2878C8"
	xdotool key x
	wait_line "popup-key 78" || fail "[$label] the popup did not get the key"
	[ "$(lines_of activated | wc -l)" = "$activations" ] \
		|| fail "[$label] opening the popup changed the parent's activation"
	xdotool mousemove 420 330 click 1
	wait_line "popup-down 20 30" || fail "[$label] the click on the popup was not at (20, 30)"
	wait_line "popup closed" || fail "[$label] the popup did not close"
	wait_until 10 shown_at_most Popup 0 || fail "[$label] the popup is still shown"

	# The keys come back to the window.
	xdotool key y
	wait_until 10 last_key_is "key 79 raw=121 mods=0" \
		|| fail "[$label] the window did not get the key after the popup closed"

	# A second window takes the keys while it is the active one, a click gives them back to
	# the first, and when it closes the first has them again.
	local active
	xdotool key d
	wait_window Second 5
	expect_geometry Second "400 100 120 90" 10
	settled_geometry Second >/dev/null
	wait_line "second-activated 1" || fail "[$label] the new window was not activated"
	xdotool key s
	wait_line "second-key 73" || fail "[$label] the new window did not get the key"
	active=$(grep -c '^activated 1$' "$XVFB_LOG")
	click_heard 150 130
	wait_until 10 count_at_least 'activated 1' $((active + 1)) \
		|| fail "[$label] a click did not activate the first window"
	xdotool key t
	wait_until 10 last_key_is "key 74 raw=116 mods=0" \
		|| fail "[$label] a click did not give the first window the keys"
	active=$(grep -c '^second-activated 1$' "$XVFB_LOG")
	xdotool mousemove 450 150 click 1
	wait_until 10 count_at_least 'second-activated 1' $((active + 1)) \
		|| fail "[$label] a click did not activate the second window"
	active=$(grep -c '^activated 1$' "$XVFB_LOG")
	xdotool key c
	wait_line "second-key 63" || fail "[$label] a click did not give the second window the keys"
	wait_until 10 count_at_least 'activated 1' $((active + 1)) \
		|| fail "[$label] the first window was not activated when the second closed"
	xdotool key u
	wait_until 10 last_key_is "key 75 raw=117 mods=0" \
		|| fail "[$label] the keys did not come back when the second window closed"

	# Every input message carries exactly the fields of the display contract, the list the
	# headless display's tests check too (tests/support/MessageFields.h).
	local kind
	for kind in key-down key-up mouse-down mouse-moved mouse-up wheel activated; do
		grep -qxF "contract $kind ok" "$XVFB_LOG" \
			|| fail "[$label] no $kind message with the contract's fields came"
	done
	grep '^contract ' "$XVFB_LOG" | grep -v ' ok$' \
		&& fail "[$label] a message broke the display contract"

	xdotool key z
	wait_program 10 || fail "[$label] the program failed"
	echo "ok: $label"
}

for_each_wm run_once

#!/usr/bin/env bash
# The best-time dialog that a winning click opens takes the keyboard focus every time, so
# the name the player types goes to it and not to the board: 20 tries without a window
# manager, 10 under openbox, 5 after a window manager went away.
#
#   dialog_focus.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

program="${2:?usage: dialog_focus.sh <game build folder> <tests build folder>}/xvfb_DesktopProgram"
[ -x "$program" ] || fail "$program is not built"
need_tools Xvfb xwininfo xdotool xprop

# The id of the shown window with this name that is not the given one, once there is one.
other_window() {
	local name=$1 not=$2 i id
	for i in $(seq 1 200); do
		for id in $(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null); do
			[ "$id" != "$not" ] && { echo "$id"; return 0; }
		done
		kill -0 "$PROGRAM_PID" 2>/dev/null || break
		sleep 0.02
	done
	return 1
}

try_once() {
	local label=$1 main dialog tile focus i name
	export XDG_CONFIG_HOME="$XVFB_TMP/config-$label"
	mkdir -p "$XDG_CONFIG_HOME"
	start_program env TALVANE_DISPLAY=sdl TALVANE_AUDIO=record "$program" win
	wait_window Talvane 10
	main=$(other_window Talvane 0) || fail "[$label] no main window"
	for i in $(seq 1 100); do
		tile=$(sed -n 's/^tile //p' "$XVFB_LOG")
		[ -n "$tile" ] && break
		sleep 0.05
	done
	[ -n "$tile" ] || fail "[$label] the program gave no tile"
	# The main window has the focus before the click, as it has when the player plays.
	for i in $(seq 1 100); do
		[ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ] && break
		sleep 0.02
	done
	[ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ] || fail "[$label] the main window never had the focus"

	xdotool mousemove $tile click 3
	dialog=$(other_window Talvane "$main") || fail "[$label] no best-time dialog"
	# Shown means focused: the player starts typing as soon as it is there.
	for i in $(seq 1 25); do
		focus=$(xdotool getwindowfocus 2>/dev/null)
		[ "$focus" = "$dialog" ] && break
		sleep 0.02
	done
	[ "$focus" = "$dialog" ] \
		|| fail "[$label] the focus is on $focus, not on the best-time dialog $dialog (main $main)"
	name="Zed$label"
	xdotool type --delay 20 "$name"
	xdotool key Return
	for i in $(seq 1 100); do
		grep -qx "best $name" "$XVFB_LOG" && break
		sleep 0.05
	done
	grep -qx "best $name" "$XVFB_LOG" || fail "[$label] the typed name did not reach the dialog"
	kill "$PROGRAM_PID" 2>/dev/null
	wait "$PROGRAM_PID" 2>/dev/null
}

start_xvfb
for n in $(seq 1 20); do
	try_once "$n"
done
echo "without a window manager: the dialog had the focus 20 times of 20"
xvfb_cleanup
XVFB_TMP=$(mktemp -d "${TMPDIR:-/tmp}/talvane-xvfb.XXXXXX")

start_xvfb
start_openbox
for n in $(seq 1 10); do
	try_once "wm$n"
done
echo "under openbox: the dialog had the focus 10 times of 10"
xvfb_cleanup
XVFB_TMP=$(mktemp -d "${TMPDIR:-/tmp}/talvane-xvfb.XXXXXX")

# A window manager that went away may leave its mark on the root window, naming a window
# that no longer exists: there is still nobody to hand out the focus.
start_xvfb
xprop -root -f _NET_SUPPORTING_WM_CHECK 32x -set _NET_SUPPORTING_WM_CHECK 0x3fffff0 \
	|| fail "cannot set the root window's property"
for n in $(seq 1 5); do
	try_once "gone$n"
done
echo "after a window manager went away: the dialog had the focus 5 times of 5"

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

try_once() {
	local label=$1 main dialog tile name
	export XDG_CONFIG_HOME="$XVFB_TMP/config-$label"
	mkdir -p "$XDG_CONFIG_HOME"
	start_program env TALVANE_DISPLAY=sdl TALVANE_AUDIO=record "$program" win
	wait_window Talvane 10
	main=$(other_window Talvane 0) || fail "[$label] no main window"
	tile=$(program_says tile) || fail "[$label] the program gave no tile"
	# The main window has the focus before the click, as it has when the player plays.
	wait_until 10 focus_is "$main" || fail "[$label] the main window never had the focus"

	xdotool mousemove $tile click 3
	dialog=$(other_window Talvane "$main") || fail "[$label] no best-time dialog"
	# Shown means focused: the player starts typing as soon as it is there.
	wait_until 2 focus_is "$dialog" \
		|| fail "[$label] the focus is on $(xdotool getwindowfocus 2>/dev/null), not on the best-time dialog $dialog (main $main)"
	name="Zed$label"
	xdotool type --delay 20 "$name"
	xdotool key Return
	wait_line "best $name" || fail "[$label] the typed name did not reach the dialog"
	stop_program
}

# A window manager that went away may leave its mark on the root window, naming a window
# that no longer exists: there is still nobody to hand out the focus.
start_gone() {
	xprop -root -f _NET_SUPPORTING_WM_CHECK 32x -set _NET_SUPPORTING_WM_CHECK 0x3fffff0 \
		|| fail "cannot set the root window's property"
}

# try_all <window manager>: the tries under it, each on a settings folder of its own.
try_all() {
	local tries label n
	case "$1" in
		none) tries=20 label="without a window manager";;
		openbox) tries=10 label="under openbox";;
		gone) tries=5 label="after a window manager went away";;
	esac
	for n in $(seq 1 "$tries"); do
		try_once "$1$n"
	done
	echo "$label: the dialog had the focus $tries times of $tries"
}

XVFB_WMS="none openbox gone"
for_each_wm try_all

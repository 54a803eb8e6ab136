#!/usr/bin/env bash
# The game lets the screen saver come on: a puzzle left open must not keep the screen lit
# (SDL holds the screen saver off unless told otherwise). Without a window manager and under
# openbox, the server's screen saver, set to one second, comes on while the game waits.
#
#   screen_saver.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

game="${1:?usage: screen_saver.sh <game build folder> <tests build folder>}/Talvane"
tools="${2:?usage: screen_saver.sh <game build folder> <tests build folder>}/xvfb_DesktopToolsProgram"
for file in "$game" "$tools"; do
	[ -x "$file" ] || fail "$file is not built"
done
need_tools Xvfb xwininfo xprop openbox

export HOME="$XVFB_TMP/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$XDG_CONFIG_HOME"
export TALVANE_DISPLAY=sdl TALVANE_AUDIO=record SDL_AUDIODRIVER=dummy

start_xvfb
for desktop in "no window manager" openbox; do
	[ "$desktop" = openbox ] && start_openbox
	start_program "$game"
	wait_window Talvane 20
	state=$("$tools" screensaver 1 10) \
		|| fail "[$desktop] the screen saver did not come on while the game ran ($state)"
	kill -0 "$PROGRAM_PID" 2>/dev/null || fail "[$desktop] the game ended meanwhile"
	echo "screen_saver [$desktop]: $state"
	kill "$PROGRAM_PID"
	wait "$PROGRAM_PID" 2>/dev/null
done
echo "ok: the screen saver comes on while the game runs"

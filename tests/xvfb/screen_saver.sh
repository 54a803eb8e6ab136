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

run_case() {
	local label
	label=$(wm_label "$1")
	start_program "$game"
	wait_window Talvane 20
	state=$("$tools" screensaver 1 10) \
		|| fail "[$label] the screen saver did not come on while the game ran ($state)"
	running "$PROGRAM_PID" || fail "[$label] the game ended meanwhile"
	echo "screen_saver [$label]: $state"
	stop_program
}

for_each_wm run_case
echo "ok: the screen saver comes on while the game runs"

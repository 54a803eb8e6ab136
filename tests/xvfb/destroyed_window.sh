#!/usr/bin/env bash
# Windows destroyed by another client (XDestroyWindow, as `xdotool windowclose` does) are
# closed as if their close box was used, and nothing waits for ever on a window that is gone.
# Without a window manager, under openbox and under a window manager of the test's own:
#   - with the Best Times and About windows open, the main window destroyed: the game saves
#     its settings and ends with status 0 at once;
#   - the Best Times and About windows destroyed: each goes, the game plays on, and a SIGTERM
#     then ends it with status 0, its settings saved.
#
#   destroyed_window.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

game="${1:?usage: destroyed_window.sh <game build folder> <tests build folder>}/Talvane"
tools="${2:?usage: destroyed_window.sh <game build folder> <tests build folder>}/xvfb_DesktopToolsProgram"
for file in "$game" "$tools"; do
	[ -x "$file" ] || fail "$file is not built"
done
need_tools Xvfb xwininfo xdotool openbox xprop

export TALVANE_DISPLAY=sdl TALVANE_AUDIO=record SDL_AUDIODRIVER=dummy

window_gone() { ! xdotool search --name "^$1\$" >/dev/null 2>&1; }

# Chooses an item of the Game menu, given by its distance from the menu's bottom, and waits
# for the window it opens.
choose() {
	local above_bottom=$1 title=$2 x y w h mx my mw mh
	read -r x y w h <<<"$(window_geometry Talvane)"
	xdotool mousemove $((x + 20)) $((y + 10)) click 1
	wait_until 5 menu_open \
		|| fail "[$label] the Game menu did not open"
	read -r mx my mw mh <<<"$(open_menus | head -n 1)"
	xdotool mousemove $((mx + 20)) $((my + mh - above_bottom)) click 1
	wait_until 10 window_up "$title" \
		|| fail "[$label] no '$title' window"
}

# Destroys the (first) window of this title from another client.
destroy() {
	local id
	id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
	[ -n "$id" ] || fail "[$label] no window '$1' to destroy"
	xdotool windowclose "$id" || fail "[$label] could not destroy '$1'"
}

start_game() {
	export HOME="$XVFB_TMP/home-$RANDOM"
	export XDG_CONFIG_HOME="$HOME/.config"
	mkdir -p "$XDG_CONFIG_HOME"
	start_program "$game"
	wait_window Talvane 20
	# Settled once the menu answers.
	choose 47 "Best Times"
	choose 16 "About Talvane"
}

# Waits for the game's end; checks status, time and the settings file.
expect_clean_end() {
	local what=$1 start=$2 status end
	wait_program 10
	status=$?
	end=$(date +%s%N)
	[ "$status" -eq 0 ] || fail "[$label] after $what the game ended with status $status"
	[ -s "$XDG_CONFIG_HOME/Talvane" ] || fail "[$label] after $what no settings were saved"
	echo "destroyed_window [$label]: after $what the game ended with status 0 in $(((end - start) / 1000000)) ms, settings saved"
}

run_case() {
	label=$(wm_label "$1")
	local start
	start_game
	start=$(date +%s%N)
	destroy Talvane
	expect_clean_end "its main window was destroyed" "$start"

	start_game
	destroy "About Talvane"
	wait_until 5 window_gone "About Talvane" \
		|| fail "[$label] the destroyed About window is still listed"
	destroy "Best Times"
	wait_until 5 window_gone "Best Times" \
		|| fail "[$label] the destroyed Best Times window is still listed"
	kill -0 "$PROGRAM_PID" 2>/dev/null || fail "[$label] the game ended with its dialogs"
	window_up Talvane || fail "[$label] the main window went with its dialogs"
	start=$(date +%s%N)
	kill -TERM "$PROGRAM_PID"
	expect_clean_end "its dialogs were destroyed and a SIGTERM came" "$start"
}

# The test's own window manager, which centres every window and refuses every move.
start_centring() {
	"$tools" wm >"$XVFB_TMP/centring.log" 2>&1 &
	XVFB_PIDS+=($!)
	wait_until 10 grep -qx managing "$XVFB_TMP/centring.log" \
		|| fail "the test's window manager did not start: $(cat "$XVFB_TMP/centring.log")"
}

XVFB_WMS="none openbox centring"
for_each_wm run_case
echo "ok: windows destroyed by another client close as if closed, and the game ends cleanly"

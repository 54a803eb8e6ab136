#!/usr/bin/env bash
# The real game in an SDL window under Xvfb (1024 x 768), without and with openbox, started
# with settings whose board outgrows the screen where the window opens: the "Large" theme
# at Expert, and a hand-edited 400 x 250 custom board with "Large"; and "Large" at Beginner,
# which fits where it opens, switched to Expert through the menus while shown. Each time the
# window lies wholly on the screen and is drawn to its edges. Then on screens too small for
# the boards at their tile size (640 x 480 and 320 x 200), where the tiles are drawn smaller.
#
#   game_fits_screen.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

game="${1:?usage: game_fits_screen.sh <game build folder> <tests build folder>}/Talvane"
writer="${2:?usage: game_fits_screen.sh <game build folder> <tests build folder>}/xvfb_SettingsProgram"
[ -x "$game" ] || fail "$game is not built"
[ -x "$writer" ] || fail "$writer is not built"
need_tools Xvfb xwininfo xdotool import convert openbox xprop

PANEL=E8E8E8
SCREEN_W=1024
SCREEN_H=768

start_game() {
	local label=$1
	shift
	export XDG_CONFIG_HOME="$XVFB_TMP/config-$RANDOM"
	mkdir -p "$XDG_CONFIG_HOME"
	"$writer" "$XDG_CONFIG_HOME/Talvane" "$@" || fail "[$label] cannot write the settings"
	start_program env TALVANE_DISPLAY=sdl TALVANE_AUDIO=record SDL_AUDIODRIVER=dummy \
		${GAME_SCALE:+TALVANE_SCALE=$GAME_SCALE} "$game"
	wait_window Talvane 20
}

# check <label> <expected width or -> <settings fields...>
check() {
	local label=$1 want_width=$2
	shift 2
	start_game "$label" "$@"
	expect_on_screen "$label" "$want_width"
}

width_is() {
	local x y w h
	read -r x y w h <<<"$(window_geometry Talvane)"
	[ "$w" = "$1" ]
}

# expect_on_screen <label> <expected width or ->: the running game's window.
expect_on_screen() {
	local label=$1 want_width=$2 x y w h
	[ "$want_width" = - ] || wait_until 10 width_is "$want_width" \
		|| fail "[$label] window is $(window_geometry Talvane | cut -d' ' -f3) wide, expected $want_width"
	read -r x y w h <<<"$(settled_geometry Talvane)"
	[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le $SCREEN_W ] \
		&& [ $((y + h)) -le $SCREEN_H ] \
		|| fail "[$label] window at $x,$y ${w}x${h} leaves the $SCREEN_W x $SCREEN_H screen"
	# Drawn: the panel shows in the margins below the field and right of the menus (30 units
	# down, below the menu bar).
	expect_pixels "$((x + 3)),$((y + h - 3)),$PANEL" "$((x + w - 3)),$((y + h - 3)),$PANEL" \
		"$((x + w - 3)),$((y + 30 * ${GAME_SCALE:-1})),$PANEL"
	echo "ok: [$label] window at $x,$y ${w}x${h}"
	stop_program
}

# Grown while shown: a window that fits stays where it opened, then Settings > Difficulty >
# Expert (picked with the keyboard once the menu is open) makes it outgrow the screen.
check_grown_while_shown() {
	local label="$1: Large from Beginner to Expert" x y w h
	start_game "$label" theme=Large level=0
	read -r x y w h <<<"$(settled_geometry Talvane)"
	[ "$x $y" = "100 100" ] || fail "[$label] a window that fits opened at $x,$y, not 100,100"
	xdotool mousemove $((x + 70)) $((y + 10)) click 1
	wait_until 10 shown_at_least menu 1 || fail "[$label] the Settings menu did not open"
	xdotool key Down Right
	wait_until 10 shown_at_least menu 2 || fail "[$label] the Difficulty menu did not open"
	xdotool key Down Down Return
	expect_on_screen "$label" 980
}

run_cases() {
	local wm=$1
	check_grown_while_shown "$wm"
	# 30 tiles of 32 pixels and the margins.
	check "$wm: Large at Expert" 980 theme=Large level=2
	check "$wm: Large with a 400 x 250 custom board" - theme=Large level=3 \
		customwidth=400 customheight=250 customcount=20000
}

for_each_wm run_cases

# Smaller screens, without a window manager: Expert's 30 tiles of 20 pixels on 640 x 480;
# on 320 x 200 Beginner, and "Large" at Expert in the built-in images' smallest tiles.
SCREEN_W=640 SCREEN_H=480
start_xvfb 640x480
check "640 x 480: Expert" 620 level=2
SCREEN_W=320 SCREEN_H=200
start_xvfb 320x200
check "320 x 200: Beginner" - level=0
check "320 x 200: Large at Expert" 260 theme=Large level=2
# A scale at which even the smallest tiles leave the screen (Expert at 4 on 1024 x 768, a
# 256 x 192 screen in units): the game opens at 3, with 30 tiles of 10 units.
SCREEN_W=1024 SCREEN_H=768
start_xvfb 1024x768
GAME_SCALE=4 check "1024 x 768 at scale 4: Expert" 960 level=2
echo "game_fits_screen: every window on the screen"

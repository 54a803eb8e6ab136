#!/usr/bin/env bash
# The real game's menus on a headless sway: a click on a title opens its menu right under it,
# an item of it works (High Scores… opens the best times, which the compositor's close request
# closes), a click outside closes a menu, and a submenu opens from its item and its items work (Settings, Difficulty,
# Intermediate makes the board 16 x 16).
#
#   menus.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"
GAME_DIR=${1:?usage: menus.sh <game build folder> <tests build folder>}
TESTS_BUILD=${2:?usage: menus.sh <game build folder> <tests build folder>}
need_sway jq grim
find_python
game=$(stage_game "$GAME_DIR") || exit 1

# The menu look: a bar 21 units high, titles from 4 units in, items 22 units high below a pad of
# 4, separators 9.
BAR=21

start_sway 1024x768 1
start_program XDG_CONFIG_HOME="$(fresh_config menus)" "$game"
wait_window talvane 20
wait_rect_settled talvane
read -r x y w h <<<"$RECT"
shot_settled "$WL_TMP/closed.png"

# Prints "left top right bottom" of what a menu changed in the window below the bar (the
# compositor's frame around the window changes with the focus; the menus fit in the window).
menu_box() {
	pixels changed "$1" "$2" "$x" $((y + BAR)) "$w" $((h - BAR))
}

# Game: the menu's top left corner is the title's bottom left one.
click $((x + 20)) $((y + 10))
shot_until_changed "$WL_TMP/closed.png" "$WL_TMP/game.png" "no menu opened under Game" \
	"$x" $((y + BAR)) "$w" 40
shot_settled "$WL_TMP/game.png"
read -r left top right bottom <<<"$(menu_box "$WL_TMP/closed.png" "$WL_TMP/game.png")"
[ $((left >= x && left <= x + 8)) = 1 ] && [ $((top >= y + BAR - 1 && top <= y + BAR + 2)) = 1 ] \
	|| fail "the Game menu is at ($left, $top), the window at ($x, $y)"
[ $((bottom - top >= 110 && right - left >= 110)) = 1 ] \
	|| fail "the Game menu is only $((right - left + 1)) x $((bottom - top + 1))"

# High Scores… is the third item, under two separators.
click $((left + 40)) $((top + 4 + 2 * 22 + 2 * 9 + 11))
wait_window "Best Times" 10
as_wayland_user swaymsg '[title="Best Times"] kill' >/dev/null \
	|| fail "swaymsg could not close the best times"
wait_until 5 "the best times did not close on the compositor's request" \
	eval '! window_shown "Best Times"'
echo "ok: Game, High Scores…"

# A click outside the window closes an open menu and does nothing else.
park_pointer
shot_settled "$WL_TMP/closed.png"
click $((x + 20)) $((y + 10))
shot_until_changed "$WL_TMP/closed.png" "$WL_TMP/open.png" "the Game menu did not open again" \
	"$x" $((y + BAR)) "$w" 40
click $((x + w + 100)) $((y + h / 2))
park_pointer
menu_closed() {
	screenshot "$WL_TMP/after.png"
	[ "$(pixels changed "$WL_TMP/closed.png" "$WL_TMP/after.png" "$x" $((y + BAR)) "$w" $((h - BAR)))" = none ]
}
wait_until 5 "a click outside did not close the Game menu" menu_closed
program_running || fail "the game ended"
echo "ok: a click outside closes a menu"

# Settings, then Difficulty (its first item), then Intermediate (the submenu's second).
park_pointer
shot_settled "$WL_TMP/closed.png"
click $((x + 92)) $((y + 10))
shot_until_changed "$WL_TMP/closed.png" "$WL_TMP/settings.png" "no menu opened under Settings" \
	$((x + 60)) $((y + BAR)) 60 40
shot_settled "$WL_TMP/settings.png"
read -r left top right bottom <<<"$(menu_box "$WL_TMP/closed.png" "$WL_TMP/settings.png")"
[ $((left >= x + 40 && left <= x + 70)) = 1 ] && [ $((top >= y + BAR - 1 && top <= y + BAR + 2)) = 1 ] \
	|| fail "the Settings menu is at ($left, $top), the window at ($x, $y)"
pointer_move $((left + 40)) $((top + 4 + 11))
shot_until_changed "$WL_TMP/settings.png" "$WL_TMP/difficulty.png" \
	"no submenu opened from Difficulty" $((right + 1)) "$top" 100 60
shot_settled "$WL_TMP/difficulty.png"
read -r sleft stop sright sbottom <<<"$(pixels changed "$WL_TMP/settings.png" "$WL_TMP/difficulty.png" \
	$((right + 1)) $((top - 20)) 200 150)"
[ $((sleft >= right - 4 && sleft <= right + 4)) = 1 ] \
	&& [ $((stop >= top && stop <= top + 4)) = 1 ] \
	|| fail "the Difficulty submenu is at ($sleft, $stop), its item's right edge at $right, top at $((top + 4))"
click $((sleft + 40)) $((stop + 4 + 22 + 11))
intermediate() {
	[ "$(window_rect talvane | cut -d' ' -f3)" = 404 ]
}
wait_until 5 "Intermediate did not make the board 16 tiles wide (the window is $(window_rect talvane))" \
	intermediate
echo "ok: Settings, Difficulty, Intermediate"
program_running || fail "the game ended"
echo PASS

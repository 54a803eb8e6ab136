#!/usr/bin/env bash
# The real game as a native Wayland client on a headless sway: its main window maps floating
# (it cannot be resized), with the desktop entry's name as app id, the title "Talvane" and the
# beginner size; its first frame is drawn; a drag released outside the window opens nothing,
# one released on another tile acts on that tile, a click on the face starts a new game, a
# click opens the tile under the pointer, and Ctrl+N starts a new game again.
#
#   game_click.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"
GAME_DIR=${1:?usage: game_click.sh <game build folder> <tests build folder>}
TESTS_BUILD=${2:?usage: game_click.sh <game build folder> <tests build folder>}
need_sway jq grim
find_python
game=$(stage_game "$GAME_DIR") || exit 1

start_sway 1024x768 1
start_program XDG_CONFIG_HOME="$(fresh_config click)" "$game"
wait_window talvane 20
wait_rect_settled talvane
read -r x y w h <<<"$RECT"
[ "$(window_field talvane .type)" = floating_con ] || fail "the main window is not floating"
[ "$(window_field talvane .name)" = Talvane ] \
	|| fail "the main window is titled '$(window_field talvane .name)'"
[ "$w $h" = "212 260" ] || fail "the main window is ${w}x$h, not the beginner board's 212x260"

shot=$WL_TMP/first.png
screenshot "$shot"
[ "$(pixels colours "$shot" $RECT)" -gt 4 ] || fail "the window shows no drawing"
shot_settled "$WL_TMP/before.png"
[ "$(pixels closed "$WL_TMP/before.png" $RECT 1)" = 64 ] \
	|| fail "not every tile looks closed before the first click"

# Pressed on tile (3, 3), released outside, right and below: nothing opens.
read -r px py <<<"$(tile_point 3 3)"
drag "$px" "$py" $((x + w + 60)) $((y + h + 40))
shot_settled "$WL_TMP/outside.png"
opened=$(pixels tiles "$WL_TMP/before.png" "$WL_TMP/outside.png" $RECT 1)
[ -z "$opened" ] || fail "a drag released outside the window opened tiles: $(echo $opened)"

# Pressed on tile (6, 1), released on tile (1, 6): that one opens.
read -r px py <<<"$(tile_point 6 1)"
read -r qx qy <<<"$(tile_point 1 6)"
drag "$px" "$py" "$qx" "$qy"
shot_until_changed "$WL_TMP/before.png" "$WL_TMP/dragged.png" \
	"a drag released on tile (1, 6) changed nothing" $RECT
shot_settled "$WL_TMP/dragged.png"
pixels tiles "$WL_TMP/before.png" "$WL_TMP/dragged.png" $RECT 1 | grep -x "1,6" >/dev/null \
	|| fail "a drag released on tile (1, 6) did not open it"

# A new game (a click on the face, 24 units square and 10 above the field, in the middle), then
# a click on tile (3, 3): it opens.
all_closed() {
	screenshot "$WL_TMP/new.png"
	[ "$(pixels closed "$WL_TMP/new.png" $RECT 1)" = 64 ]
}
click $((x + w / 2)) $((y + h - 10 - 192 - 10 - 12))
park_pointer
wait_until 5 "a click on the face did not start a new game" all_closed
shot_settled "$WL_TMP/new.png"
read -r px py <<<"$(tile_point 3 3)"
click "$px" "$py"
shot_until_changed "$WL_TMP/new.png" "$WL_TMP/clicked.png" "the click changed nothing" $RECT
shot_settled "$WL_TMP/clicked.png"
pixels tiles "$WL_TMP/new.png" "$WL_TMP/clicked.png" $RECT 1 | grep -x "3,3" >/dev/null \
	|| fail "the click on tile (3, 3) did not open it"
# Ctrl+N (the command key is Ctrl, as on X11) starts a new game from the keyboard.
park_pointer
press_keys -M ctrl n -m ctrl
wait_until 5 "Ctrl+N did not start a new game" all_closed
program_running || fail "the game ended"
echo PASS

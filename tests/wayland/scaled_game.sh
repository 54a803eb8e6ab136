#!/usr/bin/env bash
# The real game on a headless sway at output scale 1 and 2: at 2 the window keeps its size in
# layout units, its status row and board are the scale-1 picture with every pixel doubled,
# its menu bar's text is drawn at the output's resolution (not the doubled scale-1 text), and
# a click at the middle of a tile opens that tile.
#
#   scaled_game.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"
GAME_DIR=${1:?usage: scaled_game.sh <game build folder> <tests build folder>}
TESTS_BUILD=${2:?usage: scaled_game.sh <game build folder> <tests build folder>}
need_sway jq grim
find_python
game=$(stage_game "$GAME_DIR") || exit 1
BAR=21

# Runs the game at a scale; leaves its content rectangle in output pixels in PIXEL_RECT and
# a settled screenshot in $WL_TMP/scale-<scale>.png, then clicks tile (3, 3).
run_at_scale() {
	local scale=$1 x y w h
	start_sway $((1024 * scale))x$((768 * scale)) "$scale"
	start_program XDG_CONFIG_HOME="$(fresh_config "scale-$scale")" "$game"
	wait_window talvane 20
	wait_rect_settled talvane
	read -r x y w h <<<"$RECT"
	[ "$w $h" = "212 260" ] || fail "[scale $scale] the window is ${w}x$h units, not 212x260"
	PIXEL_RECT="$((x * scale)) $((y * scale)) $((w * scale)) $((h * scale))"
	shot_settled "$WL_TMP/scale-$scale.png"
	[ "$(pixels closed "$WL_TMP/scale-$scale.png" $PIXEL_RECT "$scale")" = 64 ] \
		|| fail "[scale $scale] not every tile looks closed"
	read -r px py <<<"$(tile_point 3 3)"
	click "$px" "$py"
	shot_until_changed "$WL_TMP/scale-$scale.png" "$WL_TMP/clicked-$scale.png" \
		"[scale $scale] the click changed nothing" $PIXEL_RECT
	shot_settled "$WL_TMP/clicked-$scale.png"
	pixels tiles "$WL_TMP/scale-$scale.png" "$WL_TMP/clicked-$scale.png" $PIXEL_RECT "$scale" \
		| grep -x "3,3" >/dev/null || fail "[scale $scale] the click at the middle of tile (3, 3) did not open it"
	stop_sway
}

run_at_scale 1
one=$PIXEL_RECT
run_at_scale 2
two=$PIXEL_RECT
read -r below above <<<"$(pixels doubled "$WL_TMP/scale-1.png" $one "$WL_TMP/scale-2.png" $two $BAR)"
[ "$below" = 0 ] || fail "$below pixels of the status row and board at scale 2 differ from the doubled scale-1 ones"
[ "$above" -gt 0 ] || fail "the menu bar at scale 2 is the doubled scale-1 one: its text is not drawn at the output's resolution"
echo "status row and board doubled exactly; the menu bar's text differs in $above pixels"
echo PASS

#!/usr/bin/env bash
# The real game with TALVANE_SCALE=2 on a 2048 x 1536 screen, without and with a window
# manager: the main window is twice its one-pixel size (and, placed by nobody else, at twice
# its place), its status row and board are the one-pixel ones with every pixel doubled, and
# a click at the middle of a tile in screen pixels opens that tile.
#
#   scaled_game.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

game="${1:?usage: scaled_game.sh <game build folder> <tests build folder>}/Talvane"
[ -x "$game" ] || fail "$game is not built"
need_tools Xvfb xwininfo xdotool import openbox xprop
need_pillow

export HOME="$XVFB_TMP/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$XDG_CONFIG_HOME"

PANEL=E8E8E8

# Runs the game at a scale; leaves "x y w h" in GEOMETRY and screenshots before and after a
# click on tile (3, 3) in $XVFB_TMP/<label>-before.png and -after.png.
run_game() {
	local label=$1 scale=$2
	rm -f "$XDG_CONFIG_HOME/Talvane"
	start_program env TALVANE_DISPLAY=sdl TALVANE_AUDIO=record SDL_AUDIODRIVER=dummy \
		TALVANE_SCALE=$scale GDK_SCALE=3 "$game"
	wait_window Talvane 20
	GEOMETRY=$(settled_geometry Talvane)
	local x y w h
	read -r x y w h <<<"$GEOMETRY"
	# Drawn: the panel in the margin below the field.
	expect_pixels "$((x + 1)),$((y + h - 1)),$PANEL" "$((x + w - 1)),$((y + h - 1)),$PANEL"
	screenshot "$XVFB_TMP/$label-before.png"
	# The field is 10 units in from the left and the bottom, 192 units square, of 24-unit
	# tiles; the middle of tile (3, 3) in screen pixels.
	local tx=$((x + scale * (10 + 3 * 24 + 12)))
	local ty=$((y + h - scale * (10 + 192) + scale * (3 * 24 + 12)))
	xdotool mousemove "$tx" "$ty" click 1
	local side=$((scale * 24))
	wait_for_change "$XVFB_TMP/$label-before.png" "$XVFB_TMP/$label-after.png" \
		"${side}x${side}+$((tx - side / 2))+$((ty - side / 2))" \
		|| fail "[$label] the clicked tile never changed"
	stop_program
}

compare() {
	local label=$1 one=$2 two=$3
	"$PYTHON" - "$XVFB_TMP/$label-1-before.png" "$XVFB_TMP/$label-2-before.png" \
		"$XVFB_TMP/$label-2-after.png" $one $two <<'PY' || fail "[$label] see above (screenshots in $XVFB_TMP)"
import sys
from PIL import Image

one = Image.open(sys.argv[1]).convert("RGB")
two = Image.open(sys.argv[2]).convert("RGB")
after = Image.open(sys.argv[3]).convert("RGB")
x1, y1, w1, h1, x2, y2, w2, h2 = (int(v) for v in sys.argv[4:12])

# Below the menu bar (21 units high): the status row and the board.
top = 21
small = one.crop((x1, y1 + top, x1 + w1, y1 + h1))
large = two.crop((x2, y2 + 2 * top, x2 + w2, y2 + h2))
doubled = small.resize((2 * w1, 2 * (h1 - top)), Image.NEAREST)
if large.size != doubled.size:
    sys.exit(f"FAIL: the scaled board region is {large.size}, doubled {doubled.size}")
differ = sum(1 for a, b in zip(large.getdata(), doubled.getdata()) if a != b)
if differ:
    sys.exit(f"FAIL: {differ} pixels of the scaled board region differ from the doubled one")

def tile(image, col, row):
    left = x2 + 2 * (10 + col * 24)
    top = y2 + h2 - 2 * (10 + 192) + 2 * row * 24
    return image.crop((left, top, left + 48, top + 48)).tobytes()

closed = tile(two, 0, 0)
if sum(tile(two, c, r) == closed for c in range(8) for r in range(8)) != 64:
    sys.exit("FAIL: not every tile looked closed before the click")
if tile(after, 3, 3) == closed:
    sys.exit("FAIL: the tile clicked at its middle in screen pixels did not open")
print(f"board region {large.size[0]}x{large.size[1]} is the doubled one; the tile opened")
PY
}

# Scale 1, then 2, on each window manager; without one the window is placed exactly.
run_both() {
	local wm=$1 one two w h
	run_game "$wm-1" 1
	one=$GEOMETRY
	run_game "$wm-2" 2
	two=$GEOMETRY
	if [ "$wm" = none ]; then
		[ "$one" = "100 100 212 260" ] \
			|| fail "at scale 1 the window is at '$one', expected '100 100 212 260'"
		[ "$two" = "200 200 424 520" ] \
			|| fail "at scale 2 the window is at '$two', expected '200 200 424 520'"
	else
		read -r _ _ w h <<<"$two"
		[ "$w $h" = "424 520" ] || fail "under $wm at scale 2 the window is ${w}x$h, expected 424x520"
	fi
	compare "$wm" "$one" "$two"
}

XVFB_SIZE=2048x1536
for_each_wm run_both
echo "PASS"

#!/usr/bin/env bash
# Starts the real game in an SDL window under Xvfb, clicks a tile with xdotool and checks
# from screenshots that the tile opened and that the counter, face and timer sit where the
# layout puts them. Runs once without a window manager and once under openbox, where the
# game is then closed as a player closes it. Screenshots are kept in $TALVANE_SHOTS when set.
#
#   game_click.sh <game build folder> [<tests build folder>]

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

GAME="${1:?usage: game_click.sh <game build folder> [<tests build folder>]}/Talvane"
[ -x "$GAME" ] || fail "no game at $GAME"
need_tools Xvfb xdotool xwininfo import convert compare openbox xprop
need_pillow
OUT=${TALVANE_SHOTS:-$XVFB_TMP}
mkdir -p "$OUT"

export HOME="$XVFB_TMP/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$XDG_CONFIG_HOME"
export TALVANE_DISPLAY=sdl TALVANE_AUDIO=record SDL_AUDIODRIVER=dummy

PANEL=E8E8E8

run_case() {
	local name=$1 x y w h
	[ "$name" = none ] && name=plain
	rm -f "$XDG_CONFIG_HOME/Talvane"
	start_program "$GAME"
	wait_window Talvane 20
	# Where the window settles, and drawn there: the panel in the margin below the field.
	read -r x y w h <<<"$(settled_geometry Talvane)"
	expect_pixels "$((x + 3)),$((y + h - 3)),$PANEL" "$((x + w - 3)),$((y + h - 3)),$PANEL"
	screenshot "$OUT/$name-before.png"

	# Tile (3, 3) of the beginner board: the field is 10 pixels in from the left and the
	# bottom, 192 pixels square.
	local tx=$((x + 10 + 3 * 24 + 12))
	local ty=$((y + h - 10 - 192 + 3 * 24 + 12))
	xdotool mousemove "$tx" "$ty" click 1
	wait_for_change "$OUT/$name-before.png" "$OUT/$name-after.png" \
		"24x24+$((tx - 12))+$((ty - 12))" || fail "[$name] the clicked tile never changed"

	if ! "$PYTHON" - "$OUT/$name-before.png" "$OUT/$name-after.png" "$x" "$y" "$w" "$h" \
			"$name" <<'PY'
import sys
from PIL import Image

before = Image.open(sys.argv[1]).convert("RGB")
after = Image.open(sys.argv[2]).convert("RGB")
x, y, w, h = (int(v) for v in sys.argv[3:7])
name = sys.argv[7]
failures = []

def check(condition, message):
    if not condition:
        failures.append(message)

if name == "plain":
    check((x, y) == (100, 100), f"window at {(x, y)}, not (100, 100)")
check(w == 212, f"window {w} wide, not 212 (beginner board plus margins)")

def box(image, predicate, left, top, right, bottom):
    xs, ys = [], []
    for py in range(top, bottom):
        for px in range(left, right):
            if predicate(image.getpixel((x + px, y + py))):
                xs.append(px)
                ys.append(py)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None

def led(c):
    return c[0] > 150 and c[1] < 90 and c[2] < 90

def yellow(c):
    return c[0] > 200 and c[1] > 170 and c[2] < 120

field_top = h - 10 - 192
counter = box(before, led, 0, 0, w // 2, field_top)
timer = box(before, led, w // 2, 0, w, field_top)
face = box(before, yellow, 0, 0, w, field_top)
check(counter is not None, "no LED counter found")
check(timer is not None, "no LED timer found")
check(face is not None, "no face found")
if counter and timer and face:
    # The LED digits fill their 37 x 23 boxes up to a pixel or two of unlit rim.
    check(8 <= counter[0] <= 13 and 44 <= counter[2] <= 47,
          f"counter spans x {counter[0]}..{counter[2]}, not 10..46")
    check(w - 14 <= timer[2] <= w - 10 and w - 48 <= timer[0] <= w - 43,
          f"timer spans x {timer[0]}..{timer[2]}, not {w - 47}..{w - 11}")
    centre = (face[0] + face[2]) / 2
    check(abs(centre - (w - 1) / 2) <= 2, f"face centred at {centre}, window {w} wide")
    # Counter, face and timer share one top line; the field is 10 below the face.
    check(abs(counter[1] - timer[1]) <= 1, "counter and timer tops differ")
    check(field_top - 10 - 24 - 2 <= counter[1] <= field_top - 10 - 23 + 4,
          f"counter top {counter[1]} does not sit 33 above the field top {field_top}")

def tile(image, col, row):
    left = x + 10 + col * 24
    top = y + field_top + row * 24
    return image.crop((left, top, left + 24, top + 24)).tobytes()

closed = tile(before, 0, 0)
same = sum(tile(before, c, r) == closed for c in range(8) for r in range(8))
check(same == 64, f"{same} of 64 tiles look closed before the click")
check(tile(after, 3, 3) != closed, "the clicked tile did not open")
opened = sum(tile(after, c, r) != closed for c in range(8) for r in range(8))
print(f"[{name}] window {w}x{h} at {(x, y)}, {opened} tile(s) changed after the click")

for message in failures:
    print(f"FAIL [{name}]: {message}")
sys.exit(1 if failures else 0)
PY
	then
		fail "[$name] see above (screenshots in $OUT)"
	fi

	if [ "$name" = "openbox" ]; then
		# Closed the way a player closes it: the game saves its settings and exits with 0.
		local window status
		window=$(xdotool search --name '^Talvane$' 2>/dev/null | head -n 1)
		xdotool windowactivate --sync "$window" >/dev/null 2>&1
		xdotool key --window "$window" alt+F4 >/dev/null 2>&1
		wait_program 10
		status=$?
		[ $status -eq 0 ] || fail "[$name] exit status $status"
		[ -s "$XDG_CONFIG_HOME/Talvane" ] || fail "[$name] no settings file after closing"
	fi
	stop_program
}

for_each_wm run_case
echo "game_click: the tile opened and the status row is laid out${TALVANE_SHOTS:+; screenshots in $OUT}"

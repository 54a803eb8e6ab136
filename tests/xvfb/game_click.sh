#!/bin/bash
# Starts the real game in an SDL window under Xvfb, clicks a tile with xdotool and checks
# from screenshots that the tile opened and that the counter, face and timer sit where the
# layout puts them. Runs once without a window manager and once under openbox.
#   game_click.sh <folder of the game> [<folder of the test programs>]
set -u

GAME_DIR=${1:?the game folder}
GAME="$GAME_DIR/Talvane"
OUT=${TALVANE_XVFB_OUT:-$(mktemp -d /tmp/talvane-game-click.XXXXXX)}
mkdir -p "$OUT"

for tool in Xvfb xdotool xwininfo xdpyinfo import; do
	if ! command -v "$tool" >/dev/null 2>&1; then
		echo "SKIP: $tool is not installed"
		exit 0
	fi
done
# The system's Python has Pillow (python3-pil); another python3 first in PATH may not.
PYTHON=""
for candidate in /usr/bin/python3 python3; do
	if "$candidate" -c "import PIL" >/dev/null 2>&1; then
		PYTHON=$candidate
		break
	fi
done
[ -n "$PYTHON" ] || { echo "SKIP: no Python with Pillow"; exit 0; }
[ -x "$GAME" ] || { echo "FAIL: no game at $GAME"; exit 1; }

PIDS=()
cleanup() {
	for pid in "${PIDS[@]}"; do
		kill "$pid" 2>/dev/null
	done
	wait 2>/dev/null
}
trap cleanup EXIT

# The server picks a free display itself, so parallel runs never collide.
: >"$OUT/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$OUT/display" >"$OUT/xvfb.log" 2>&1 &
PIDS+=($!)
for i in $(seq 100); do
	[ -s "$OUT/display" ] && break
	sleep 0.05
done
[ -s "$OUT/display" ] || { echo "FAIL: Xvfb did not start"; cat "$OUT/xvfb.log"; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$OUT/display")"
for i in $(seq 50); do
	xdpyinfo >/dev/null 2>&1 && break
	sleep 0.1
done

export HOME="$OUT/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$XDG_CONFIG_HOME"
unset TALVANE_DISPLAY
export TALVANE_AUDIO=record
export SDL_AUDIODRIVER=dummy

status=0

run_case() {
	local name=$1
	rm -f "$XDG_CONFIG_HOME/Talvane"
	"$GAME" >"$OUT/$name-game.log" 2>&1 &
	local game=$!
	PIDS+=($game)

	local window=""
	for i in $(seq 100); do
		window=$(xdotool search --name '^Talvane$' 2>/dev/null | head -n 1)
		[ -n "$window" ] && break
		sleep 0.1
	done
	if [ -z "$window" ]; then
		echo "FAIL [$name]: the game window did not appear"
		cat "$OUT/$name-game.log"
		status=1
		kill "$game" 2>/dev/null
		return
	fi
	# Wait until the window has settled where it will stay, and its pixels with it.
	local info x y w h last="" steady=0
	for i in $(seq 60); do
		info=$(xwininfo -id "$window" 2>/dev/null | grep -E "Absolute|Width|Height" | tr -d ' ')
		if [ -n "$info" ] && [ "$info" = "$last" ]; then
			steady=$((steady + 1))
			[ $steady -ge 3 ] && break
		else
			steady=0
		fi
		last=$info
		sleep 0.1
	done
	sleep 0.7
	info=$(xwininfo -id "$window")
	x=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
	y=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
	w=$(echo "$info" | awk '/Width:/ {print $2}')
	h=$(echo "$info" | awk '/Height:/ {print $2}')
	import -window root "$OUT/$name-before.png"

	# Tile (3, 3) of the beginner board: the field is 10 pixels in from the left and the
	# bottom, 192 pixels square.
	local tx=$((x + 10 + 3 * 24 + 12))
	local ty=$((y + h - 10 - 192 + 3 * 24 + 12))
	xdotool mousemove "$tx" "$ty" click 1
	sleep 0.5
	import -window root "$OUT/$name-after.png"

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
		status=1
	fi

	if [ "$name" = "openbox" ]; then
		# Closed the way a player closes it: the game saves its settings and exits with 0.
		xdotool windowactivate --sync "$window" >/dev/null 2>&1
		xdotool key --window "$window" alt+F4 >/dev/null 2>&1
		for i in $(seq 50); do
			kill -0 "$game" 2>/dev/null || break
			sleep 0.1
		done
		if kill -0 "$game" 2>/dev/null; then
			echo "FAIL [$name]: the game did not end when its window was closed"
			status=1
		else
			wait "$game"
			local code=$?
			[ $code -eq 0 ] || { echo "FAIL [$name]: exit status $code"; status=1; }
			[ -s "$XDG_CONFIG_HOME/Talvane" ] \
				|| { echo "FAIL [$name]: no settings file after closing"; status=1; }
		fi
	fi
	kill "$game" 2>/dev/null
	wait "$game" 2>/dev/null
	sleep 0.3
}

run_case plain

if command -v openbox >/dev/null 2>&1; then
	openbox >"$OUT/openbox.log" 2>&1 &
	PIDS+=($!)
	sleep 1
	run_case openbox
else
	echo "note: openbox not installed; skipped the window-manager run"
fi

echo "screenshots in $OUT"
exit $status

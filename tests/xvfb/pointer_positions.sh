#!/usr/bin/env bash
# Every pointer position the game acts on is the one its event carried, and the windows are
# where the server says they are, not where the game asked for them. Under a window manager
# of this test's own, which centres every window and refuses every move (answering with the
# ICCCM's synthetic ConfigureNotify), and under openbox and no window manager:
#   - a click opens the tile it was made on;
#   - ten right-clicks on ten tiles, sent through XTEST back to back (faster than the window's
#     thread takes them), put ten flags on exactly those tiles (one at a time under openbox,
#     see below);
#   - a right-button drag that leaves the window and is released outside flags nothing, one
#     that comes back and is released on another tile flags that one;
#   - the Game menu opens under its title, pressed and dragged to "About Talvane…" and by
#     two clicks on "High Scores…", and each opens its window.
#
#   pointer_positions.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

game="${1:?usage: pointer_positions.sh <game build folder> <tests build folder>}/Talvane"
tools="${2:?usage: pointer_positions.sh <game build folder> <tests build folder>}/xvfb_DesktopToolsProgram"
for file in "$game" "$tools"; do
	[ -x "$file" ] || fail "$file is not built"
done
need_tools Xvfb xwininfo xdotool import openbox xprop
need_pillow

export HOME="$XVFB_TMP/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$XDG_CONFIG_HOME"
export TALVANE_DISPLAY=sdl TALVANE_AUDIO=record SDL_AUDIODRIVER=dummy

# Screen point of the middle of a tile of the beginner board (10 pixels in from the left and
# the bottom, tiles 24 pixels square).
tile_x() { echo $((x + 10 + $1 * 24 + 12)); }
tile_y() { echo $((y + h - 202 + $1 * 24 + 12)); }

# Prints one short digest per tile of the board, row by row, from a fresh screenshot.
board() {
	local shot="$XVFB_TMP/board-$RANDOM.png"
	screenshot "$shot"
	"$PYTHON" - "$shot" "$x" "$y" "$h" <<'PY'
import hashlib, sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
x, y, h = (int(v) for v in sys.argv[2:5])
top = y + h - 202
for row in range(8):
    for col in range(8):
        left = x + 10 + col * 24
        crop = image.crop((left, top + row * 24, left + 24, top + row * 24 + 24))
        print(hashlib.md5(crop.tobytes()).hexdigest()[:8])
PY
}

# The digest of one tile (column, row) in a board listing.
tile_in() { sed -n "$(($3 * 8 + $2 + 1))p" <<<"$1"; }

# Whether a fresh screenshot shows every tile alike (a new game), or the tile (column, row)
# with the given digest, or without it.
board_uniform() { [ "$(board | sort -u | wc -l)" -eq 1 ]; }
tile_is() { [ "$(tile_in "$(board)" "$1" "$2")" = "$3" ]; }
tile_is_not() { [ "$(tile_in "$(board)" "$1" "$2")" != "$3" ]; }

# Whether a fresh screenshot shows the board of the given digests; the board is in after.
board_is() {
	after=$(board)
	[ "$after"$'\n' = "$1" ]
}

# True once the board, compared with the given one, differs at the tile.
tile_changed() {
	local now
	now=$(board)
	[ "$(tile_in "$now" "$2" "$3")" != "$(tile_in "$1" "$2" "$3")" ]
}


# The Game menu must open just below its title, the bar's first item, at the window's left.
check_menu_place() {
	local label=$1 mx my mw mh
	read -r mx my mw mh <<<"$(open_menus | head -n 1)"
	if [ $((mx - x)) -lt -2 ] || [ $((mx - x)) -gt 12 ] || [ $((my - y)) -lt 10 ] \
		|| [ $((my - y)) -gt 40 ]; then
		fail "[$label] the Game menu opened at ($mx, $my), the window is at ($x, $y)"
	fi
}

run_case() {
	local label before after i col want got landed wrong menu_x menu_y
	label=$(wm_label "$1")
	rm -f "$XDG_CONFIG_HOME/Talvane"
	start_program "$game"
	wait_window Talvane 20
	read -r x y w h <<<"$(settled_geometry Talvane)"
	if [ "$WM" = centring ]; then
		# The window manager put the window in the middle and kept it there.
		[ "$x" -eq $(((1024 - w) / 2)) ] && [ "$y" -eq $(((768 - h) / 2)) ] \
			|| fail "[$label] the window is at ($x, $y), not centred"
	fi
	echo "pointer_positions [$label]: window ${w}x${h} at ($x, $y)"

	# A click opens the tile it was made on (the first press of a game never hits a mine).
	before=$(board)
	xdotool mousemove "$(tile_x 3)" "$(tile_y 3)" click 1
	wait_until 5 tile_changed "$before" 3 3 \
		|| fail "[$label] the clicked tile (3, 3) did not open"

	# A new game, and one flag to know a flag's look.
	xdotool key ctrl+n
	wait_until 5 board_uniform \
		|| fail "[$label] ctrl+N did not start a new game"
	before=$(board)
	local closed
	closed=$(tile_in "$before" 0 0)
	xdotool mousemove "$(tile_x 7)" "$(tile_y 7)" click 3
	wait_until 5 tile_changed "$before" 7 7 \
		|| fail "[$label] the right-clicked tile (7, 7) shows no flag"
	local flag
	flag=$(tile_in "$(board)" 7 7)
	# ... taken away again: a flag, a question mark, closed.
	xdotool mousemove "$(tile_x 7)" "$(tile_y 7)" click 3
	wait_until 5 tile_is_not 7 7 "$flag" \
		|| fail "[$label] no question mark on (7, 7)"
	xdotool mousemove "$(tile_x 7)" "$(tile_y 7)" click 3
	wait_until 5 tile_is 7 7 "$closed" \
		|| fail "[$label] (7, 7) did not close again"

	# Ten right-clicks back to back on the first row and the first two tiles of the second.
	# Under openbox they go one at a time: its click-to-focus grab freezes the pointer at
	# each press, and the server then reports the events queued meanwhile at the pointer's
	# last place (xev shows the same: four clicks on four places, all but the first press
	# at the fourth), so there the positions are wrong before any program sees them.
	local steps=()
	for i in 0 1 2 3 4 5 6 7 8 9; do
		steps+=("m:$(tile_x $((i % 8))),$(tile_y $((i / 8)))" d:3 u:3)
	done
	if [ "$WM" = openbox ]; then
		for i in 0 1 2 3 4 5 6 7 8 9; do
			xdotool mousemove "$(tile_x $((i % 8)))" "$(tile_y $((i / 8)))" click 3
			wait_until 5 tile_is $((i % 8)) $((i / 8)) "$flag" \
				|| fail "[$label] tile ($((i % 8)), $((i / 8))) shows no flag"
		done
	else
		"$tools" input "${steps[@]}" || fail "[$label] could not send the clicks"
	fi
	local want_board=""
	for i in $(seq 0 63); do
		if [ "$i" -lt 10 ]; then want_board+="$flag"$'\n'; else want_board+="$closed"$'\n'; fi
	done
	wait_until 5 board_is "$want_board"
	landed=0
	wrong=0
	for i in $(seq 0 63); do
		got=$(sed -n "$((i + 1))p" <<<"$after")
		if [ "$i" -lt 10 ]; then
			[ "$got" = "$flag" ] && landed=$((landed + 1))
		else
			[ "$got" != "$closed" ] && wrong=$((wrong + 1))
		fi
	done
	echo "pointer_positions [$label]: $landed of 10 flags landed on their tiles, $wrong other tiles changed"
	[ "$landed" -eq 10 ] && [ "$wrong" -eq 0 ] \
		|| fail "[$label] the burst of clicks: $landed of 10 flags on their tiles, $wrong tiles changed that were not clicked"

	# A right-button drag out of the window, released outside it: no flag anywhere.
	before=$after
	"$tools" input "m:$(tile_x 3),$(tile_y 4)" d:3 "m:$((x + w + 40)),$(tile_y 4)" \
		"m:$((x + w + 60)),$((y + h + 30))" u:3 || fail "[$label] could not drag"
	# ... and one that leaves and comes back onto the flag on (5, 0): a question mark there
	# (the flags are as many as the mines, so a new one would only bring the limit's alert).
	"$tools" input "m:$(tile_x 3),$(tile_y 5)" d:3 "m:$((x - 30)),$(tile_y 5)" \
		"m:$((x - 50)),$((y + h + 20))" "m:$(tile_x 5),$(tile_y 0)" u:3 \
		|| fail "[$label] could not drag"
	wait_until 5 tile_is_not 5 0 "$flag" \
		|| fail "[$label] the drag back into the window did not mark (5, 0)"
	after=$(board)
	for i in $(seq 0 63); do
		[ "$i" -eq 5 ] && continue
		[ "$(sed -n "$((i + 1))p" <<<"$after")" = "$(sed -n "$((i + 1))p" <<<"$before")" ] \
			|| fail "[$label] a drag changed tile ($((i % 8)), $((i / 8))), which it was not released on"
	done

	# The Game menu, pressed on its title and dragged down to its last item: it opens under
	# its title, and the release there chooses "About Talvane…".
	menu_x=$((x + 20))
	menu_y=$((y + 10))
	"$tools" input "m:$menu_x,$menu_y" d:1 || fail "[$label] could not press on the menu bar"
	wait_until 5 menu_open \
		|| fail "[$label] the Game menu did not open"
	check_menu_place "$label"
	local mx my mw mh
	read -r mx my mw mh <<<"$(open_menus | head -n 1)"
	"$tools" input "m:$((mx + 20)),$((my + mh / 2))" "m:$((mx + 20)),$((my + mh - 16))" u:1 \
		|| fail "[$label] could not release on the menu"
	wait_until 5 window_up "About Talvane" \
		|| fail "[$label] the released-on item did not open the About window"
	wait_until 5 menu_closed \
		|| fail "[$label] the menu stayed open"
	# A click anywhere on it closes it.
	local ax ay aw ah
	read -r ax ay aw ah <<<"$(window_geometry "About Talvane")"
	xdotool mousemove $((ax + aw / 2)) $((ay + ah / 2)) click 1
	wait_until 5 eval '! window_up "About Talvane"' \
		|| fail "[$label] a click did not close the About window"

	# Two clicks: one opens the menu, one on "High Scores…", the item above the last.
	xdotool mousemove "$menu_x" "$menu_y" click 1
	wait_until 5 menu_open \
		|| fail "[$label] the Game menu did not open on a click"
	check_menu_place "$label"
	read -r mx my mw mh <<<"$(open_menus | head -n 1)"
	xdotool mousemove $((mx + 20)) $((my + mh - 47)) click 1
	wait_until 5 window_up "Best Times" \
		|| fail "[$label] the clicked item did not open the Best Times window"
	echo "pointer_positions [$label]: the Game menu opened at ($mx, $my) and both items were taken"

	kill "$PROGRAM_PID" 2>/dev/null
	wait "$PROGRAM_PID" 2>/dev/null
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
echo "ok: the pointer acts where its events were, and the windows are where the server says"

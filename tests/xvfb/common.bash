# Shared by the real-display scripts: a private Xvfb screen, each case without and with a
# window manager, waiting for a condition, waiting for windows, reading their position, and
# reading pixels from a screenshot. Sourced, not run.
#
# Scripts never sleep for a fixed time: they wait until what they need holds (wait_until and
# the helpers built on it), with a limit that only a broken program reaches. Each picks its own
# display, so scripts run side by side.

set -u

XVFB_PIDS=()
XVFB_TMP=$(mktemp -d "${TMPDIR:-/tmp}/talvane-xvfb.XXXXXX")

# Ends everything started on the screen (programs, window manager, Xvfb); keeps $XVFB_TMP.
stop_xvfb() {
	local pid
	for pid in "${XVFB_PIDS[@]:-}"; do
		[ -n "$pid" ] && kill "$pid" 2>/dev/null
	done
	for pid in "${XVFB_PIDS[@]:-}"; do
		[ -n "$pid" ] && wait "$pid" 2>/dev/null
	done
	XVFB_PIDS=()
}

xvfb_cleanup() {
	stop_xvfb
	rm -rf "$XVFB_TMP"
}
trap xvfb_cleanup EXIT
trap 'exit 130' INT TERM

# wait_until <seconds> <command> [args...]: runs the command until it succeeds, every 50 ms;
# returns 1 once the seconds (whole or decimal) have passed without success. The limit is
# for a broken program, not a pause: a loaded machine may take many times longer than a
# quiet one.
wait_until() {
	local seconds=$1 deadline
	shift
	deadline=$(($(date +%s%N) + $(awk -v s="$seconds" 'BEGIN { printf "%d", s * 1000000000 }')))
	while true; do
		"$@" && return 0
		[ "$(date +%s%N)" -lt "$deadline" ] || return 1
		sleep 0.05
	done
}

# The window managers each case runs under: none, then openbox. A script may set XVFB_WMS to
# other names; a name other than none or openbox is started by the script's start_<name>.
XVFB_WMS=${XVFB_WMS:-none openbox}

# Prints how a case run under the given window manager is named in messages.
wm_label() {
	case "$1" in
		none) echo "without a window manager";;
		*) echo "under $1";;
	esac
}

# for_each_wm <command> [args...]: runs the command once per window manager of XVFB_WMS, each
# time on a fresh screen of ${XVFB_SIZE:-1024x768} with that window manager running, and the
# name of the window manager (none, openbox, ...) as its first argument. WM holds the name
# meanwhile. The temporary folder is kept from one to the next.
for_each_wm() {
	local wm
	for wm in $XVFB_WMS; do
		WM=$wm
		start_xvfb "${XVFB_SIZE:-1024x768}"
		case "$wm" in
			none) ;;
			openbox) start_openbox;;
			*) "start_$wm";;
		esac
		"$1" "$wm" "${@:2}"
		stop_xvfb
	done
}

fail() {
	echo "FAIL: $*" >&2
	if [ -n "${XVFB_LOG:-}" ] && [ -s "$XVFB_LOG" ]; then
		echo "--- program output:" >&2
		cat "$XVFB_LOG" >&2
	fi
	if [ -s "$XVFB_TMP/xvfb.log" ]; then
		echo "--- Xvfb on ${DISPLAY:-}:" >&2
		tail -n 5 "$XVFB_TMP/xvfb.log" >&2
	fi
	exit 1
}

# Sets PYTHON to a Python that has Pillow (python3-pil): the system's, or the first python3
# in PATH, which may be another one without it.
need_pillow() {
	local candidate
	for candidate in /usr/bin/python3 python3; do
		if "$candidate" -c "import PIL" >/dev/null 2>&1; then
			PYTHON=$candidate
			return 0
		fi
	done
	fail "no Python with Pillow (python3-pil)"
}

need_tools() {
	local tool
	for tool in "$@"; do
		command -v "$tool" >/dev/null 2>&1 || fail "'$tool' is not installed (see scripts/deps.sh)"
	done
}

# Starts Xvfb on a free display number and exports DISPLAY. Xvfb picks the number itself, so
# scripts running side by side never take the same one. The screen is 1024x768 unless a size
# is given. Without -noreset the server starts afresh whenever its last client leaves (each
# xwininfo or xdotool of a wait), dropping a program that connects meanwhile.
start_xvfb() {
	local size=${1:-1024x768}
	# Emptied here, not by the redirection below: that happens in the background, maybe
	# after the wait has read a number the last server left.
	: >"$XVFB_TMP/display"
	Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$XVFB_TMP/display" \
		>"$XVFB_TMP/xvfb.log" 2>&1 &
	XVFB_PIDS+=($!)
	wait_until 20 test -s "$XVFB_TMP/display" || fail "Xvfb did not start: $(cat "$XVFB_TMP/xvfb.log")"
	export DISPLAY=:$(head -n 1 "$XVFB_TMP/display")
	# A display without a window manager still needs a moment before it takes clients.
	wait_until 20 xwininfo_quiet -root || fail "Xvfb on $DISPLAY does not answer"
}

xwininfo_quiet() {
	xwininfo "$@" >/dev/null 2>&1
}

# True while the process runs; ended: once it has ended.
running() {
	kill -0 "$1" 2>/dev/null
}

ended() {
	! kill -0 "$1" 2>/dev/null
}

# True once the window manager names itself on the root window, or once it has ended.
wm_up_or_gone() {
	xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || ! running "$1"
}

# Starts openbox and waits until it manages the screen.
start_openbox() {
	local attempt pid
	# On a loaded machine openbox now and then fails to connect on its first try; try again
	# rather than fail the check.
	for attempt in 1 2 3; do
		openbox --sm-disable >"$XVFB_TMP/openbox.log" 2>&1 &
		pid=$!
		XVFB_PIDS+=($pid)
		wait_until 20 wm_up_or_gone "$pid" && running "$pid" && return 0
		kill "$pid" 2>/dev/null
		wait "$pid" 2>/dev/null
	done
	fail "openbox did not start: $(tail -n 2 "$XVFB_TMP/openbox.log")"
}

# Starts a program in the background, its output into $XVFB_LOG; sets PROGRAM_PID.
start_program() {
	XVFB_LOG="$XVFB_TMP/program-$RANDOM.log"
	"$@" >"$XVFB_LOG" 2>&1 &
	PROGRAM_PID=$!
	XVFB_PIDS+=($PROGRAM_PID)
}

# Ends the program started last, and waits until it has.
stop_program() {
	kill "$PROGRAM_PID" 2>/dev/null
	wait "$PROGRAM_PID" 2>/dev/null
}

# Waits for the program to end by itself and returns its status; fails after the given
# seconds.
wait_program() {
	wait_until "$1" ended "$PROGRAM_PID" || fail "the program did not end within $1 s"
	wait "$PROGRAM_PID"
}

# True once a window of this exact name is mapped; fails the script if the program ended.
window_shown() {
	xwininfo -name "$1" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
	running "$PROGRAM_PID" || fail "the program ended before its window '$1' showed"
	return 1
}

# True while a window of this exact name is mapped (whether or not the program still runs).
window_up() { xwininfo -name "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# The mapped override-redirect windows, the program's open menus (not the 1 x 1 one openbox
# keeps off the screen): "x y w h" each, one a line.
open_menus() {
	local id info
	for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ { print $1 }'); do
		info=$(xwininfo -id "$id" 2>/dev/null)
		grep -q 'Override Redirect State: yes' <<<"$info" || continue
		grep -q 'Map State: IsViewable' <<<"$info" || continue
		awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
			/Width:/ { w = $2 } /Height:/ { h = $2 }
			END { if (w > 1 && h > 1) print x, y, w, h }' <<<"$info"
	done
}
menu_open() { [ -n "$(open_menus)" ]; }
menu_closed() { [ -z "$(open_menus)" ]; }

# Waits until a window with this exact name is mapped; fails after the given seconds.
wait_window() {
	wait_until "$2" window_shown "$1" || fail "no window '$1' after $2 s"
}

# Prints "x y width height" of the window's client area ("Absolute upper-left" is exact also
# under a window manager).
window_geometry() {
	xwininfo -name "$1" 2>/dev/null | awk '
		/Absolute upper-left X/ { x = $4 }
		/Absolute upper-left Y/ { y = $4 }
		/Width:/ { w = $2 }
		/Height:/ { h = $2 }
		END { print x, y, w, h }'
}

# True when the window's client area is at the given "x y width height".
geometry_is() {
	[ "$(window_geometry "$1")" = "$2" ]
}

# Waits until the window's client area is at the expected place and size.
expect_geometry() {
	wait_until "$3" geometry_is "$1" "$2" \
		|| fail "window '$1' is at '$(window_geometry "$1")' (x y width height), expected '$2'"
}

# Prints the window's "x y width height" once it has stayed the same for a few looks in a
# row (a window manager may still place or resize it after it maps).
settled_geometry() {
	local name=$1 last="" now steady=0 i
	for i in $(seq 1 100); do
		now=$(window_geometry "$name")
		if [ -n "$now" ] && [ "$now" = "$last" ]; then
			steady=$((steady + 1))
			[ $steady -ge 4 ] && break
		else
			steady=0
		fi
		last=$now
		sleep 0.05
	done
	echo "$now"
}

# Takes a screenshot of the whole screen into the given file.
screenshot() {
	import -window root "$1" 2>/dev/null || fail "cannot take a screenshot"
}

# Prints the colour of one pixel of a picture as RRGGBB.
pixel() {
	convert "$1" -format "%[hex:p{$2,$3}]" info: 2>/dev/null | cut -c1-6
}

# True when a fresh screenshot (kept in $PIXELS_SHOT) has every "x,y,RRGGBB" given;
# PIXELS_BAD says which did not.
pixels_are() {
	local spec x y want got
	screenshot "$PIXELS_SHOT"
	PIXELS_BAD=""
	for spec in "$@"; do
		IFS=, read -r x y want <<<"$spec"
		got=$(pixel "$PIXELS_SHOT" "$x" "$y")
		[ "$got" = "$want" ] || PIXELS_BAD="$PIXELS_BAD ($x,$y) is $got, expected $want;"
	done
	[ -z "$PIXELS_BAD" ]
}

# Waits until a fresh screenshot has every pixel given as "x,y,RRGGBB"; fails after
# PIXELS_SECONDS (default 20).
expect_pixels() {
	PIXELS_SHOT="$XVFB_TMP/shot-$RANDOM.png"
	wait_until "${PIXELS_SECONDS:-20}" pixels_are "$@" && return 0
	cp "$PIXELS_SHOT" "${TMPDIR:-/tmp}/talvane-xvfb-failed.png" 2>/dev/null
	fail "screen pixels:$PIXELS_BAD (screenshot kept as ${TMPDIR:-/tmp}/talvane-xvfb-failed.png)"
}

# True once the program's output has a line exactly like the given one.
has_line() {
	grep -qxF -- "$1" "$XVFB_LOG"
}

# Waits up to the given seconds (default 10) for a line exactly like the given one in the
# program's output.
wait_line() {
	wait_until "${2:-10}" has_line "$1"
}

# Fails unless the program's output has a line exactly like the given one.
expect_line() {
	has_line "$1" || fail "expected the line '$1' in the program's output"
}

# Waits until the program's output has the given line; fails after 10 s.
expect_line_soon() {
	wait_line "$1" || fail "expected the line '$1' in the program's output"
}

# Prints the id of a shown window with this exact name other than the given id (0: any),
# once there is one; returns 1 after 10 s or once the program has ended.
other_window() {
	OTHER_WINDOW=""
	wait_until 10 found_other_window "$1" "$2" || return 1
	echo "$OTHER_WINDOW"
}

found_other_window() {
	local id
	for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
		[ "$id" != "$2" ] && { OTHER_WINDOW=$id; return 0; }
	done
	running "$PROGRAM_PID" || return 2
	return 1
}

# True when the window with this id has the keyboard focus.
focus_is() {
	[ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# The number of shown windows with this exact name (popup menus are all named "menu").
shown_count() {
	xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l
}

# shown_at_least <name> <count>, shown_at_most <name> <count>: tests for wait_until.
shown_at_least() {
	[ "$(shown_count "$1")" -ge "$2" ]
}

shown_at_most() {
	[ "$(shown_count "$1")" -le "$2" ]
}

# wait_for_change <before> <after> <W>x<H>+<X>+<Y> [seconds, default 10]: takes screenshots
# into <after> until that part of the screen differs from the same part of <before>, and then
# until it stays as it is from one screenshot to the next (a press shows before its release).
wait_for_change() {
	wait_until "${4:-10}" region_differs "$1" "$2" "$3" || return 1
	cp "$2" "$XVFB_TMP/region-last.png"
	wait_until "${4:-10}" region_steady "$2" "$3"
}

# True when that part of a fresh screenshot (into the second file) differs from the first's.
region_differs() {
	local differing
	screenshot "$2"
	convert "$1" -crop "$3" +repage "$XVFB_TMP/region-a.png" || return 1
	convert "$2" -crop "$3" +repage "$XVFB_TMP/region-b.png" || return 1
	differing=$(command compare -metric AE "$XVFB_TMP/region-a.png" "$XVFB_TMP/region-b.png" null: 2>&1)
	[ "$differing" != 0 ]
}

# True when that part of a fresh screenshot is as in the last one; keeps the fresh one.
region_steady() {
	if region_differs "$XVFB_TMP/region-last.png" "$1" "$2"; then
		cp "$1" "$XVFB_TMP/region-last.png"
		return 1
	fi
}

# Prints what follows "<word> " on the first line of the program's output that starts so,
# once there is one; returns 1 after 10 s.
program_says() {
	wait_until 10 grep -q "^$1 " "$XVFB_LOG" || return 1
	sed -n "s/^$1 //p" "$XVFB_LOG" | head -n 1
}

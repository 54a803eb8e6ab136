# Shared by the real-display scripts: a private Xvfb screen, an optional openbox, waiting for
# windows, reading their position, and reading pixels from a screenshot. Sourced, not run.

set -u

XVFB_PIDS=()
XVFB_TMP=$(mktemp -d "${TMPDIR:-/tmp}/talvane-xvfb.XXXXXX")

xvfb_cleanup() {
	local pid
	for pid in "${XVFB_PIDS[@]:-}"; do
		[ -n "$pid" ] && kill "$pid" 2>/dev/null
	done
	for pid in "${XVFB_PIDS[@]:-}"; do
		[ -n "$pid" ] && wait "$pid" 2>/dev/null
	done
	XVFB_PIDS=()
	rm -rf "$XVFB_TMP"
}
trap xvfb_cleanup EXIT
trap 'exit 130' INT TERM

fail() {
	echo "FAIL: $*" >&2
	if [ -n "${XVFB_LOG:-}" ] && [ -s "$XVFB_LOG" ]; then
		echo "--- program output:" >&2
		cat "$XVFB_LOG" >&2
	fi
	exit 1
}

need_tools() {
	local tool
	for tool in "$@"; do
		command -v "$tool" >/dev/null 2>&1 || fail "'$tool' is not installed (see scripts/deps.sh)"
	done
}

# Starts Xvfb on a free display number and exports DISPLAY. Xvfb picks the number itself, so
# scripts running side by side never take the same one. The screen is 1024x768 unless a size
# is given.
start_xvfb() {
	local n="" i size=${1:-1024x768}
	Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$XVFB_TMP/display" \
		>"$XVFB_TMP/xvfb.log" 2>&1 &
	XVFB_PIDS+=($!)
	for i in $(seq 1 200); do
		n=$(head -n 1 "$XVFB_TMP/display" 2>/dev/null)
		[ -n "$n" ] && break
		sleep 0.05
	done
	[ -n "$n" ] || fail "Xvfb did not start: $(cat "$XVFB_TMP/xvfb.log")"
	export DISPLAY=:$n
	# A display without a window manager still needs a moment before it takes clients.
	for i in $(seq 1 100); do
		xwininfo -root >/dev/null 2>&1 && return 0
		sleep 0.05
	done
	fail "Xvfb on :$n does not answer"
}

# Starts openbox and waits until it manages the screen.
start_openbox() {
	local attempt i pid
	# On a loaded machine openbox now and then fails to connect on its first try; try again
	# rather than fail the check.
	for attempt in 1 2 3; do
		openbox --sm-disable >"$XVFB_TMP/openbox.log" 2>&1 &
		pid=$!
		XVFB_PIDS+=($pid)
		for i in $(seq 1 200); do
			xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
			kill -0 "$pid" 2>/dev/null || break
			sleep 0.05
		done
		kill "$pid" 2>/dev/null
		wait "$pid" 2>/dev/null
		sleep 0.2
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

# Waits for the program to end by itself; fails after the given seconds.
wait_program() {
	local seconds=$1 i
	for i in $(seq 1 $((seconds * 20))); do
		if ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
			wait "$PROGRAM_PID"
			return $?
		fi
		sleep 0.05
	done
	fail "the program did not end within $seconds s"
}

# Waits until a window with this exact name is mapped; fails after the given seconds.
wait_window() {
	local name=$1 seconds=$2 i
	for i in $(seq 1 $((seconds * 20))); do
		xwininfo -name "$name" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
		kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended before its window '$name' showed"
		sleep 0.05
	done
	fail "no window '$name' after $seconds s"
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

# Waits until the window's client area is at the expected place and size.
expect_geometry() {
	local name=$1 want=$2 seconds=$3 got i
	for i in $(seq 1 $((seconds * 20))); do
		got=$(window_geometry "$name")
		[ "$got" = "$want" ] && return 0
		sleep 0.05
	done
	fail "window '$name' is at '$got' (x y width height), expected '$want'"
}

# Takes a screenshot of the whole screen into the given file.
screenshot() {
	import -window root "$1" 2>/dev/null || fail "cannot take a screenshot"
}

# Prints the colour of one pixel of a picture as RRGGBB.
pixel() {
	convert "$1" -format "%[hex:p{$2,$3}]" info: 2>/dev/null | cut -c1-6
}

# Checks pixels of a fresh screenshot: each argument is "x,y,RRGGBB". Retries for a few
# seconds, since the first frame may still be on its way.
expect_pixels() {
	local shot="$XVFB_TMP/shot-$RANDOM.png" i spec x y want got bad
	for i in $(seq 1 40); do
		screenshot "$shot"
		bad=""
		for spec in "$@"; do
			IFS=, read -r x y want <<<"$spec"
			got=$(pixel "$shot" "$x" "$y")
			[ "$got" = "$want" ] || bad="$bad ($x,$y) is $got, expected $want;"
		done
		[ -z "$bad" ] && return 0
		sleep 0.1
	done
	cp "$shot" "${TMPDIR:-/tmp}/talvane-xvfb-failed.png" 2>/dev/null
	fail "screen pixels:$bad (screenshot kept as ${TMPDIR:-/tmp}/talvane-xvfb-failed.png)"
}

# Waits up to the given seconds (default 5) for a line exactly like the given one in the
# program's output; a loaded machine may take longer than the pause after an action.
wait_line() {
	local i
	for i in $(seq 1 $((${2:-5} * 20))); do
		grep -qxF -- "$1" "$XVFB_LOG" && return 0
		sleep 0.05
	done
	return 1
}

# Fails unless the program's output has a line exactly like the given one.
expect_line() {
	grep -qxF -- "$1" "$XVFB_LOG" || fail "expected the line '$1' in the program's output"
}

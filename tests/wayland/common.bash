# Shared by the Wayland display scripts: a private headless sway, the programs and tools run
# as the user sway runs as, the window tree, pointer and key input, screenshots, waiting for
# conditions, and the teardown. Sourced, not run.
#
# sway refuses to run as root, so when started by root (CI) everything the scripts start on
# the compositor's side (sway, the programs, grim, wtype, swaymsg) runs as uid and gid 65534
# (WAYLAND_UID to choose another) through setpriv; otherwise as the current user. Each script
# has its own XDG_RUNTIME_DIR, so scripts running side by side never share a compositor.

set -u

# The exit status ctest reads as "skipped": only a missing sway skips.
WL_SKIP=77

WL_TMP=$(mktemp -d "${TMPDIR:-/tmp}/talvane-wayland.XXXXXX")
chmod 755 "$WL_TMP"
WL_RUN=$WL_TMP/run
WL_HOME=$WL_TMP/home
mkdir -p "$WL_RUN" "$WL_HOME/.config"
chmod 700 "$WL_RUN"
WL_AS=()
if [ "$(id -u)" -eq 0 ]; then
	WL_UID=${WAYLAND_UID:-65534}
	WL_AS=(setpriv --reuid="$WL_UID" --regid="$WL_UID" --clear-groups)
	chown -R "$WL_UID:$WL_UID" "$WL_RUN" "$WL_HOME"
fi

WL_PIDS=()
SWAY_PID=""
WAYLAND_DISPLAY_NAME=""
SWAYSOCK_PATH=""
WL_LOG=""
PROGRAM_PID=""

# Succeeds while the pid is still a process this shell started: one that ended may have
# given its pid to another program, which must not get our signals.
_our_process() {
	[ -n "$1" ] && [ "$(awk '/^PPid:/ { print $2 }' "/proc/$1/status" 2>/dev/null)" = "$$" ]
}

# Sends a signal to those of the given pids that are still ours.
_signal_ours() {
	local signal=$1 pid
	shift
	for pid in "$@"; do
		_our_process "$pid" && kill "-$signal" "$pid" 2>/dev/null
	done
}

# Ends what the script started, programs before the compositor, and removes its files.
wl_cleanup() {
	local i pid alive
	_signal_ours TERM "${WL_PIDS[@]:-}"
	_signal_ours TERM $SWAY_PID
	# A program that ignores SIGTERM for a second gets SIGKILL: the teardown never hangs.
	for i in $(seq 1 20); do
		alive=""
		for pid in "${WL_PIDS[@]:-}" $SWAY_PID; do
			_our_process "$pid" && [ "$(awk '/^State:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)" != Z ] \
				&& alive=1
		done
		[ -z "$alive" ] && break
		sleep 0.05
	done
	_signal_ours KILL "${WL_PIDS[@]:-}" $SWAY_PID
	wait 2>/dev/null
	WL_PIDS=()
	SWAY_PID=""
	# WL_KEEP names a folder that keeps the screenshots and logs, to look at them.
	if [ -n "${WL_KEEP:-}" ]; then
		mkdir -p "$WL_KEEP" && cp "$WL_TMP"/*.png "$WL_TMP"/*.log "$WL_KEEP"/ 2>/dev/null
	fi
	rm -rf "$WL_TMP"
}
trap wl_cleanup EXIT
trap 'exit 130' INT TERM

fail() {
	echo "FAIL: $*" >&2
	if [ -n "$WL_LOG" ] && [ -s "$WL_LOG" ]; then
		echo "--- program output:" >&2
		tail -n 40 "$WL_LOG" >&2
	fi
	if [ -s "$WL_TMP/sway.log" ]; then
		echo "--- last lines of sway's output:" >&2
		tail -n 15 "$WL_TMP/sway.log" >&2
	fi
	[ -n "${WL_KEEP:-}" ] && echo "--- screenshots and logs kept in $WL_KEEP" >&2
	exit 1
}

# Skips the script (status 77) when sway is not installed; fails when another tool is missing,
# since they all come with scripts/deps.sh.
need_sway() {
	command -v sway >/dev/null 2>&1 || { echo "SKIP: sway is not installed"; exit $WL_SKIP; }
	local tool
	for tool in swaymsg "$@"; do
		command -v "$tool" >/dev/null 2>&1 || [ -x "$tool" ] \
			|| fail "'$tool' is not installed (see scripts/deps.sh)"
	done
}

# Polls until the command succeeds; fails with the message after the given seconds.
#   wait_until <seconds> <message> <command> [args...]
wait_until() {
	local seconds=$1 message=$2 i
	shift 2
	for i in $(seq 1 $((seconds * 20))); do
		"$@" && return 0
		sleep 0.05
	done
	fail "$message (waited $seconds s)"
}

# Builds in WL_COMMAND the command line that runs a command as the compositor's user, in a
# clean environment that reaches the compositor. Started in the background as
# "${WL_COMMAND[@]}" &, its pid is the command's own (env and setpriv execute it in their
# process), so signals reach it and its exit status is its own.
#   wayland_command [VARIABLE=value ...] <command> [args...]
wayland_command() {
	local variables=()
	[ -n "$WAYLAND_DISPLAY_NAME" ] && variables+=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY_NAME")
	[ -n "$SWAYSOCK_PATH" ] && variables+=(SWAYSOCK="$SWAYSOCK_PATH")
	while [ $# -gt 0 ] && [[ $1 == [A-Za-z_]*=* ]]; do
		variables+=("$1")
		shift
	done
	WL_COMMAND=(env -i PATH=/usr/bin:/bin HOME="$WL_HOME" XDG_RUNTIME_DIR="$WL_RUN"
		XDG_CONFIG_HOME="$WL_HOME/.config" LANG=C.UTF-8 "${variables[@]}" "${WL_AS[@]}" "$@")
}

# Runs a command as the compositor's user and waits for it:
#   as_wayland_user [VARIABLE=value ...] <command> [args...]
as_wayland_user() {
	wayland_command "$@"
	"${WL_COMMAND[@]}"
}

# Copies files or folders into a folder the compositor's user can read, so a build tree under
# a private path (a clone in /root, say) does not matter; prints the folder. The game's themes
# go along, as it finds them beside itself.
#   stage <name> <file or folder>...
stage() {
	local folder=$WL_TMP/$1
	shift
	mkdir -p "$folder"
	cp -r "$@" "$folder"/ || fail "cannot copy $* for the compositor's user"
	chmod -R a+rX "$folder"
	echo "$folder"
}

_sway_ready() {
	local socket
	if [ -z "$WAYLAND_DISPLAY_NAME" ]; then
		for socket in "$WL_RUN"/wayland-*; do
			[ -S "$socket" ] && WAYLAND_DISPLAY_NAME=$(basename "$socket")
		done
	fi
	if [ -z "$SWAYSOCK_PATH" ]; then
		for socket in "$WL_RUN"/sway-ipc.*.sock; do
			[ -S "$socket" ] && SWAYSOCK_PATH=$socket
		done
	fi
	[ -n "$WAYLAND_DISPLAY_NAME" ] && [ -n "$SWAYSOCK_PATH" ] \
		&& as_wayland_user swaymsg -t get_outputs >/dev/null 2>&1
}

# Starts a headless sway with one output of the given mode in pixels and integer scale,
# without Xwayland, and waits until it answers. Sets OUTPUT_WIDTH and OUTPUT_HEIGHT to the
# output's size in layout units (what the pointer and the tree speak in).
#   start_sway [WIDTHxHEIGHT, default 1024x768] [scale, default 1]
start_sway() {
	local size=${1:-1024x768} scale=${2:-1}
	OUTPUT_WIDTH=$((${size%x*} / scale))
	OUTPUT_HEIGHT=$((${size#*x} / scale))
	# Focus moves only as the programs and the clicks move it, never with the pointer alone.
	cat >"$WL_TMP/sway.conf" <<-CONF
		xwayland disable
		output * resolution $size position 0 0 scale $scale
		focus_follows_mouse no
		default_border normal
	CONF
	chmod 644 "$WL_TMP/sway.conf"
	WAYLAND_DISPLAY_NAME=""
	SWAYSOCK_PATH=""
	wayland_command WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
		sway -c "$WL_TMP/sway.conf"
	"${WL_COMMAND[@]}" >"$WL_TMP/sway.log" 2>&1 &
	SWAY_PID=$!
	local i
	for i in $(seq 1 200); do
		if _sway_ready; then
			if [ -n "${TESTS_BUILD:-}" ]; then
				start_virtual_input
				park_pointer
			fi
			return 0
		fi
		kill -0 "$SWAY_PID" 2>/dev/null || break
		sleep 0.05
	done
	fail "sway did not start"
}

# Stops the compositor (and the programs, which lose it), ready for another start_sway.
stop_sway() {
	_signal_ours TERM "${WL_PIDS[@]:-}"
	_signal_ours TERM $SWAY_PID
	wait 2>/dev/null
	WL_INPUT_PID=""
	WL_PIDS=()
	SWAY_PID=""
	rm -f "$WL_RUN"/wayland-* "$WL_RUN"/sway-ipc.*
}

# Starts a program on the compositor as its user, its output into $WL_LOG; sets PROGRAM_PID
# (setpriv executes the program in its own process, so the pid is the program's).
#   start_program [VARIABLE=value ...] <program> [args...]
start_program() {
	WL_LOG="$WL_TMP/program-$RANDOM.log"
	wayland_command TALVANE_AUDIO=record SDL_AUDIODRIVER=dummy "$@"
	"${WL_COMMAND[@]}" >"$WL_LOG" 2>&1 &
	PROGRAM_PID=$!
	WL_PIDS+=("$PROGRAM_PID")
}

program_running() {
	_our_process "$PROGRAM_PID" \
		&& [ "$(awk '/^State:/ { print $2 }' "/proc/$PROGRAM_PID/status" 2>/dev/null)" != Z ]
}

# Waits for the program to end by itself and returns its exit status; fails after the given
# seconds (a fraction allowed, in twentieths).
wait_program() {
	local seconds=$1 i
	for i in $(seq 1 "$(awk -v s="$seconds" 'BEGIN { print int(s * 20 + 0.5) }')"); do
		if ! program_running; then
			wait "$PROGRAM_PID"
			return $?
		fi
		sleep 0.05
	done
	fail "the program did not end within $seconds s"
}

# Succeeds when the program's output has a line exactly like the given one.
has_line() {
	grep -qxF -- "$1" "$WL_LOG"
}

# Waits up to the given seconds (default 5) for a line exactly like the given one in the
# program's output.
wait_line() {
	local i
	for i in $(seq 1 $((${2:-5} * 20))); do
		grep -qxF -- "$1" "$WL_LOG" && return 0
		sleep 0.05
	done
	return 1
}

expect_line() {
	wait_line "$@" || fail "expected the line '$1' in the program's output"
}

# The window tree as JSON.
sway_tree() {
	as_wayland_user swaymsg -r -t get_tree
}

# Prints, one JSON object a line, every window (a node with a surface) whose app id or title is
# the given name, floating ones included.
windows_named() {
	sway_tree | jq -c --arg name "$1" \
		'.. | objects | select(has("pid") and (.app_id == $name or .name == $name))'
}

# Succeeds once a window with that app id or title is shown.
window_shown() {
	[ -n "$(windows_named "$1" | jq -c 'select(.visible)' 2>/dev/null)" ]
}

# Waits until a window with that app id or title is shown; fails when the program ends first.
wait_window() {
	local name=$1 seconds=${2:-10} i
	for i in $(seq 1 $((seconds * 20))); do
		window_shown "$name" && return 0
		program_running || fail "the program ended before its window '$name' showed"
		sleep 0.05
	done
	fail "no window '$name' after $seconds s"
}

# Prints one field of the first window with that app id or title (a jq path: .app_id,
# .floating, .focused, .name ...).
window_field() {
	windows_named "$1" | head -n 1 | jq -r "$2"
}

# Prints "x y width height" of the window's content (its surface, without the compositor's
# title bar and border) in layout units.
window_rect() {
	windows_named "$1" | head -n 1 \
		| jq -r '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"'
}

# Waits until the window's content rectangle has stayed the same for a few looks (a floating
# window is centred once its size is known); leaves it in RECT.
wait_rect_settled() {
	local name=$1 last="" steady=0 i
	RECT=""
	for i in $(seq 1 100); do
		RECT=$(window_rect "$name")
		if [ -n "$RECT" ] && [ "$RECT" = "$last" ]; then
			steady=$((steady + 1))
			[ $steady -ge 3 ] && return 0
		else
			steady=0
		fi
		last=$RECT
		sleep 0.05
	done
	fail "the window '$name' did not settle (last at '$RECT')"
}

# Pointer input through the harness's virtual input (VirtualInput.c), which holds one pointer
# and one keyboard on the seat for the compositor's life, in layout units. A press stays held
# across calls, so a drag is a press, moves and a release. start_sway starts it when the tests
# build folder is in TESTS_BUILD.
declare -A WL_BUTTONS=([left]=272 [right]=273 [middle]=274)
WL_INPUT_PID=""

start_virtual_input() {
	local tool
	tool=$(stage input "${TESTS_BUILD:?the tests build folder}/wayland_virtual_input")/wayland_virtual_input || exit 1
	wayland_command "$tool"
	coproc WL_INPUT { exec "${WL_COMMAND[@]}" 2>"$WL_TMP/input.log"; }
	WL_PIDS+=("$WL_INPUT_PID")
	local reply=""
	read -r -t 10 reply <&"${WL_INPUT[0]}"
	[ "$reply" = ready ] || fail "the virtual input did not start: $(cat "$WL_TMP/input.log")"
}

# Sends one command to the virtual input and waits until the compositor has had it.
virtual_input() {
	local reply=""
	[ -n "$WL_INPUT_PID" ] || fail "no virtual input (TESTS_BUILD names the tests build folder)"
	echo "$*" >&"${WL_INPUT[1]}" 2>/dev/null || fail "the virtual input has gone"
	read -r -t 10 reply <&"${WL_INPUT[0]}"
	[ "$reply" = ok ] || fail "the virtual input did not do '$*' ($reply)"
}

pointer_move() {
	virtual_input absolute "$1" "$2" "$OUTPUT_WIDTH" "$OUTPUT_HEIGHT"
}

pointer_button() {
	virtual_input button "${WL_BUTTONS[$1]}" "$2"
}

# The headless output draws the cursor into its pictures, so screenshots that are compared
# are taken with the pointer here, in the output's bottom right corner, away from the windows
# (which sway centres).
park_pointer() {
	pointer_move $((OUTPUT_WIDTH - 1)) $((OUTPUT_HEIGHT - 1))
}

# The vertical wheel, in notches (negative: up).
wheel() {
	virtual_input wheel "$1"
}

# A click at a point: move, press, release.
#   click <x> <y> [left|right|middle]
click() {
	pointer_move "$1" "$2"
	pointer_button "${3:-left}" press
	pointer_button "${3:-left}" release
}

# A drag with the button held from one point to another, through a point halfway.
#   drag <x1> <y1> <x2> <y2> [button]
drag() {
	pointer_move "$1" "$2"
	pointer_button "${5:-left}" press
	pointer_move $((($1 + $3) / 2)) $((($2 + $4) / 2))
	pointer_move "$3" "$4"
	pointer_button "${5:-left}" release
}

# Keys through a virtual keyboard: type_text types a string, press_keys names keys
# (xkb names, "Return", "Escape") and modifiers held around them ("-M ctrl n -m ctrl").
type_text() {
	as_wayland_user wtype -- "$1" || fail "wtype could not type '$1'"
}

press_keys() {
	as_wayland_user wtype "$@" || fail "wtype could not press $*"
}

# Screenshots with grim, at the output's scale: the whole output, or a rectangle in layout units.
#   screenshot <file.png> [x y width height]
screenshot() {
	local file=$1 geometry=()
	[ $# -ge 5 ] && geometry=(-g "$2,$3 ${4}x$5")
	as_wayland_user grim "${geometry[@]}" - >"$file" 2>"$WL_TMP/grim.log" \
		|| fail "grim could not take a screenshot: $(cat "$WL_TMP/grim.log")"
}

# The system's Python, which has Pillow (python3-pil); another python3 first in PATH may not.
find_python() {
	local candidate
	for candidate in /usr/bin/python3 python3; do
		if "$candidate" -c "import PIL" >/dev/null 2>&1; then
			PYTHON=$candidate
			return 0
		fi
	done
	fail "no Python with Pillow (python3-pil)"
}

# A new settings folder the compositor's user owns; prints it.
fresh_config() {
	local folder=$WL_HOME/config-$1
	mkdir -p "$folder"
	[ ${#WL_AS[@]} -gt 0 ] && chown "$WL_UID:$WL_UID" "$folder"
	echo "$folder"
}

# Copies the game, or a test program, with the themes it finds beside itself; prints its path.
#   stage_game <game build folder> [program]
stage_game() {
	local program=${2:-$1/Talvane} folder
	folder=$(stage "game-$(basename "$program")" "$program" "$1/themes") || exit 1
	echo "$folder/$(basename "$program")"
}

# Prints the layout point "x y" at the middle of a tile of the beginner board in the window
# whose content is at "x y w h" (RECT by default): the field is 10 units in from the left and
# the bottom, 8 x 8 tiles of 24 units.
#   tile_point <col> <row> [rect]
tile_point() {
	local x y w h
	read -r x y w h <<<"${3:-$RECT}"
	echo "$((x + 10 + $1 * 24 + 12)) $((y + h - 10 - 192 + $2 * 24 + 12))"
}

# The screenshot reader (pixels.py), with the system's Python.
pixels() {
	"$PYTHON" "$WL_HERE/pixels.py" "$@"
}
WL_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Takes a screenshot of the whole output until the given rectangle of it (output pixels) has
# changed from the given screenshot, and leaves it in the given file; fails after 5 s.
#   shot_until_changed <before.png> <after.png> <message> [x y w h]
shot_until_changed() {
	local before=$1 after=$2 message=$3 i
	shift 3
	for i in $(seq 1 50); do
		screenshot "$after"
		[ "$(pixels changed "$before" "$after" "$@")" != none ] && return 0
		sleep 0.1
	done
	fail "$message"
}

# Takes screenshots until two in a row are the same (the program has drawn what it will), and
# leaves the last in the given file.
shot_settled() {
	local file=$1 previous=$WL_TMP/settle-$RANDOM.png i
	screenshot "$previous"
	for i in $(seq 1 50); do
		sleep 0.05
		screenshot "$file"
		[ "$(pixels changed "$previous" "$file")" = none ] && return 0
		cp "$file" "$previous"
	done
	fail "the screen never settled"
}

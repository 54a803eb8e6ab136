#!/usr/bin/env bash
# The game started where no display can be opened: it says so in one line on standard error
# and exits with a non-zero status at once, writing no settings, instead of running for ever
# without a window. A driver named in SDL_VIDEODRIVER is still used as asked. Needs no X
# server; it sits with the real-display checks because it checks the SDL display's start.
#
#   no_display.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

game="${1:?usage: no_display.sh <game build folder> <tests build folder>}/Talvane"
[ -x "$game" ] || fail "$game is not built"

runtime="$XVFB_TMP/runtime"
mkdir -p "$runtime"
chmod 700 "$runtime"

# A case: its name, then the environment it adds to one that has no display at all.
check_no_display() {
	local name=$1 config="$XVFB_TMP/config-$RANDOM" lines status
	shift
	mkdir -p "$config"
	start_program env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
		-u TALVANE_DISPLAY XDG_CONFIG_HOME="$config" TALVANE_AUDIO=record "$@" "$game"
	wait_program 10
	status=$?
	[ "$status" -ne 0 ] || fail "[$name] exited with status 0"
	lines=$(wc -l <"$XVFB_LOG")
	[ "$lines" -eq 1 ] || fail "[$name] printed $lines lines, not one"
	grep -q . "$XVFB_LOG" || fail "[$name] printed an empty line"
	[ -z "$(ls -A "$config")" ] || fail "[$name] wrote settings: $(ls -A "$config")"
	echo "no_display [$name]: status $status, $(cat "$XVFB_LOG")"
}

check_no_display "display of no server" DISPLAY=:59
check_no_display "nothing set"
check_no_display "runtime folder without a Wayland socket" DISPLAY=:59 XDG_RUNTIME_DIR="$runtime"
check_no_display "Wayland display of no server" WAYLAND_DISPLAY=wayland-59 \
	XDG_RUNTIME_DIR="$runtime"
check_no_display "unknown driver asked for" SDL_VIDEODRIVER=nosuch

# True once the process catches SIGTERM: the game does from the start of its loop on.
catches_sigterm() {
	local caught
	caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null)
	[ -n "$caught" ] && (( (16#$caught >> 14) & 1 ))
}

# A driver the user names is used even though it shows nothing: the game runs its loop and
# quits through it, saving its settings.
config="$XVFB_TMP/config-offscreen"
mkdir -p "$config"
start_program env -u DISPLAY -u WAYLAND_DISPLAY -u TALVANE_DISPLAY \
	XDG_CONFIG_HOME="$config" TALVANE_AUDIO=record SDL_VIDEODRIVER=offscreen "$game"
wait_until 20 catches_sigterm "$PROGRAM_PID" \
	|| fail "[offscreen asked for] the game never ran its loop: $(cat "$XVFB_LOG")"
kill -TERM "$PROGRAM_PID"
wait_program 10
status=$?
[ "$status" -eq 0 ] || fail "[offscreen asked for] the game ended with status $status"
[ -s "$config/Talvane" ] || fail "[offscreen asked for] the game saved no settings"
echo "no_display: every start without a display ends at once with one line"

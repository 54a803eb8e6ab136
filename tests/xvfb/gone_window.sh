#!/usr/bin/env bash
# An X error about a window that is already gone does not end the game: SDL may name a window
# it is destroying (waking its event loop from another thread during a quit), and libX11's
# default handler would exit the process there.
#
#   gone_window.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

tests=$(cd "${2:?usage: gone_window.sh <game build folder> <tests build folder>}" && pwd)
program="$tests/xvfb_GoneWindowProgram"
[ -x "$program" ] || fail "the test program is not built"
need_tools Xvfb xwininfo

export XDG_CONFIG_HOME="$XVFB_TMP/config"
mkdir -p "$XDG_CONFIG_HOME"
start_xvfb
start_program env -u TALVANE_DISPLAY TALVANE_AUDIO=record "$program"
wait_program 20
status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
grep -q '^survived$' "$XVFB_LOG" || fail "the program did not outlive the X error"
echo "ok: an error about a gone window leaves the program running"

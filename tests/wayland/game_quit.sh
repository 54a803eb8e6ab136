#!/usr/bin/env bash
# How the real game ends on a headless sway: SIGTERM and the compositor's close request quit it
# through the normal path (status 0, settings saved), and a compositor that goes away ends it within a second, with one line
# and status 1, its settings saved as at any quit.
#
#   game_quit.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"
GAME_DIR=${1:?usage: game_quit.sh <game build folder> <tests build folder>}
TESTS_BUILD=${2:?usage: game_quit.sh <game build folder> <tests build folder>}
need_sway jq
game=$(stage_game "$GAME_DIR") || exit 1

start_sway 1024x768 1
config=$(fresh_config term)
start_program XDG_CONFIG_HOME="$config" "$game"
wait_window talvane 20
wait_rect_settled talvane
kill -TERM "$PROGRAM_PID"
status=0
wait_program 5 || status=$?
[ "$status" = 0 ] || fail "after SIGTERM the game ended with status $status"
[ -s "$config/Talvane" ] || fail "no settings file after SIGTERM"
echo "ok: SIGTERM"

# The compositor's close request is the main window's quit request: the game ends with 0.
config=$(fresh_config close)
start_program XDG_CONFIG_HOME="$config" "$game"
wait_window talvane 20
wait_rect_settled talvane
as_wayland_user swaymsg '[app_id="talvane"] kill' >/dev/null || fail "swaymsg could not close the window"
status=0
wait_program 5 || status=$?
[ "$status" = 0 ] || fail "after the compositor's close request the game ended with status $status"
[ -s "$config/Talvane" ] || fail "no settings file after the compositor's close request"
echo "ok: close request"

config=$(fresh_config lost)
start_program XDG_CONFIG_HOME="$config" "$game"
wait_window talvane 20
wait_rect_settled talvane
start=$(date +%s%N)
kill -KILL "$SWAY_PID"
wait "$SWAY_PID" 2>/dev/null
SWAY_PID=""
status=0
wait_program 2 || status=$?
took=$((($(date +%s%N) - start) / 1000000))
[ "$status" = 1 ] || fail "with the compositor gone the game ended with status $status"
[ "$took" -le 1000 ] || fail "with the compositor gone the game took $took ms to end"
[ "$(wc -l <"$WL_LOG")" = 1 ] || fail "the game said $(wc -l <"$WL_LOG") lines, not one"
[ -s "$config/Talvane" ] || fail "no settings file after the compositor went away"
echo "ok: compositor gone, the game ended in $took ms: $(cat "$WL_LOG")"
echo PASS

#!/usr/bin/env bash
# The best-time dialog that a winning click opens on a headless sway: it appears floating with
# the keyboard focus, so the name the player types (accents included) goes to it, and Return
# closes it with that name stored.
#
#   dialog_focus.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"
GAME_DIR=${1:?usage: dialog_focus.sh <game build folder> <tests build folder>}
TESTS_BUILD=${2:?usage: dialog_focus.sh <game build folder> <tests build folder>}
need_sway jq wtype
# The main window on a board one flag short of a win (the last mine at tile (1, 1)); it prints
# "best <name>" once a name is stored.
program=$(stage_game "$GAME_DIR" "$TESTS_BUILD/xvfb_DesktopProgram") || exit 1

# The ids of the shown windows titled Talvane.
talvane_ids() {
	windows_named Talvane | jq -r 'select(.visible) | .id'
}

two_windows() {
	[ "$(talvane_ids | wc -l)" -ge 2 ]
}

try_once() {
	local name=$1 main dialog
	start_program XDG_CONFIG_HOME="$(fresh_config "$name")" "$program" win
	wait_window Talvane 20
	wait_rect_settled Talvane
	main=$(talvane_ids)
	main_focused() {
		[ "$(window_field Talvane .focused)" = true ]
	}
	wait_until 5 "the main window never had the focus" main_focused
	read -r px py <<<"$(tile_point 1 1)"
	click "$px" "$py" right
	wait_until 10 "no best-time dialog" two_windows
	dialog=$(talvane_ids | grep -vx "$main")
	dialog_focused() {
		sway_tree | jq -e --argjson id "$dialog" '.. | objects | select(.id == $id) | .focused' \
			>/dev/null
	}
	wait_until 2 "the best-time dialog did not get the focus" dialog_focused
	sway_tree | jq -e --argjson id "$dialog" '.. | objects | select(.id == $id and .type == "floating_con")' \
		>/dev/null || fail "the best-time dialog is not floating"
	type_text "$name"
	press_keys -k Return
	wait_line "best $name" 10 || fail "the typed name '$name' did not reach the dialog"
	wait_program 5 || fail "the program failed after the name was stored"
}

start_sway 1024x768 1
try_once "Zoë"
try_once "Łukasz"
try_once "Ørsted"
echo PASS

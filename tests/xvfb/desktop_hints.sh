#!/usr/bin/env bash
# What the window manager is told about each of the game's windows, without and with
# openbox: the class, the Motif functions and frame, the window type, the owner named in
# WM_TRANSIENT_FOR, the modal state, and the icon's pixels (without a window manager, which
# may write its own). Under openbox its allowed actions offer no maximising or resizing.
#
#   desktop_hints.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"

program="${2:?usage: desktop_hints.sh <game build folder> <tests build folder>}/xvfb_DesktopProgram"
[ -x "$program" ] || fail "$program is not built"
need_tools Xvfb xwininfo xdotool xprop
need_pillow

icons="$here/../../resources/icons"

# The _NET_WM_ICON the game must write: width, height and ARGB pixels of each embedded size.
expected_icon=$("$PYTHON" - "$icons/talvane-48.png" "$icons/talvane-128.png" <<'PY'
import sys
from PIL import Image
values = []
for path in sys.argv[1:]:
    image = Image.open(path).convert("RGBA")
    values += [image.width, image.height]
    values += [a << 24 | r << 16 | g << 8 | b for r, g, b, a in image.getdata()]
print(", ".join(str(v) for v in values))
PY
)

property() {
	xprop -id "$1" -notype "$2" 2>/dev/null
}

motif_hints() {
	# flags, functions, decorations
	xprop -id "$1" -notype _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/^_MOTIF_WM_HINTS = \(0x[0-9a-f]*\), \(0x[0-9a-f]*\), \(0x[0-9a-f]*\),.*/\1 \2 \3/p'
}

# check <label> <window> <owner or -> <functions> <decorations> <type> <modal yes|no> <wm>
check_window() {
	local label=$1 id=$2 owner=$3 functions=$4 decorations=$5 type=$6 modal=$7 wm=$8 got
	got=$(property "$id" WM_CLASS)
	[ "$got" = 'WM_CLASS = "talvane", "Talvane"' ] || fail "[$label] class: $got"
	got=$(motif_hints "$id")
	[ "$got" = "0x3 $functions $decorations" ] \
		|| fail "[$label] Motif hints '$got', expected '0x3 $functions $decorations'"
	got=$(property "$id" WM_TRANSIENT_FOR)
	if [ "$owner" = - ]; then
		case "$got" in *"not found"*) ;; *) fail "[$label] transient for something: $got";; esac
	else
		[ "$got" = "WM_TRANSIENT_FOR: window id # $(printf '0x%x' "$owner")" ] \
			|| fail "[$label] '$got', expected the owner $(printf '0x%x' "$owner")"
	fi
	got=$(property "$id" _NET_WM_WINDOW_TYPE)
	[ "$got" = "_NET_WM_WINDOW_TYPE = _NET_WM_WINDOW_TYPE_$type" ] || fail "[$label] type: $got"
	got=$(property "$id" _NET_WM_STATE)
	if [ "$modal" = yes ]; then
		case "$got" in *_NET_WM_STATE_MODAL*) ;; *) fail "[$label] not modal: $got";; esac
	else
		case "$got" in *_NET_WM_STATE_MODAL*) fail "[$label] modal: $got";; esac
	fi
	got=$(xprop -id "$id" -notype -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON 2>/dev/null)
	if [ "$wm" = none ]; then
		[ "$got" = "_NET_WM_ICON = $expected_icon" ] \
			|| fail "[$label] icon is not the game's 48 and 128 pixel icon: ${got:0:80}..."
	else
		case "$got" in "_NET_WM_ICON = "[0-9]*) ;; *) fail "[$label] no icon: ${got:0:80}";; esac
		got=$(property "$id" _NET_WM_ALLOWED_ACTIONS)
		case "$got" in
			*MAXIMIZE*|*RESIZE*) fail "[$label] openbox offers to maximise or resize: $got";;
		esac
	fi
}

MOVE=4 MINIMIZE=8 CLOSE=32
functions() { printf '0x%x' $(($1)); }

run_case() {
	local which=$1 wm=$2 main id tile
	start_program env TALVANE_DISPLAY=sdl TALVANE_AUDIO=record "$program" "$which"
	wait_window Talvane 10
	main=$(other_window Talvane 0) || fail "[$which] no main window"
	# The main window: no maximising (not resizable), its own, in the task bar.
	check_window "$which/main" "$main" - "$(functions 'MOVE | MINIMIZE | CLOSE')" 0x3a NORMAL no "$wm"
	case "$which" in
		custom) id=$(other_window "Custom Level Settings" "$main") || fail "[$which] not shown"
			check_window "$which" "$id" "$main" "$(functions 'MOVE | CLOSE')" 0x1a NORMAL no "$wm";;
		scores) id=$(other_window "Best Times" "$main") || fail "[$which] not shown"
			check_window "$which" "$id" "$main" "$(functions 'MOVE | CLOSE')" 0x1a NORMAL no "$wm";;
		about) id=$(other_window "About Talvane" "$main") || fail "[$which] not shown"
			check_window "$which" "$id" "$main" "$(functions 'MOVE | CLOSE')" 0x0 NORMAL yes "$wm";;
		alert) id=$(other_window Talvane "$main") || fail "[$which] not shown"
			check_window "$which" "$id" "$main" "$(functions MOVE)" 0x2 DIALOG yes "$wm";;
		win)
			tile=$(program_says tile) || fail "[$which] the program gave no tile"
			# The click goes where the player's would: to the main window, once it has the
			# keyboard.
			wait_until 10 focus_is "$main" || fail "[$which] the main window never had the focus"
			xdotool mousemove $tile click 3
			id=$(other_window Talvane "$main") || fail "[$which] no best-time dialog"
			check_window "$which" "$id" "$main" "$(functions 'MOVE | CLOSE')" 0x1a NORMAL no "$wm";;
	esac
	stop_program
	echo "[$which, window manager: $wm] ok"
}

# Each window manager on a fresh screen and settings folder.
run_cases() {
	local which
	export XDG_CONFIG_HOME="$XVFB_TMP/config-$1"
	mkdir -p "$XDG_CONFIG_HOME"
	for which in game custom scores about alert win; do
		run_case "$which" "$1"
	done
}

for_each_wm run_cases
echo "desktop hints: every window described as its flags and owner ask"

#!/usr/bin/env bash
# The harness itself, with a plain Wayland client (the input probe) on a headless sway at
# scale 1 and 2: the window maps floating with its app id where the tree says, a screenshot
# of its rectangle shows its pixels (doubled at scale 2), clicks land at the surface point
# under the pointer, a press held across calls keeps the pointer's grab outside the window
# until the release, and typed text (accents included), named keys and modifiers arrive.
#
#   harness.sh <game build folder> <tests build folder>

here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.bash"
TESTS_BUILD=${2:?usage: harness.sh <game build folder> <tests build folder>}
need_sway jq grim wtype
find_python
probe=$(stage probe "$TESTS_BUILD/wayland_input_probe")/wayland_input_probe || exit 1

# The probe's pattern (bench/floor/FloorPattern.c): which grey a surface point shows.
expected_grey() {
	local x=$1 y=$2
	if [ "$y" -lt 20 ]; then
		echo d8d8d8
	elif [ "$y" -ge 60 ] && [ $(((x / 24 + y / 24) % 2)) -eq 0 ]; then
		echo 808080
	else
		echo c0c0c0
	fi
}

# Prints the colour of one pixel of a picture as rrggbb.
pixel() {
	"$PYTHON" -c 'import sys; from PIL import Image
r, g, b = Image.open(sys.argv[1]).convert("RGB").getpixel((int(sys.argv[2]), int(sys.argv[3])))
print(f"{r:02x}{g:02x}{b:02x}")' "$@"
}

keys_arrived() {
	[ "$(grep -c '^key ' "$WL_LOG")" -ge "$KEY_COUNT" ]
}

run_at_scale() {
	local scale=$1 x y w h shot point px py want got
	start_sway $((1024 * scale))x$((768 * scale)) "$scale"
	start_program "$probe" 200 150
	wait_window talvane-input-probe 10
	wait_rect_settled talvane-input-probe
	read -r x y w h <<<"$RECT"
	[ "$w $h" = "200 150" ] || fail "[scale $scale] the window is ${w}x$h, not 200x150"
	[ "$(window_field talvane-input-probe .type)" = floating_con ] \
		|| fail "[scale $scale] a window of fixed size is not floating"
	[ "$(window_field talvane-input-probe .name)" = "Input probe" ] \
		|| fail "[scale $scale] the title is '$(window_field talvane-input-probe .name)'"
	wait_until 5 "[scale $scale] the probe never had the keyboard" has_line "focus in"

	shot=$WL_TMP/probe-$scale.png
	screenshot "$shot" "$x" "$y" "$w" "$h"
	read -r px py <<<"$("$PYTHON" -c 'import sys; from PIL import Image
print(*Image.open(sys.argv[1]).size)' "$shot")"
	[ "$px $py" = "$((200 * scale)) $((150 * scale))" ] \
		|| fail "[scale $scale] the window's screenshot is ${px}x$py pixels"
	for point in "0 0" "199 19" "0 20" "0 60" "24 60" "199 149" "48 72" "30 100"; do
		read -r px py <<<"$point"
		want=$(expected_grey "$px" "$py")
		got=$(pixel "$shot" $((px * scale)) $((py * scale)))
		[ "$got" = "$want" ] || fail "[scale $scale] surface point ($px, $py) shows $got, not $want"
		got=$(pixel "$shot" $((px * scale + scale - 1)) $((py * scale + scale - 1)))
		[ "$got" = "$want" ] || fail "[scale $scale] the last pixel of ($px, $py) shows $got"
	done

	click $((x + 10)) $((y + 20))
	expect_line "button 272 press 10 20"
	expect_line "button 272 release 10 20"
	click $((x + 199)) $((y + 149)) right
	expect_line "button 273 release 199 149"
	click $((x + 100)) $((y + 7)) middle
	expect_line "button 274 press 100 7"

	# Released outside, above and left: the grab keeps the motion and the release coming.
	drag $((x + 50)) $((y + 60)) $((x - 30)) $((y - 40))
	expect_line "button 272 press 50 60"
	expect_line "motion -30 -40"
	expect_line "button 272 release -30 -40"
	# Out and back in with the button held.
	pointer_move $((x + 120)) $((y + 90))
	pointer_button left press
	pointer_move $((x + w + 40)) $((y + h + 40))
	pointer_move $((x + 121)) $((y + 91))
	pointer_button left release
	expect_line "motion 240 190"
	expect_line "button 272 release 121 91"

	type_text "Zoë Ørsted"
	press_keys -k Return
	press_keys -M ctrl n -m ctrl
	local keys=(Z o ë " " Ø r s t e d Return n) got_keys
	KEY_COUNT=${#keys[@]}
	wait_until 5 "[scale $scale] not every key arrived" keys_arrived
	got_keys=$(sed -n 's/^key //p' "$WL_LOG")
	[ "$got_keys" = "$(printf '%s\n' "${keys[@]}")" ] \
		|| fail "[scale $scale] the keys arrived as: $(echo $got_keys)"
	echo "ok: scale $scale"
	stop_sway
}

run_at_scale 1
run_at_scale 2
echo PASS

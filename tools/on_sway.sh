#!/bin/bash
# Runs a program as a native Wayland client on a private headless sway (tests/wayland/common.bash:
# pixman, no Xwayland, as uid 65534 when started by root), its output passed through and its
# exit status returned; for the benchmarks that need a display, on Wayland as under Xvfb:
#   tools/on_sway.sh [--size WIDTHxHEIGHT, default 1024x768] [--scale S, default 1] <program> [args]
#   tools/on_sway.sh --size 3840x2160 build/release/bench/bench_LargeBoardBench
# The program is copied, with a themes folder beside it if there is one, where that uid can
# read it; WAYLAND_DISPLAY names the compositor, DISPLAY is not set.
set -u
size=1024x768
scale=1
while [ $# -gt 0 ]; do
	case $1 in
		--size) size=$2; shift 2 ;;
		--scale) scale=$2; shift 2 ;;
		*) break ;;
	esac
done
[ $# -gt 0 ] || { sed -n '2,7p' "$0"; exit 2; }
program=$(realpath "$1")
shift
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }

source "$(dirname "$(realpath "$0")")/../tests/wayland/common.bash"
need_sway
files=("$program")
[ -d "$(dirname "$program")/themes" ] && files+=("$(dirname "$program")/themes")
staged=$(stage program "${files[@]}") || exit 1
staged=$staged/$(basename "$program")
start_sway "$size" "$scale"
wayland_command "$staged" "$@"
"${WL_COMMAND[@]}"

#!/usr/bin/env bash
# The manual page: man and groff read it without a warning, and it covers what a player
# looks for there: the argument, every shortcut of the README's table, the files and the
# environment.
#
#   manual_page.sh <source folder>
set -u
source_dir=${1:?usage: manual_page.sh <source folder>}
page="$source_dir/docs/talvane.6"
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -f "$page" ] || fail "no manual page docs/talvane.6"
command -v groff >/dev/null || fail "groff is not installed (Debian package groff-base)"
command -v man >/dev/null || fail "man is not installed (Debian package man-db)"

# -ww: every warning groff knows; anything on standard error counts.
warnings=$(groff -man -ww -z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "groff warns: $warnings"
text=$(MANWIDTH=200 man --warnings -E UTF-8 -l "$page" 2>"${TMPDIR:-/tmp}/talvane-man.$$")
warnings=$(cat "${TMPDIR:-/tmp}/talvane-man.$$"); rm -f "${TMPDIR:-/tmp}/talvane-man.$$"
[ -z "$warnings" ] || fail "man warns: $warnings"

# The text as shown, without hyphenation at line ends.
text=$(echo "$text" | col -b | tr -s ' ')
has() { grep -qF -- "$1" <<<"$text" || fail "the manual page does not mention '$1'"; }
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT; do
	grep -qx "$section" <<<"$text" || fail "no $section section"
done
has "talvane [-cheat]"
# Every shortcut in the README's table of mouse and keys.
shortcuts=$(grep -oE '^\| .*Ctrl\+[A-Z]' "$source_dir/README.md" | grep -oE 'Ctrl\+[A-Z]' | sort -u)
[ -n "$shortcuts" ] || fail "found no shortcuts in the README's table"
for key in $shortcuts "Right click" "Middle click" "Shift + left click" "Ctrl + left click"; do
	has "$key"
done
for name in '$XDG_CONFIG_HOME/Talvane' /usr/share/games/talvane/themes \
	'$XDG_DATA_HOME/talvane/themes' '~/.local/share/talvane/themes' \
	TALVANE_SCALE GDK_SCALE Xft.dpi TALVANE_DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET; do
	has "$name"
done
for display in wayland x11 headless; do
	grep -qw -- "$display" <<<"$text" || fail "TALVANE_DISPLAY=$display is not described"
done
echo "manual page: clean"

#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop finds there: the game in
# games/, its themes with the shared data, the desktop entry naming the class of the game's
# windows, the icons, the manual page, and a metainfo file that appstreamcli accepts without
# errors or warnings. Then the installed game runs, from its place and moved elsewhere, and
# finds its themes and the player's own.
#
#   installed_tree.sh <build folder>
set -u
build=${1:?usage: installed_tree.sh <build folder>}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/installed_game.bash"
root=$(mktemp -d "${TMPDIR:-/tmp}/talvane-install.XXXXXX")
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v appstreamcli >/dev/null || fail "appstreamcli is not installed (Debian package appstream)"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$root/install.log" 2>&1 \
	|| fail "cmake --install failed: $(tail -n 3 "$root/install.log")"
tree="$root/usr"

[ -x "$tree/games/talvane" ] && [ ! -L "$tree/games/talvane" ] || fail "no executable games/talvane"
for theme in Default Large Midnight; do
	[ -f "$tree/share/games/talvane/themes/$theme/click.ogg" ] || fail "no theme $theme in share/games/talvane/themes"
done
for folder in bin lib; do
	[ ! -e "$tree/$folder" ] || fail "the install made $folder/: $(find "$tree/$folder" | head -n 3)"
done
desktop="$tree/share/applications/talvane.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'StartupWMClass=Talvane' "$desktop" || fail "the desktop entry lacks StartupWMClass=Talvane"
for size in 48 128; do
	[ -f "$tree/share/icons/hicolor/${size}x${size}/apps/talvane.png" ] || fail "no ${size} px icon"
done
[ -f "$tree/share/man/man6/talvane.6" ] || fail "no manual page in share/man/man6"
metainfo=$(ls "$tree"/share/metainfo/*.metainfo.xml 2>/dev/null)
[ -n "$metainfo" ] || fail "no metainfo file in share/metainfo"
grep -q '<launchable type="desktop-id">talvane.desktop</launchable>' "$metainfo" \
	|| fail "the metainfo does not name the desktop entry"

# --no-net: nothing is fetched; a warning counts as a failure too.
out=$(appstreamcli validate --no-net "$metainfo" 2>&1)
status=$?
echo "$out"
[ $status -eq 0 ] || fail "appstreamcli reports errors"
echo "$out" | grep -qE '^(E|W):' && fail "appstreamcli reports errors or warnings"
out=$(appstreamcli validate-tree --no-net "$tree" 2>&1)
status=$?
echo "$out"
[ $status -eq 0 ] || fail "appstreamcli finds the installed tree invalid"
echo "$out" | grep -qE '^(E|W):' && fail "appstreamcli reports errors or warnings on the tree"
check_installed_game "$tree/games/talvane" "$build/tests/xvfb_SettingsProgram"
# A tree moved elsewhere keeps working: everything is found relative to the executable.
mv "$tree" "$root/moved"
check_installed_game "$root/moved/games/talvane" "$build/tests/xvfb_SettingsProgram"
echo "installed tree: valid"

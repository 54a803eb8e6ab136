#!/usr/bin/env bash
# Checks the Debian package as a user gets it: the game in /usr/games, stripped and hardened,
# its themes in /usr/share/games/talvane, the desktop entry, icons, metainfo, manual page and
# copyright file, its debug symbols in the -dbgsym package beside it; then the game unpacked
# from it runs and finds the three themes and one of the player's own.
#
#   package_contents.sh <talvane_*.deb> <settings program (tests/xvfb_SettingsProgram)>
set -u
deb=${1:?usage: package_contents.sh <deb> <settings program>}
settings=${2:?usage: package_contents.sh <deb> <settings program>}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/installed_game.bash"
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in dpkg-deb readelf desktop-file-validate appstreamcli man; do
	command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/deps.sh)"
done
[ -f "$deb" ] || fail "no package $deb"
root=$(mktemp -d "${TMPDIR:-/tmp}/talvane-deb.XXXXXX")
trap 'rm -rf "$root"' EXIT

[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the games section"
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "talvane_${version}_amd64.deb" ] || fail "the file is named $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
# The libraries dh_shlibdeps finds, and the plugin that draws window frames on GNOME.
for library in libsdl2-2.0-0 libwayland-client0 libc6 libdecor-0-plugin-1-cairo; do
	grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

dpkg-deb -x "$deb" "$root" || fail "cannot unpack $deb"
game="$root/usr/games/talvane"
[ -f "$game" ] && [ ! -L "$game" ] && [ -x "$game" ] || fail "no executable /usr/games/talvane"
for path in usr/share/games/talvane/themes/{Default,Large,Midnight}/click.ogg \
	usr/share/applications/talvane.desktop usr/share/metainfo/org.talvane.talvane.metainfo.xml \
	usr/share/icons/hicolor/{48x48,128x128,256x256}/apps/talvane.png \
	usr/share/man/man6/talvane.6.gz usr/share/doc/talvane/copyright; do
	[ -f "$root/$path" ] || fail "the package lacks /$path"
done
for folder in usr/bin usr/lib usr/local; do
	[ ! -e "$root/$folder" ] || fail "the package has /$folder"
done
grep -q '^License: Expat' "$root/usr/share/doc/talvane/copyright" \
	|| fail "the copyright file names no licence"
grep -qF "<release version=\"$version\"" "$root/usr/share/metainfo/org.talvane.talvane.metainfo.xml" \
	|| fail "the metainfo does not give the release $version"

# Stripped, its symbols in the -dbgsym package under the game's build id; and hardened.
readelf -S "$game" | grep -q '\.symtab' && fail "/usr/games/talvane is not stripped"
id=$(readelf -n "$game" | awk '/Build ID:/ { print $3 }')
[ -n "$id" ] || fail "/usr/games/talvane has no build id"
dbgsym="$(dirname "$deb")/talvane-dbgsym_${version}_amd64.deb"
[ -f "$dbgsym" ] || fail "no debug symbols package $(basename "$dbgsym")"
grep -qF "usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" <<<"$(dpkg-deb -c "$dbgsym")" \
	|| fail "the debug symbols package lacks the game's symbols (build id $id)"
dynamic=$(readelf -dW "$game")
grep -q 'BIND_NOW' <<<"$dynamic" || fail "not linked with -z now"
grep -q 'PIE' <<<"$dynamic" || fail "not a position-independent executable"
readelf -lW "$game" | grep -q GNU_RELRO || fail "not linked with -z relro"
symbols=$(readelf --dyn-syms -W "$game")
grep -q '__stack_chk_fail' <<<"$symbols" || fail "built without the stack protector"
grep -qE '__[a-z]+_chk@' <<<"$symbols" || fail "built without fortified functions"

out=$(desktop-file-validate "$root/usr/share/applications/talvane.desktop" 2>&1) \
	|| fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.talvane.talvane.metainfo.xml" 2>&1) \
	|| fail "appstreamcli: $out"
grep -qE '^(E|W|I|P):' <<<"$out" && fail "appstreamcli: $out"
out=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/talvane.6.gz" 2>&1 >/dev/null)
[ -z "$out" ] || fail "man warns: $out"

check_installed_game "$game" "$settings"
echo "package: $(basename "$deb") holds the game, its data and its documents, and runs"

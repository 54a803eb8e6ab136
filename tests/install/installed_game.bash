# Shared by the install and package checks: starts an installed game on the headless display
# as a player would start it, and checks which themes it finds. Sourced, not run; the caller
# defines fail().

# Starts the game with a settings file naming the theme, lets it quit as a player's desktop
# would end it (SIGTERM, once the game is running and catching it), and prints the theme it
# saved: the one asked for when the game found it, else "Default".
#   saved_theme <game> <settings program> <work folder> <XDG_DATA_HOME> <theme>
saved_theme() {
	local game=$1 settings=$2 work=$3 data=$4 theme=$5 config pid i caught=""
	config=$(mktemp -d "$work/config.XXXXXX")
	"$settings" "$config/Talvane" "theme=$theme" || fail "cannot write a settings file"
	env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET TALVANE_DISPLAY=headless \
		TALVANE_AUDIO=record HOME="$work" XDG_CONFIG_HOME="$config" XDG_DATA_HOME="$data" \
		XDG_CACHE_HOME="$work/cache" "$game" >"$config/log" 2>&1 &
	pid=$!
	# The game catches SIGTERM from the start of its message loop, after it has read its
	# settings and chosen the theme.
	for i in $(seq 1 400); do
		kill -0 "$pid" 2>/dev/null || break
		caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
		[ -n "$caught" ] && (( (16#$caught >> 14) & 1 )) && break
		caught=""
		sleep 0.05
	done
	if [ -z "$caught" ]; then
		kill -KILL "$pid" 2>/dev/null
		wait "$pid" 2>/dev/null
		fail "$game did not start its message loop: $(cat "$config/log")"
	fi
	kill -TERM "$pid"
	wait "$pid" || fail "$game ended with status $? at SIGTERM: $(cat "$config/log")"
	"$settings" --theme "$config/Talvane"
}

# The installed themes and one of the player's own are found; an unknown one is not.
#   check_installed_game <game> <settings program>
check_installed_game() {
	local game=$1 settings=$2 work data theme saved
	[ -x "$settings" ] || fail "$settings is not built"
	work=$(mktemp -d "${TMPDIR:-/tmp}/talvane-run.XXXXXX")
	data="$work/data"
	mkdir -p "$data/talvane/themes/Own"
	for theme in Default Large Midnight Own; do
		saved=$(saved_theme "$game" "$settings" "$work" "$data" "$theme") || exit 1
		[ "$saved" = "$theme" ] || { rm -rf "$work"; fail "$game did not find the theme $theme"; }
	done
	saved=$(saved_theme "$game" "$settings" "$work" "$data" Nowhere) || exit 1
	rm -rf "$work"
	[ "$saved" = Default ] || fail "$game kept the unknown theme Nowhere: $saved"
	echo "$game finds Default, Large, Midnight and the player's Own"
}

#!/bin/bash
# Measures the real game's start-up beside floor programs, on X11 and then on Wayland (set
# MEASURE_ON=x11 or MEASURE_ON=wayland for one of them).
#
# X11: the game on the SDL display beside the floor SDL2 sets for it, under one private
# Xvfb (no window manager) and one private session bus. Each round starts every program once, in
# turn: the game, the bare floor (SDL's video, the game's hints, one window of the beginner size,
# one present), the full floor (the same plus a fontconfig lookup, FreeType glyphs, a PNG decoded,
# libjpeg and libstdc++ linked), and any further program named on the command line. For each it
# prints the medians of exec -> window mapped, exec -> first content that is not one flat
# colour, exec -> the picture it settles on, peak memory (VmHWM) once settled, and for the game
# also after a few moves played with xdotool (sounds on); then the game's ratios to the floors.
# Programs run as players run them: started by root, they run as an unprivileged user
# (uid and gid 65534, or MEASURE_UID), since libX11 keeps no Compose cache for root. Each
# program has a home of its own, kept from run to run as a player's is, and each run a fresh
# settings folder; one round that is not counted comes first, so caches and the page cache
# are warm as on a player's second start. A further row, "bare floor, cached", is the bare
# floor with XCOMPOSECACHE naming a warm cache folder: what any SDL program would cost with
# libX11's Compose cache. Builds nothing.
#   tools/measure_startup.sh <Talvane executable> [runs, default 9] [program [args]] ...
# The floor programs are taken from the build the game comes from (bench/floor_bare and
# bench/floor_full beside src/; on Wayland bench/floor_wayland_bare and floor_wayland_full);
# set FLOOR_BARE, FLOOR_FULL, FLOOR_WAYLAND_BARE and FLOOR_WAYLAND_FULL to use others. A further
# program (on X11 only) is one argument, split at spaces: "/usr/games/xdemineur -m 10".
# The X side is watched from a small Python helper speaking to libX11 through ctypes: it sees
# the map event and polls the window's pixels, so the times do not rely on the programs.
# Without a session bus, SDL's D-Bus set-up spawns dbus-launch on every start, which would
# swamp the figures: a private one is started here.
# Sound: SDL_AUDIODRIVER defaults to "dummy", so the first click really opens a device as it
# would with a sound card; set it (or TALVANE_AUDIO=record) to measure otherwise.
#
# Wayland: the game on a private headless sway (tests/wayland/common.bash; run as uid 65534
# when started by root, as sway must) beside two floors on libwayland-client alone
# (bench/floor_wayland_bare: one xdg_toplevel of the beginner size, one wl_shm frame that is
# not one flat colour; bench/floor_wayland_full: the same plus the full floor's fontconfig
# lookup, FreeType glyphs and PNG decode). Each round starts every program once, in turn, a
# round not counted first; for each it prints the medians of exec -> the window mapped with its
# first buffer (sway's "new" window event, which it sends when the surface is first committed
# with a buffer, read from its IPC socket, so the times do not rely on the programs), whether
# that window then shows more than one colour (a grim screenshot), and peak memory (VmHWM) half
# a second later, and for the game also after a few moves played through the tests' virtual
# input (when the tests are built); then the game's ratios to the floors.
set -u

MEASURE_ON=${MEASURE_ON:-x11 wayland}
if [ "$MEASURE_ON" = "x11 wayland" ]; then
	status=0
	MEASURE_ON=x11 bash "$0" "$@" || status=1
	echo
	MEASURE_ON=wayland bash "$0" "$@" || status=1
	exit $status
fi

GAME=${1:?usage: measure_startup.sh <Talvane> [runs] [program ...]}
RUNS=${2:-9}
shift
[ $# -gt 0 ] && shift
[ -x "$GAME" ] || { echo "no executable at $GAME" >&2; exit 1; }
GAME=$(realpath "$GAME")
case $RUNS in '' | *[!0-9]*) echo "runs must be a number" >&2; exit 1 ;; esac
BUILD=$(dirname "$(dirname "$GAME")")
SOURCE=$(dirname "$(realpath "$0")")/..
FLOOR_PNG=$SOURCE/resources/tilebase.png
if [ "$MEASURE_ON" = wayland ]; then
	exec bash "$SOURCE/tools/measure_startup_wayland.bash" "$GAME" "$RUNS" "$BUILD" "$FLOOR_PNG"
fi
FLOOR_BARE=${FLOOR_BARE:-$BUILD/bench/floor_bare}
FLOOR_FULL=${FLOOR_FULL:-$BUILD/bench/floor_full}
for floor in "$FLOOR_BARE" "$FLOOR_FULL"; do
	[ -x "$floor" ] || { echo "no floor program at $floor (build with benchmarks on)" >&2; exit 1; }
done

source "$SOURCE/tests/xvfb/common.bash"
# dbus-launch comes with dbus-x11, which the project does not install: with it present, every
# SDL program started without a session bus (each test, say) launches a bus of its own.
command -v dbus-launch >/dev/null || fail "dbus-launch is missing: apt-get install dbus-x11"
need_tools Xvfb xdotool xwininfo setpriv
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3

start_xvfb
AS_PLAYER=()
if [ "$(id -u)" -eq 0 ]; then
	PLAYER=${MEASURE_UID:-65534}
	AS_PLAYER=(setpriv --reuid="$PLAYER" --regid="$PLAYER" --clear-groups)
	chmod 711 "$XVFB_TMP"
	mkdir "$XVFB_TMP/bus-home"
	chown "$PLAYER:$PLAYER" "$XVFB_TMP/bus-home"
fi
# The bus belongs to the user the programs run as: a session bus takes no other user.
eval "$("${AS_PLAYER[@]}" env HOME="$XVFB_TMP/bus-home" dbus-launch --sh-syntax)" \
	|| fail "dbus-launch did not start a session bus"
XVFB_PIDS+=("$DBUS_SESSION_BUS_PID")
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
unset TALVANE_DISPLAY XCOMPOSECACHE XDG_CACHE_HOME
export MEASURE_AS_PLAYER="${AS_PLAYER[*]}"

"$PYTHON" - "$RUNS" "$XVFB_TMP" "$GAME" "$FLOOR_BARE" "$FLOOR_FULL" "$FLOOR_PNG" "$@" <<'EOF'
import ctypes, ctypes.util, os, shlex, signal, statistics, subprocess, sys, time

runs, scratch = int(sys.argv[1]), sys.argv[2]
game, bare, full, png = sys.argv[3:7]
extras = [shlex.split(argument) for argument in sys.argv[7:]]

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XSetWindowBackground.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
x11.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
	ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
	ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
	ctypes.POINTER(ctypes.c_uint)]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
	ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]

# A window that goes away between two requests must not end the helper.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
x11.XSetErrorHandler(ERROR_HANDLER)

SUBSTRUCTURE_NOTIFY = 1 << 19
MAP_NOTIFY = 19
Z_PIXMAP = 2
ALL_PLANES = (1 << 64) - 1


class XImage(ctypes.Structure):
	_fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
		("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
		("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
		("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
		("bytes_per_line", ctypes.c_int)]


display = x11.XOpenDisplay(None)
if not display:
	sys.exit("cannot open the X display")
root = x11.XDefaultRootWindow(display)
# A plain root: a new window shows what lies under it until its program draws, and Xvfb's
# default weave would count as content.
x11.XSetWindowBackground(display, root, 0)
x11.XClearWindow(display, root)
x11.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY)
x11.XSync(display, 0)


def size_of(window):
	r, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
	w, h, b, d = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
	if not x11.XGetGeometry(display, window, ctypes.byref(r), ctypes.byref(x), ctypes.byref(y),
			ctypes.byref(w), ctypes.byref(h), ctypes.byref(b), ctypes.byref(d)):
		return None
	return w.value, h.value


def picture(window, width, height):
	"""The window's pixels (the pad byte masked off), or None."""
	image = x11.XGetImage(display, window, 0, 0, width, height, 0xffffff, Z_PIXMAP)
	if not image:
		return None
	info = XImage.from_address(image)
	data = ctypes.string_at(info.data, info.bytes_per_line * info.height)
	x11.XFree(ctypes.c_void_p(info.data))
	x11.XFree(ctypes.c_void_p(image))
	return data


def uniform(data):
	return data == data[:4] * (len(data) // 4)


def wait_for_map(process, deadline):
	"""The first top-level window mapped that is not a popup, and when."""
	event = ctypes.create_string_buffer(192)
	while time.monotonic() < deadline:
		if process.poll() is not None:
			return None, None
		while x11.XPending(display):
			x11.XNextEvent(display, event)
			if ctypes.c_int.from_buffer(event, 0).value != MAP_NOTIFY:
				continue
			if ctypes.c_int.from_buffer(event, 48).value:	# override_redirect
				continue
			return ctypes.c_ulong.from_buffer(event, 40).value, time.monotonic_ns()
		time.sleep(0.0002)
	return None, None


def status_fields(pid):
	fields = {}
	with open(f"/proc/{pid}/status") as status:
		for line in status:
			key, _, value = line.partition(":")
			if value.strip().endswith("kB"):
				fields[key] = int(value.split()[0])
	return fields


def top_mappings(pid, count=10):
	totals, current = {}, None
	with open(f"/proc/{pid}/smaps") as smaps:
		for line in smaps:
			parts = line.split()
			if "-" in parts[0] and len(parts) >= 5 and not parts[0].endswith(":"):
				current = parts[5] if len(parts) > 5 else "[anonymous]"
			elif parts[0] == "Rss:":
				totals[current] = totals.get(current, 0) + int(parts[1])
	return sorted(totals.items(), key=lambda item: -item[1])[:count]


def play_moves(window, width, height):
	# Beginner board: the field fills the window but for 10 px around it, under the counters.
	tile = (width - 20) / 8.0
	top = height - 10 - 8 * tile
	moves = [(3, 3, 1), (0, 0, 3), (7, 7, 3), (0, 0, 3), (5, 6, 1), (1, 6, 1), (6, 1, 1)]
	for x, y, button in moves:
		px, py = int(10 + (x + 0.5) * tile), int(top + (y + 0.5) * tile)
		subprocess.run(["xdotool", "mousemove", "--window", str(window), str(px), str(py),
			"click", str(button)], check=False, stdout=subprocess.DEVNULL,
			stderr=subprocess.DEVNULL)
		time.sleep(0.1)


as_player = os.environ.pop("MEASURE_AS_PLAYER").split()
player = int(as_player[1].partition("=")[2]) if as_player else os.getuid()


def player_folder(path):
	os.makedirs(path, exist_ok=True)
	os.chown(path, player, player)
	return path


def measure(name, command, run, play, variables):
	slug = name.replace(" ", "-").replace(",", "")
	home = player_folder(os.path.join(scratch, f"home-{slug}"))
	config = player_folder(os.path.join(scratch, f"config-{slug}-{run}"))
	env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config, **variables)
	log = open(os.path.join(scratch, f"{slug}-{run}.log"), "w")
	x11.XSync(display, 1)	# forget earlier runs' events

	start = time.monotonic_ns()
	# setpriv executes the program in its own process: the pid stays the program's.
	process = subprocess.Popen(as_player + command, env=env, stdout=log,
		stderr=subprocess.STDOUT)
	window, mapped = wait_for_map(process, time.monotonic() + 10)
	if window is None:
		process.kill()
		sys.exit(f"{name}, run {run + 1}: no window showed "
			f"(see {log.name}; exit {process.poll()})")

	# Follow the pixels until they have not changed for half a second.
	size = size_of(window) or (1, 1)
	first = None
	seen = []
	last_change = time.monotonic()
	while time.monotonic() - last_change < 0.5 and time.monotonic() - mapped / 1e9 < 5:
		now = time.monotonic_ns()
		size = size_of(window) or size
		data = picture(window, *size)
		if data is not None:
			if first is None and not uniform(data):
				first = now
			if not seen or seen[-1][1] != data:
				seen.append((now, data))
				last_change = time.monotonic()
		time.sleep(0.0002)
	settled = next(t for t, data in seen if data == seen[-1][1]) if seen else None
	at_start = status_fields(process.pid)
	played = None
	if play:
		play_moves(window, *size)
		time.sleep(0.5)
		played = status_fields(process.pid)
	mappings = top_mappings(process.pid)
	threads = len(os.listdir(f"/proc/{process.pid}/task"))
	process.send_signal(signal.SIGTERM)
	try:
		process.wait(5)
	except subprocess.TimeoutExpired:
		process.kill()
		process.wait()
	log.close()

	ms = lambda t: (t - start) / 1e6 if t is not None else float("nan")
	result = dict(mapped=ms(mapped), first=ms(first), settled=ms(settled),
		hwm=at_start.get("VmHWM", 0) / 1024,
		played=played.get("VmHWM", 0) / 1024 if played else float("nan"),
		mappings=mappings, threads=threads)
	return result


cached = {"XCOMPOSECACHE": player_folder(os.path.join(scratch, "compose-cache"))}
programs = [("Talvane", [game], True, {}), ("bare floor", [bare], False, {}),
	("full floor", [full, png], False, {}), ("bare floor, cached", [bare], False, cached)]
programs += [(os.path.basename(command[0]), command, False, {}) for command in extras]
results = {name: [] for name, _, _, _ in programs}
for name, command, play, variables in programs:
	measure(name, command, -1, False, variables)	# the round not counted
for run in range(runs):
	for name, command, play, variables in programs:
		result = measure(name, command, run, play, variables)
		results[name].append(result)
		played = f", after play {result['played']:5.1f} MB" if play else ""
		print(f"run {run + 1} {name:>12}: mapped {result['mapped']:6.1f} ms, first content "
			f"{result['first']:6.1f} ms, settled {result['settled']:6.1f} ms, VmHWM "
			f"{result['hwm']:5.1f} MB{played}", flush=True)

median = lambda name, key: statistics.median(r[key] for r in results[name])
print()
print(f"medians of {runs} runs    mapped  content  settled   VmHWM  after play")
for name, _, play, _ in programs:
	played = f"{median(name, 'played'):7.1f} MB" if play else ""
	print(f"{name:>18}  {median(name, 'mapped'):6.1f}  {median(name, 'first'):7.1f}  "
		f"{median(name, 'settled'):7.1f}  {median(name, 'hwm'):5.1f} MB  {played}")
print()
game_first, game_hwm = median("Talvane", "first"), median("Talvane", "hwm")
print(f"Talvane / bare floor, first content: {game_first / median('bare floor', 'first'):.2f} "
	f"(goal <= 1.2)")
print(f"Talvane / full floor, peak memory:  {game_hwm / median('full floor', 'hwm'):.2f} "
	f"(goal <= 1.1)")
print(f"Talvane after play - full floor:    "
	f"{median('Talvane', 'played') - median('full floor', 'hwm'):+.1f} MB (goal <= +2 MB)")
for name, command, _, _ in programs[3:]:
	print(f"Talvane / {name}: first content {game_first / median(name, 'first'):.2f}, "
		f"peak memory {game_hwm / median(name, 'hwm'):.2f}")
last = results["Talvane"][-1]
print(f"Talvane's largest resident mappings, last run ({last['threads']} threads):")
for name, kilobytes in last["mappings"]:
	print(f"  {kilobytes / 1024:6.1f} MB  {name}")
EOF

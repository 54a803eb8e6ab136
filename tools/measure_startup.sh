#!/bin/bash
# Measures the real game on the SDL display under a private Xvfb (no window manager): the time
# from exec to its main window being mapped, to its first drawn frame, and to the picture it
# settles on; then, after a few moves played with xdotool, its peak memory (VmHWM). Each run
# uses a fresh settings folder. Builds nothing.
#   tools/measure_startup.sh <path to the Talvane executable> [runs, default 9]
# The X side is watched from a small Python helper speaking to libX11 through ctypes: it sees
# the map event and polls the window's pixels, so the times do not rely on the program.
# Sound: SDL_AUDIODRIVER defaults to "dummy", so the first click really opens a mixer as it
# would with a sound card; set it (or TALVANE_AUDIO=record) to measure otherwise.
set -u

GAME=${1:?usage: measure_startup.sh <path to Talvane> [runs]}
RUNS=${2:-9}
[ -x "$GAME" ] || { echo "no executable at $GAME" >&2; exit 1; }
GAME=$(realpath "$GAME")
case $RUNS in '' | *[!0-9]*) echo "runs must be a number" >&2; exit 1 ;; esac

source "$(dirname "$(realpath "$0")")/../tests/xvfb/common.bash"
need_tools Xvfb xdotool xwininfo
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3

start_xvfb
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
unset TALVANE_DISPLAY

"$PYTHON" - "$GAME" "$RUNS" "$XVFB_TMP" <<'EOF'
import ctypes, ctypes.util, os, signal, statistics, subprocess, sys, time, zlib

game, runs, scratch = sys.argv[1], int(sys.argv[2]), sys.argv[3]

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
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
x11.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY)
x11.XSync(display, 0)


def name_of(window):
	name = ctypes.c_char_p()
	if x11.XFetchName(display, window, ctypes.byref(name)) and name.value is not None:
		text = name.value.decode("utf-8", "replace")
		x11.XFree(name)
		return text
	return None


def size_of(window):
	r, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
	w, h, b, d = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
	if not x11.XGetGeometry(display, window, ctypes.byref(r), ctypes.byref(x), ctypes.byref(y),
			ctypes.byref(w), ctypes.byref(h), ctypes.byref(b), ctypes.byref(d)):
		return None
	return w.value, h.value


def picture(window, width, height):
	"""A checksum of three rows of the window (menu bar, middle, field), or None."""
	crc = 0
	for y in (8, height // 2, height - 15):
		image = x11.XGetImage(display, window, 0, max(0, min(y, height - 1)), width, 1,
			ALL_PLANES, Z_PIXMAP)
		if not image:
			return None
		info = XImage.from_address(image)
		crc = zlib.crc32(ctypes.string_at(info.data, info.bytes_per_line), crc)
		x11.XFree(ctypes.c_void_p(info.data))
		x11.XFree(ctypes.c_void_p(image))
	return crc


def wait_for_map(process, deadline):
	event = ctypes.create_string_buffer(192)
	while time.monotonic() < deadline:
		if process.poll() is not None:
			return None, None
		while x11.XPending(display):
			x11.XNextEvent(display, event)
			if ctypes.c_int.from_buffer(event, 0).value != MAP_NOTIFY:
				continue
			window = ctypes.c_ulong.from_buffer(event, 40).value
			if name_of(window) == "Talvane":
				return window, time.monotonic_ns()
		time.sleep(0.0002)
	return None, None


def status_fields(pid):
	fields = {}
	with open(f"/proc/{pid}/status") as status:
		for line in status:
			key, _, value = line.partition(":")
			if value.strip().endswith("kB"):
				fields[key] = int(value.split()[0])
	try:
		with open(f"/proc/{pid}/smaps_rollup") as rollup:
			for line in rollup:
				key, _, value = line.partition(":")
				if key == "Pss" and value.strip().endswith("kB"):
					fields["Pss"] = int(value.split()[0])
	except OSError:
		pass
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


results = []
for run in range(runs):
	home = os.path.join(scratch, f"home-{run}")
	os.makedirs(os.path.join(home, ".config"))
	env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
	log = open(os.path.join(scratch, f"game-{run}.log"), "w")
	x11.XSync(display, 1)	# forget earlier runs' events

	start = time.monotonic_ns()
	process = subprocess.Popen([game], env=env, stdout=log, stderr=subprocess.STDOUT)
	window, mapped = wait_for_map(process, time.monotonic() + 10)
	if window is None:
		process.kill()
		sys.exit(f"run {run + 1}: the game's window did not show "
			f"(see {log.name}; exit {process.poll()})")

	# Follow the pixels until they have not changed for half a second.
	size = size_of(window) or (1, 1)
	seen = []
	last_change = time.monotonic()
	while time.monotonic() - last_change < 0.5 and time.monotonic() - mapped / 1e9 < 5:
		now = time.monotonic_ns()
		size = size_of(window) or size
		crc = picture(window, *size)
		if crc is not None and (not seen or seen[-1][1] != crc):
			seen.append((now, crc))
			last_change = time.monotonic()
		time.sleep(0.0002)
	first_frame = seen[1][0] if len(seen) > 1 else None
	settled = next(t for t, crc in seen if crc == seen[-1][1]) if seen else None

	play_moves(window, *size)
	time.sleep(0.5)
	memory = status_fields(process.pid)
	if run == runs - 1:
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
	result = dict(mapped=ms(mapped), first=ms(first_frame), settled=ms(settled),
		hwm=memory.get("VmHWM", 0) / 1024, rss=memory.get("VmRSS", 0) / 1024,
		anon=memory.get("RssAnon", 0) / 1024, file=memory.get("RssFile", 0) / 1024,
		pss=memory.get("Pss", 0) / 1024)
	results.append(result)
	print(f"run {run + 1}: mapped {result['mapped']:6.1f} ms, first frame "
		f"{result['first']:6.1f} ms, settled {result['settled']:6.1f} ms, "
		f"VmHWM {result['hwm']:5.1f} MB (anonymous {result['anon']:4.1f}, "
		f"files {result['file']:4.1f})")

median = lambda key: statistics.median(r[key] for r in results)
print()
print(f"median of {runs} runs, exec to: window mapped {median('mapped'):.1f} ms, "
	f"first frame {median('first'):.1f} ms, settled picture {median('settled'):.1f} ms "
	f"(aim: 25 ms)")
print(f"peak memory after a few moves: VmHWM median {median('hwm'):.1f} MB, "
	f"max {max(r['hwm'] for r in results):.1f} MB (aim: 12 MB); resident now "
	f"{median('rss'):.1f} MB, of it anonymous {median('anon'):.1f} MB, "
	f"mapped files {median('file'):.1f} MB; proportional share (Pss) {median('pss'):.1f} MB")
print(f"largest resident mappings of the last run ({threads} threads):")
for name, kilobytes in mappings:
	print(f"  {kilobytes / 1024:6.1f} MB  {name}")
EOF

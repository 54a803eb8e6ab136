# The Wayland half of tools/measure_startup.sh (which says what it measures); run by it, not
# alone.
#   measure_startup_wayland.bash <Talvane> <runs> <build folder> <PNG for the full floor>
set -u

GAME=$1
RUNS=$2
BUILD=$3
FLOOR_PNG=$4
FLOOR_WAYLAND_BARE=${FLOOR_WAYLAND_BARE:-$BUILD/bench/floor_wayland_bare}
FLOOR_WAYLAND_FULL=${FLOOR_WAYLAND_FULL:-$BUILD/bench/floor_wayland_full}
SOURCE=$(dirname "$(realpath "$0")")/..

# The tests' virtual input plays the game's moves; without the tests built, no moves.
if [ -x "$BUILD/tests/wayland_virtual_input" ]; then
	TESTS_BUILD=$BUILD/tests
fi
source "$SOURCE/tests/wayland/common.bash"
need_sway grim
for floor in "$FLOOR_WAYLAND_BARE" "$FLOOR_WAYLAND_FULL"; do
	[ -x "$floor" ] || fail "no floor program at $floor (build with benchmarks on)"
done
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3

# Everything the compositor's user runs is copied where it can read it.
game_dir=$(stage game "$GAME" "$(dirname "$GAME")/themes") || exit 1
floors=$(stage floors "$FLOOR_WAYLAND_BARE" "$FLOOR_WAYLAND_FULL" "$FLOOR_PNG") || exit 1
start_sway 1024x768 1
export MEASURE_SWAYSOCK=$SWAYSOCK_PATH
# The command prefix that runs a program as the compositor's user, one argument a line.
wayland_command
export MEASURE_PREFIX
MEASURE_PREFIX=$(printf '%s\n' "${WL_COMMAND[@]}")
export MEASURE_INPUT=""
if [ -n "${TESTS_BUILD:-}" ]; then
	MEASURE_INPUT=$(stage measure-input "$TESTS_BUILD/wayland_virtual_input")/wayland_virtual_input \
		|| exit 1
fi
unset TALVANE_DISPLAY

echo "On Wayland: a headless sway, output 1024x768 at scale 1"
"$PYTHON" - "$RUNS" "$WL_TMP" "$game_dir/$(basename "$GAME")" \
	"$floors/$(basename "$FLOOR_WAYLAND_BARE")" "$floors/$(basename "$FLOOR_WAYLAND_FULL")" \
	"$floors/$(basename "$FLOOR_PNG")" "$OUTPUT_WIDTH" "$OUTPUT_HEIGHT" <<'EOF'
import json, os, select, signal, socket, statistics, struct, subprocess, sys, time

runs, scratch = int(sys.argv[1]), sys.argv[2]
game, bare, full, png = sys.argv[3:7]
output_width, output_height = int(sys.argv[7]), int(sys.argv[8])
prefix = os.environ["MEASURE_PREFIX"].split("\n")
as_user = prefix	# env -i VARIABLES [setpriv ...]
owner = os.stat(os.path.join(scratch, "run")).st_uid

IPC_MAGIC = b"i3-ipc"
IPC_SUBSCRIBE = 2
IPC_GET_TREE = 4
IPC_WINDOW_EVENT = 0x80000003


def receive_exactly(connection, count):
	data = b""
	while len(data) < count:
		chunk = connection.recv(count - len(data))
		if not chunk:
			raise EOFError("sway closed its IPC socket")
		data += chunk
	return data


def receive(connection):
	header = receive_exactly(connection, 14)
	length, kind = struct.unpack("=II", header[6:])
	return kind, json.loads(receive_exactly(connection, length))


def connect():
	connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
	connection.connect(os.environ["MEASURE_SWAYSOCK"])
	return connection


def ask(connection, kind, payload=b""):
	connection.sendall(IPC_MAGIC + struct.pack("=II", len(payload), kind) + payload)
	return receive(connection)[1]


# One connection for the events, one for questions.
ipc, questions = connect(), connect()
if not ask(ipc, IPC_SUBSCRIBE, json.dumps(["window"]).encode()).get("success"):
	sys.exit("sway refused the subscription to window events")


def wait_for_map(process, deadline):
	"""The container of the process's first window once sway maps it, and when."""
	while time.monotonic() < deadline:
		if process.poll() is not None:
			return None, None
		ready, _, _ = select.select([ipc], [], [], 0.05)
		if not ready:
			continue
		now = time.monotonic_ns()
		kind, event = receive(ipc)
		container = event.get("container", {})
		if kind == IPC_WINDOW_EVENT and event.get("change") == "new" \
				and container.get("pid") == process.pid:
			return container, now
	return None, None


def drain_events():
	while select.select([ipc], [], [], 0)[0]:
		receive(ipc)


def nodes(node):
	yield node
	for child in node.get("nodes", []) + node.get("floating_nodes", []):
		yield from nodes(child)


def content_rect(pid):
	"""Where the process's window shows its surface, once sway has placed it."""
	for _ in range(100):
		for node in nodes(ask(questions, IPC_GET_TREE)):
			rect, window = node.get("rect"), node.get("window_rect")
			if node.get("pid") == pid and window and window["width"] > 0:
				return (rect["x"] + window["x"], rect["y"] + window["y"], window["width"],
					window["height"])
		time.sleep(0.01)
	return 0, 0, 0, 0


def shows_content(rect):
	"""Whether a screenshot of the rectangle holds more than one colour."""
	x, y, w, h = rect
	shot = subprocess.run(as_user + ["grim", "-t", "ppm", "-g", f"{x},{y} {w}x{h}", "-"],
		capture_output=True)
	if shot.returncode != 0 or not shot.stdout.startswith(b"P6"):
		return None
	fields = shot.stdout.split(maxsplit=4)
	pixels = fields[4]
	return pixels != pixels[:3] * (len(pixels) // 3)


def status_fields(pid):
	fields = {}
	with open(f"/proc/{pid}/status") as status:
		for line in status:
			key, _, value = line.partition(":")
			if value.strip().endswith("kB"):
				fields[key] = int(value.split()[0])
	return fields


class Pointer:
	"""The tests' virtual input, one command a line, each answered once sway has had it."""

	def __init__(self, tool):
		self.process = subprocess.Popen(as_user + [tool], stdin=subprocess.PIPE,
			stdout=subprocess.PIPE, text=True)
		if self.process.stdout.readline().strip() != "ready":
			sys.exit("the virtual input did not start")

	def send(self, command):
		self.process.stdin.write(command + "\n")
		self.process.stdin.flush()
		return self.process.stdout.readline().strip() == "ok"

	def click(self, x, y, button):
		self.send(f"absolute {x} {y} {output_width} {output_height}")
		self.send(f"button {button} press")
		self.send(f"button {button} release")


pointer = Pointer(os.environ["MEASURE_INPUT"]) if os.environ.get("MEASURE_INPUT") else None


def play_moves(rect):
	# Beginner board: the field fills the window but for 10 units around it, under the counters.
	x, y, width, height = rect
	tile = (width - 20) / 8.0
	top = height - 10 - 8 * tile
	moves = [(3, 3, 272), (0, 0, 273), (7, 7, 273), (0, 0, 273), (5, 6, 272), (1, 6, 272),
		(6, 1, 272)]
	for column, row, button in moves:
		pointer.click(int(x + 10 + (column + 0.5) * tile), int(y + top + (row + 0.5) * tile),
			button)
		time.sleep(0.1)


def folder(path):
	os.makedirs(path, exist_ok=True)
	os.chown(path, owner, owner)
	return path


def measure(name, command, run, play):
	slug = name.replace(" ", "-")
	home = folder(os.path.join(scratch, f"home-{slug}"))
	config = folder(os.path.join(scratch, f"config-{slug}-{run}"))
	variables = [f"HOME={home}", f"XDG_CONFIG_HOME={config}", "SDL_AUDIODRIVER=dummy"]
	# The variables go in after env -i's own, so they win.
	split = as_user.index("setpriv") if "setpriv" in as_user else len(as_user)
	full_command = as_user[:split] + variables + as_user[split:] + command
	log = open(os.path.join(scratch, f"{slug}-{run}.log"), "w")
	drain_events()

	start = time.monotonic_ns()
	process = subprocess.Popen(full_command, stdout=log, stderr=subprocess.STDOUT)
	container, mapped = wait_for_map(process, time.monotonic() + 10)
	if container is None:
		process.kill()
		process.wait()
		log.close()
		print(f"{name}, run {run + 1}: no window showed (exit {process.poll()}; "
			f"{open(log.name).read().strip()[:200]!r})", flush=True)
		return None
	rect = content_rect(process.pid)
	# sway draws the window at its next frame, a little after the map.
	for _ in range(20):
		content = shows_content(rect)
		if content is not False:
			break
		time.sleep(0.02)
	time.sleep(0.5)
	at_start = status_fields(process.pid)
	played = None
	if play and pointer is not None:
		play_moves(rect)
		time.sleep(0.5)
		played = status_fields(process.pid)
	process.send_signal(signal.SIGTERM)
	try:
		process.wait(5)
	except subprocess.TimeoutExpired:
		process.kill()
		process.wait()
	log.close()
	return dict(mapped=(mapped - start) / 1e6, content=content,
		hwm=at_start.get("VmHWM", 0) / 1024,
		played=played.get("VmHWM", 0) / 1024 if played else float("nan"), size=rect[2:])


programs = [("Talvane", [game], True), ("bare floor", [bare], False),
	("full floor", [full, png], False)]
results = {name: [] for name, _, _ in programs}
for name, command, play in programs:
	measure(name, command, -1, False)	# the round not counted
for run in range(runs):
	for name, command, play in programs:
		result = measure(name, command, run, play)
		if result is None:
			continue
		results[name].append(result)
		played = f", after play {result['played']:5.1f} MB" if play and pointer else ""
		shown = {True: "content", False: "ONE COLOUR", None: "no screenshot"}[result["content"]]
		print(f"run {run + 1} {name:>12}: mapped {result['mapped']:6.1f} ms ({shown}, "
			f"{result['size'][0]}x{result['size'][1]}), VmHWM {result['hwm']:5.1f} MB{played}",
			flush=True)


def median(name, key):
	values = [r[key] for r in results[name]]
	return statistics.median(values) if values else float("nan")


print()
print(f"medians of {runs} runs    mapped   VmHWM  after play")
for name, _, play in programs:
	played = f"{median(name, 'played'):7.1f} MB" if play and pointer else ""
	print(f"{name:>18}  {median(name, 'mapped'):6.1f}  {median(name, 'hwm'):5.1f} MB  {played}")
print()
if not results["Talvane"]:
	sys.exit("the game showed no window on Wayland")
game_mapped, game_hwm = median("Talvane", "mapped"), median("Talvane", "hwm")
print(f"Talvane / full floor, mapped:      {game_mapped / median('full floor', 'mapped'):.2f} "
	f"(goal <= 1.2)")
print(f"Talvane / full floor, peak memory: {game_hwm / median('full floor', 'hwm'):.2f} "
	f"(goal <= 1.1)")
print(f"Talvane / bare floor, mapped:      {game_mapped / median('bare floor', 'mapped'):.2f} "
	f"(stretch goal <= 2)")
EOF

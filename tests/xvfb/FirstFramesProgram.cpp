// Watches a window of another program from the moment it maps, reading its area of the
// screen as fast as the server answers, and checks that every frame is either all the panel
// colour or drawn: one of the frames the window settles on, or one that differs from them in
// a few pixels (such as the focus mark of a window activated meanwhile or a caret).
//   xvfb_FirstFramesProgram <window name> <windows of that name to skip> <RRGGBB> <seconds>
// Start it before the program that opens the window. Prints a summary; exits 1 on a bad
// frame (kept as first-frames-bad.ppm in the working folder), 2 when no window showed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

typedef std::chrono::steady_clock Clock;

// How much of a drawn frame may still change once it is on the screen.
const double kDrawnSlack = 0.05;

struct Frame {
	int width = 0;
	int height = 0;
	std::vector<unsigned char> rgb;

	bool operator<(const Frame& other) const
	{
		if (width != other.width)
			return width < other.width;
		if (height != other.height)
			return height < other.height;
		return rgb < other.rgb;
	}
	bool operator==(const Frame& other) const
	{
		return width == other.width && height == other.height && rgb == other.rgb;
	}
};


bool
Grab(Display* display, Window window, Frame* frame)
{
	XWindowAttributes attributes;
	if (XGetWindowAttributes(display, window, &attributes) == 0
		|| attributes.map_state != IsViewable)
		return false;
	// What the screen shows there (the server keeps no hidden contents, so a viewable
	// window's image is what a screenshot shows), read in one request so that a move in
	// between cannot shift it.
	XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height,
		AllPlanes, ZPixmap);
	if (image == nullptr)
		return false;
	frame->width = attributes.width;
	frame->height = attributes.height;
	frame->rgb.resize(static_cast<size_t>(frame->width) * frame->height * 3);
	unsigned char* out = frame->rgb.data();
	for (int row = 0; row < frame->height; row++) {
		for (int column = 0; column < frame->width; column++) {
			unsigned long pixel = XGetPixel(image, column, row);
			*out++ = (pixel >> 16) & 0xff;
			*out++ = (pixel >> 8) & 0xff;
			*out++ = pixel & 0xff;
		}
	}
	XDestroyImage(image);
	return true;
}


bool
AllOneColour(const Frame& frame, unsigned long colour)
{
	for (size_t i = 0; i < frame.rgb.size(); i += 3) {
		unsigned long pixel = static_cast<unsigned long>(frame.rgb[i]) << 16
			| static_cast<unsigned long>(frame.rgb[i + 1]) << 8 | frame.rgb[i + 2];
		if (pixel != colour)
			return false;
	}
	return true;
}


// The share of pixels in which two frames of one size differ, and how many of them are black
// in the first only.
double
Difference(const Frame& frame, const Frame& settled, size_t* newBlack)
{
	*newBlack = 0;
	if (frame.width != settled.width || frame.height != settled.height)
		return 1;
	size_t differing = 0;
	for (size_t i = 0; i < frame.rgb.size(); i += 3) {
		if (std::memcmp(&frame.rgb[i], &settled.rgb[i], 3) == 0)
			continue;
		differing++;
		if (frame.rgb[i] == 0 && frame.rgb[i + 1] == 0 && frame.rgb[i + 2] == 0)
			(*newBlack)++;
	}
	return frame.rgb.empty() ? 0 : 3.0 * differing / frame.rgb.size();
}


double
BlackShare(const Frame& frame)
{
	size_t black = 0;
	for (size_t i = 0; i < frame.rgb.size(); i += 3)
		black += frame.rgb[i] == 0 && frame.rgb[i + 1] == 0 && frame.rgb[i + 2] == 0;
	return frame.rgb.empty() ? 0 : 3.0 * black / frame.rgb.size();
}


void
SavePPM(const Frame& frame, const char* path)
{
	FILE* file = std::fopen(path, "wb");
	if (file == nullptr)
		return;
	std::fprintf(file, "P6\n%d %d\n255\n", frame.width, frame.height);
	std::fwrite(frame.rgb.data(), 1, frame.rgb.size(), file);
	std::fclose(file);
}


std::string
NameOf(Display* display, Window window)
{
	char* name = nullptr;
	std::string result;
	if (XFetchName(display, window, &name) != 0 && name != nullptr) {
		result = name;
		XFree(name);
	}
	return result;
}


int
IgnoreErrors(Display*, XErrorEvent*)
{
	// Windows come and go (the other program's hidden helpers among them).
	return 0;
}

}	// namespace


int
main(int argc, char** argv)
{
	if (argc != 5) {
		std::fprintf(stderr, "usage: %s <window name> <skip> <RRGGBB> <seconds>\n", argv[0]);
		return 2;
	}
	const std::string wanted = argv[1];
	int skip = std::atoi(argv[2]);
	unsigned long panel = std::strtoul(argv[3], nullptr, 16);
	double seconds = std::atof(argv[4]);

	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr) {
		std::fprintf(stderr, "no display\n");
		return 2;
	}
	XSetErrorHandler(IgnoreErrors);
	Window root = DefaultRootWindow(display);
	XSelectInput(display, root, SubstructureNotifyMask);
	XSync(display, False);
	std::printf("watching\n");
	std::fflush(stdout);

	// Every new top-level window is watched for its own map (also once a window manager
	// has put it into a frame of its own).
	Window target = 0;
	std::set<Window> reported;
	Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
	while (target == 0 && Clock::now() < giveUp) {
		if (XPending(display) == 0) {
			struct timespec pause = { 0, 1000000 };
			nanosleep(&pause, nullptr);
			continue;
		}
		XEvent event;
		XNextEvent(display, &event);
		Window mapped = 0;
		if (event.type == CreateNotify) {
			Window created = event.xcreatewindow.window;
			XSelectInput(display, created, StructureNotifyMask);
			// Mapped before we asked to hear of it.
			XWindowAttributes attributes;
			if (XGetWindowAttributes(display, created, &attributes) != 0
				&& attributes.map_state != IsUnmapped) {
				mapped = created;
			}
		} else if (event.type == MapNotify) {
			// Seen by the window itself, or by the root when no window manager frames it;
			// the same map may arrive both ways.
			mapped = event.xmap.window;
		} else if (event.type == UnmapNotify || event.type == DestroyNotify)
			continue;
		if (mapped == 0 || !reported.insert(mapped).second)
			continue;
		if (NameOf(display, mapped) == wanted && skip-- <= 0)
			target = mapped;
	}
	if (target == 0) {
		std::printf("no window '%s' mapped\n", wanted.c_str());
		return 2;
	}

	std::vector<Frame> frames;
	Clock::time_point start = Clock::now();
	Clock::time_point end = start + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
	Frame frame;
	while (Clock::now() < end) {
		if (Grab(display, target, &frame) && (frames.empty() || !(frames.back() == frame)))
			frames.push_back(frame);
	}
	// The frames of the last half second are what the window settled on (a text caret
	// blinking makes more than one).
	std::set<Frame> settled;
	Clock::time_point settledFrom = Clock::now() + std::chrono::milliseconds(500);
	int grabs = 0;
	while (Clock::now() < settledFrom) {
		if (Grab(display, target, &frame)) {
			settled.insert(frame);
			grabs++;
		}
	}
	if (settled.empty()) {
		std::printf("the window went away\n");
		return 2;
	}

	int panelFrames = 0;
	int drawnFrames = 0;
	int bad = -1;
	for (size_t i = 0; i < frames.size(); i++) {
		if (AllOneColour(frames[i], panel)) {
			panelFrames++;
			continue;
		}
		// Drawn: a settled frame, or one a little unlike it (the focus mark of a window
		// that became active meanwhile, a blinking caret).
		bool drawn = false;
		for (const Frame& candidate : settled) {
			size_t newBlack;
			if (Difference(frames[i], candidate, &newBlack) < kDrawnSlack
				&& newBlack < kDrawnSlack * frames[i].rgb.size() / 3)
				drawn = true;
		}
		if (drawn)
			drawnFrames++;
		else if (bad < 0)
			bad = static_cast<int>(i);
	}
	std::printf("%zu distinct frames from the map on: %d all panel colour, %d drawn, %zu "
		"settled frame(s) in %d reads\n", frames.size(), panelFrames, drawnFrames,
		settled.size(), grabs);
	if (bad >= 0) {
		size_t newBlack;
		double difference = Difference(frames[bad], *settled.begin(), &newBlack);
		std::printf("frame %d is neither the panel colour nor drawn (%.0f%% black, %.1f%% "
			"unlike the drawn window, %zu pixels black where it is not)\n", bad,
			100 * BlackShare(frames[bad]), 100 * difference, newBlack);
		SavePPM(frames[bad], "first-frames-bad.ppm");
		return 1;
	}
	return 0;
}

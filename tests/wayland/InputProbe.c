// A plain Wayland client for the harness's own check: one fixed-size window like the floor
// programs', printing each pointer and key event it gets, one a line, in surface-local units:
//   enter X Y | motion X Y | leave | button <code> press|release X Y | key <text or key name>
// "seat ..." names the seat's devices whenever they change. Key text comes through xkbcommon with the keymap the compositor (or the virtual keyboard)
// gives, so what wtype types can be compared with what arrives.

#include "WaylandFloorWindow.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

// The one state every listener receives as its data pointer. A null member means that the object
// is not there yet, or is gone again, and the handlers test for that. The coordinates hold the
// last pointer position, because button events carry none of their own.
struct Probe {
	struct FloorWayland floor;
	struct wl_seat* seat;
	struct wl_pointer* pointer;
	struct wl_keyboard* keyboard;
	struct xkb_context* xkb;
	struct xkb_keymap* keymap;
	struct xkb_state* state;
	double x;
	double y;
};


// Ends the line and flushes at once, so that a program reading through a pipe sees each event as
// it happens and not when a buffer fills. The attribute lets the compiler check arguments against
// the format.
static void __attribute__((format(printf, 1, 2)))
Print(const char* format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	vprintf(format, arguments);
	va_end(arguments);
	putchar('\n');
	fflush(stdout);
}


static void
PointerEnter(void* data, struct wl_pointer* pointer, uint32_t serial, struct wl_surface* surface,
	wl_fixed_t x, wl_fixed_t y)
{
	struct Probe* probe = data;
	(void)pointer;
	(void)serial;
	(void)surface;
	// Wayland sends fixed-point numbers with 8 fractional bits: a raw 2688 is 2688 / 256 = 10.5,
	// printed as 10.5.
	probe->x = wl_fixed_to_double(x);
	probe->y = wl_fixed_to_double(y);
	Print("enter %g %g", probe->x, probe->y);
}


static void
PointerLeave(void* data, struct wl_pointer* pointer, uint32_t serial, struct wl_surface* surface)
{
	(void)data;
	(void)pointer;
	(void)serial;
	(void)surface;
	Print("leave");
}


static void
PointerMotion(void* data, struct wl_pointer* pointer, uint32_t time, wl_fixed_t x, wl_fixed_t y)
{
	struct Probe* probe = data;
	(void)pointer;
	(void)time;
	probe->x = wl_fixed_to_double(x);
	probe->y = wl_fixed_to_double(y);
	Print("motion %g %g", probe->x, probe->y);
}


static void
PointerButton(void* data, struct wl_pointer* pointer, uint32_t serial, uint32_t time,
	uint32_t button, uint32_t state)
{
	struct Probe* probe = data;
	(void)pointer;
	(void)serial;
	(void)time;
	// The position is the one saved by the last enter or motion event.
	Print("button %u %s %g %g", button,
		state == WL_POINTER_BUTTON_STATE_PRESSED ? "press" : "release", probe->x, probe->y);
}


static void
PointerAxis(void* data, struct wl_pointer* pointer, uint32_t time, uint32_t axis, wl_fixed_t value)
{
	(void)data;
	(void)pointer;
	(void)time;
	Print("axis %u %g", axis, wl_fixed_to_double(value));
}


// Each event is printed as it arrives, so the grouping that a frame marks is not needed. The empty
// handler still has to exist, since libwayland aborts when an event meets a null listener entry.
static void
PointerFrame(void* data, struct wl_pointer* pointer)
{
	(void)data;
	(void)pointer;
}


static void
PointerAxisSource(void* data, struct wl_pointer* pointer, uint32_t source)
{
	(void)data;
	(void)pointer;
	(void)source;
}


static void
PointerAxisStop(void* data, struct wl_pointer* pointer, uint32_t time, uint32_t axis)
{
	(void)data;
	(void)pointer;
	(void)time;
	(void)axis;
}


static void
PointerAxisDiscrete(void* data, struct wl_pointer* pointer, uint32_t axis, int32_t discrete)
{
	(void)data;
	(void)pointer;
	(void)axis;
	(void)discrete;
}


// Covers the pointer events up to version 5 of the seat, the version HandleGlobal() binds. Binding
// a higher version would bring events that have no entry here.
static const struct wl_pointer_listener kPointerListener = {
	.enter = PointerEnter,
	.leave = PointerLeave,
	.motion = PointerMotion,
	.button = PointerButton,
	.axis = PointerAxis,
	.frame = PointerFrame,
	.axis_source = PointerAxisSource,
	.axis_stop = PointerAxisStop,
	.axis_discrete = PointerAxisDiscrete,
};


// Replaces the keymap and its state together. The descriptor belongs to this handler, so it is
// closed on each path. On a failure the earlier keymap, if there is one, stays in use.
static void
KeyboardKeymap(void* data, struct wl_keyboard* keyboard, uint32_t format, int32_t fd,
	uint32_t size)
{
	struct Probe* probe = data;
	(void)keyboard;
	if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
		close(fd);
		return;
	}
	char* text = mmap(NULL, size, PROT_READ, MAP_PRIVATE, fd, 0);
	// The mapping stays valid after its descriptor is closed.
	close(fd);
	if (text == MAP_FAILED)
		return;
	// The size may count a terminating zero byte. The bounded length leaves that out and does not
	// read past the mapping when there is none.
	struct xkb_keymap* keymap = xkb_keymap_new_from_buffer(probe->xkb, text, strnlen(text, size),
		XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
	munmap(text, size);
	if (keymap == NULL)
		return;
	// Both calls accept null, so the first keymap needs no case of its own. The new state starts
	// with no modifiers held, until the next modifiers event.
	xkb_state_unref(probe->state);
	xkb_keymap_unref(probe->keymap);
	probe->keymap = keymap;
	probe->state = xkb_state_new(keymap);
}


static void
KeyboardEnter(void* data, struct wl_keyboard* keyboard, uint32_t serial,
	struct wl_surface* surface, struct wl_array* keys)
{
	(void)data;
	(void)keyboard;
	(void)serial;
	(void)surface;
	(void)keys;
	Print("focus in");
}


static void
KeyboardLeave(void* data, struct wl_keyboard* keyboard, uint32_t serial,
	struct wl_surface* surface)
{
	(void)data;
	(void)keyboard;
	(void)serial;
	(void)surface;
	Print("focus out");
}


static void
KeyboardKey(void* data, struct wl_keyboard* keyboard, uint32_t serial, uint32_t time,
	uint32_t key, uint32_t state)
{
	struct Probe* probe = data;
	(void)keyboard;
	(void)serial;
	(void)time;
	// Releases print nothing, and before a keymap has arrived a key cannot be translated.
	if (probe->state == NULL || state != WL_KEYBOARD_KEY_STATE_PRESSED)
		return;
	// Wayland key codes are evdev codes; xkb's are those plus 8.
	xkb_keycode_t code = key + 8;
	char text[64];
	// Also gives no symbol for a key that produces several at once, and such a key is not printed.
	xkb_keysym_t symbol = xkb_state_key_get_one_sym(probe->state, code);
	if (symbol == XKB_KEY_NoSymbol)
		return;
	// Falls back to the key's name when there is no text or the text is a control character, which
	// would garble a line-based log. The letter a prints as "a", F1 has no text and prints as
	// "F1", and Return yields byte 0x0d, below 0x20, and prints as "Return".
	if (xkb_state_key_get_utf8(probe->state, code, text, sizeof(text)) <= 0
		|| (unsigned char)text[0] < 0x20)
		xkb_keysym_get_name(symbol, text, sizeof(text));
	Print("key %s", text);
}


static void
KeyboardModifiers(void* data, struct wl_keyboard* keyboard, uint32_t serial, uint32_t depressed,
	uint32_t latched, uint32_t locked, uint32_t group)
{
	struct Probe* probe = data;
	(void)keyboard;
	(void)serial;
	// Keeps the state current, so that a later key press gives its shifted or switched text. The
	// compositor sends a single layout group, passed as the locked one with the other two left 0.
	if (probe->state != NULL)
		xkb_state_update_mask(probe->state, depressed, latched, locked, 0, 0, group);
}


static void
KeyboardRepeat(void* data, struct wl_keyboard* keyboard, int32_t rate, int32_t delay)
{
	(void)data;
	(void)keyboard;
	(void)rate;
	(void)delay;
}


// Entries are given by position, so they must stay in the protocol's order.
static const struct wl_keyboard_listener kKeyboardListener = {
	KeyboardKeymap, KeyboardEnter, KeyboardLeave, KeyboardKey, KeyboardModifiers, KeyboardRepeat
};


// Each event gives the full set of devices, not a change, so it is compared with what the probe
// already holds. A device is taken once when it appears and destroyed when it goes; setting the
// member to null lets a returning device be taken again.
static void
SeatCapabilities(void* data, struct wl_seat* seat, uint32_t capabilities)
{
	struct Probe* probe = data;
	int pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
	int keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
	if (pointer && probe->pointer == NULL) {
		probe->pointer = wl_seat_get_pointer(seat);
		wl_pointer_add_listener(probe->pointer, &kPointerListener, probe);
	} else if (!pointer && probe->pointer != NULL) {
		wl_pointer_destroy(probe->pointer);
		probe->pointer = NULL;
	}
	if (keyboard && probe->keyboard == NULL) {
		probe->keyboard = wl_seat_get_keyboard(seat);
		wl_keyboard_add_listener(probe->keyboard, &kKeyboardListener, probe);
	} else if (!keyboard && probe->keyboard != NULL) {
		wl_keyboard_destroy(probe->keyboard);
		probe->keyboard = NULL;
	}
	// Prints "seat pointer keyboard" with both devices present, and plain "seat" with neither.
	Print("seat%s%s", pointer ? " pointer" : "", keyboard ? " keyboard" : "");
}


static void
SeatName(void* data, struct wl_seat* seat, const char* name)
{
	(void)data;
	(void)seat;
	(void)name;
}


static const struct wl_seat_listener kSeatListener = { SeatCapabilities, SeatName };


static void
HandleGlobal(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
	uint32_t version)
{
	struct Probe* probe = data;
	(void)version;
	// Only the first seat announced is used; later ones are ignored.
	if (strcmp(interface, wl_seat_interface.name) == 0 && probe->seat == NULL) {
		// Needs a compositor that offers the seat at version 5 or higher. The listener is added
		// before control returns to the event queue, so the seat's first events are not lost.
		probe->seat = wl_registry_bind(registry, name, &wl_seat_interface, 5);
		wl_seat_add_listener(probe->seat, &kSeatListener, probe);
	}
}


static void
HandleGlobalRemove(void* data, struct wl_registry* registry, uint32_t name)
{
	(void)data;
	(void)registry;
	(void)name;
}


static const struct wl_registry_listener kRegistryListener = {
	.global = HandleGlobal,
	.global_remove = HandleGlobalRemove,
};


int
main(int argc, char** argv)
{
	// A size counts only when both numbers are given; one argument alone leaves the defaults. Text
	// that is not a number becomes 0 in atoi() and ends the program with status 2.
	int width = argc > 2 ? atoi(argv[1]) : kFloorWidth;
	int height = argc > 2 ? atoi(argv[2]) : kFloorHeight;
	if (width < 1 || height < 1 || width > 4096 || height > 4096)
		return 2;
	struct Probe probe;
	// Zeroing makes every pointer null, which the handlers rely on to tell what they already have.
	memset(&probe, 0, sizeof(probe));
	// Made before any event is dispatched, because the keymap handler compiles with it.
	probe.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
	if (FloorWaylandOpen(&probe.floor, "Input probe", "talvane-input-probe", width, height) != 0)
		return 1;
	// A seat of the probe's own, listened to from its first event on.
	struct wl_registry* registry = wl_display_get_registry(probe.floor.display);
	wl_registry_add_listener(registry, &kRegistryListener, &probe);
	// The roundtrip returns after the globals already announced have been handled, so a seat that
	// is still null was not offered.
	if (wl_display_roundtrip(probe.floor.display) < 0 || probe.seat == NULL) {
		fprintf(stderr, "probe: the compositor has no seat\n");
		return 1;
	}
	// The pixels are filled before the window is first presented, so its first frame already shows
	// the pattern.
	FloorPaintPattern(probe.floor.pixels, width, height);
	if (FloorWaylandPresent(&probe.floor) != 0)
		return 1;
	return FloorWaylandRun(&probe.floor);
}

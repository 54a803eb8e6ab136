// The tests' pointer: one wlroots virtual pointer and one virtual keyboard held for the whole
// run, driven by commands on standard input, one a line:
//   absolute X Y WIDTH HEIGHT    the pointer to (X, Y) of a WIDTH x HEIGHT layout
//   button CODE press|release    a button (272 left, 273 right, 274 middle)
//   wheel STEPS                  the vertical wheel, STEPS notches (negative: up)
// Each command is answered "ok" once the compositor has had it (a round trip), or "error".
// A tool that makes a device per event (the wlroots example client, wtype) adds and removes the
// seat's pointer or keyboard each time, and a client loses the events that come before it has
// taken the new device; held devices keep the seat's capabilities steady, so every event
// arrives. Start it before the programs it drives.

#define _GNU_SOURCE
#include "virtual-keyboard-client-protocol.h"
#include "virtual-pointer-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

struct Input {
	struct wl_seat* seat;
	struct zwlr_virtual_pointer_manager_v1* pointerManager;
	struct zwp_virtual_keyboard_manager_v1* keyboardManager;
};


static void
HandleGlobal(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
	uint32_t version)
{
	struct Input* input = data;
	(void)version;
	if (strcmp(interface, wl_seat_interface.name) == 0 && input->seat == NULL)
		input->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
	else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
		input->pointerManager = wl_registry_bind(registry, name,
			&zwlr_virtual_pointer_manager_v1_interface, 1);
	else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
		input->keyboardManager = wl_registry_bind(registry, name,
			&zwp_virtual_keyboard_manager_v1_interface, 1);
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


static uint32_t
Now(void)
{
	struct timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}


// The keyboard needs a keymap before the compositor takes it: the default (US) one.
static int
GiveKeymap(struct zwp_virtual_keyboard_v1* keyboard)
{
	struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
	struct xkb_keymap* keymap = context != NULL
		? xkb_keymap_new_from_names(context, NULL, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
	char* text = keymap != NULL ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1)
		: NULL;
	int result = -1;
	if (text != NULL) {
		size_t size = strlen(text) + 1;
		int fd = memfd_create("keymap", MFD_CLOEXEC);
		if (fd >= 0 && write(fd, text, size) == (ssize_t)size) {
			zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
				(uint32_t)size);
			result = 0;
		}
		if (fd >= 0)
			close(fd);
	}
	free(text);
	xkb_keymap_unref(keymap);
	xkb_context_unref(context);
	return result;
}


static int
Run(struct wl_display* display, struct zwlr_virtual_pointer_v1* pointer, const char* line)
{
	unsigned x, y, width, height, button;
	int steps;
	char state[16];
	if (sscanf(line, "absolute %u %u %u %u", &x, &y, &width, &height) == 4) {
		if (width == 0 || height == 0)
			return -1;
		zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), x, y, width, height);
	} else if (sscanf(line, "button %u %15s", &button, state) == 2) {
		if (strcmp(state, "press") != 0 && strcmp(state, "release") != 0)
			return -1;
		zwlr_virtual_pointer_v1_button(pointer, Now(), button, strcmp(state, "press") == 0
			? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
	} else if (sscanf(line, "wheel %d", &steps) == 1) {
		zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
		zwlr_virtual_pointer_v1_axis_discrete(pointer, Now(), WL_POINTER_AXIS_VERTICAL_SCROLL,
			wl_fixed_from_int(15 * steps), steps);
	} else {
		return -1;
	}
	zwlr_virtual_pointer_v1_frame(pointer);
	return wl_display_roundtrip(display) < 0 ? -1 : 0;
}


int
main(void)
{
	struct wl_display* display = wl_display_connect(NULL);
	if (display == NULL) {
		fprintf(stderr, "virtual input: cannot connect to the Wayland display\n");
		return 1;
	}
	struct Input input = { NULL, NULL, NULL };
	struct wl_registry* registry = wl_display_get_registry(display);
	wl_registry_add_listener(registry, &kRegistryListener, &input);
	wl_display_roundtrip(display);
	if (input.seat == NULL || input.pointerManager == NULL || input.keyboardManager == NULL) {
		fprintf(stderr, "virtual input: the compositor offers no seat, virtual pointer or "
			"virtual keyboard\n");
		return 1;
	}
	struct zwlr_virtual_pointer_v1* pointer
		= zwlr_virtual_pointer_manager_v1_create_virtual_pointer(input.pointerManager, input.seat);
	struct zwp_virtual_keyboard_v1* keyboard
		= zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(input.keyboardManager,
			input.seat);
	if (GiveKeymap(keyboard) != 0 || wl_display_roundtrip(display) < 0) {
		fprintf(stderr, "virtual input: cannot set up the keyboard\n");
		return 1;
	}
	printf("ready\n");
	fflush(stdout);

	char line[256];
	while (fgets(line, sizeof(line), stdin) != NULL) {
		int result = Run(display, pointer, line);
		printf(result == 0 ? "ok\n" : "error\n");
		fflush(stdout);
		if (result != 0 && wl_display_get_error(display) != 0)
			return 1;
	}
	zwlr_virtual_pointer_v1_destroy(pointer);
	zwp_virtual_keyboard_v1_destroy(keyboard);
	wl_display_roundtrip(display);
	return 0;
}

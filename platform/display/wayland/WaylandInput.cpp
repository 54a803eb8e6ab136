// The display thread's input: the seat's pointer and keyboard become the platform's input
// messages, posted to the surface's owner.

#include "WaylandBackend.h"
#include "WaylandProtocols.h"

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Modifiers.h>
#include <Utf8.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

namespace {

// Two presses of a button this close in time and place make a double click.
const bigtime_t kDoubleClickTime = 500000;	// us
const double kDoubleClickDistance = 4;		// logical pixels

// A wheel without steps of its own moves this far per step (libinput's 15 degrees).
const double kAxisPerStep = 10;


BPrivate::WaylandBackend*
BackendOf(void* data)
{
	return static_cast<BPrivate::WaylandBackend*>(data);
}


void
PointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
	wl_fixed_t y)
{
	BackendOf(data)->PointerEnter(serial, surface, wl_fixed_to_double(x),
		wl_fixed_to_double(y));
}


void
PointerLeave(void* data, wl_pointer*, uint32_t, wl_surface* surface)
{
	BackendOf(data)->PointerLeave(surface);
}


void
PointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y)
{
	BackendOf(data)->PointerMotion(wl_fixed_to_double(x), wl_fixed_to_double(y));
}


void
PointerButton(void* data, wl_pointer*, uint32_t serial, uint32_t time, uint32_t button,
	uint32_t state)
{
	BackendOf(data)->PointerButton(serial, time, button,
		state == WL_POINTER_BUTTON_STATE_PRESSED);
}


void
PointerAxis(void* data, wl_pointer*, uint32_t, uint32_t axis, wl_fixed_t value)
{
	BackendOf(data)->PointerAxis(axis, wl_fixed_to_double(value));
}


void
PointerFrame(void*, wl_pointer*)
{
	// The loop sends what a frame gathered once the events at hand are dispatched.
}


void
PointerAxisSource(void*, wl_pointer*, uint32_t)
{
}


void
PointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t)
{
}


void
PointerAxisDiscrete(void* data, wl_pointer*, uint32_t axis, int32_t discrete)
{
	BackendOf(data)->PointerAxisDiscrete(axis, discrete);
}


void
PointerAxisValue120(void*, wl_pointer*, uint32_t, int32_t)
{
	// Not asked for: the seat is bound below the version that sends it.
}


// Filled by position in the protocol's event order, so even the handlers with nothing to do must
// keep their place.
const wl_pointer_listener kPointerListener = { PointerEnter, PointerLeave, PointerMotion,
	PointerButton, PointerAxis, PointerFrame, PointerAxisSource, PointerAxisStop,
	PointerAxisDiscrete, PointerAxisValue120 };


void
KeyboardKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size)
{
	// The descriptor belongs to us once the event arrives, so a keymap in a format we cannot read
	// still has to be closed.
	if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
		close(fd);
		return;
	}
	BackendOf(data)->KeyboardKeymap(fd, size);
}


void
KeyboardEnter(void* data, wl_keyboard*, uint32_t serial, wl_surface* surface, wl_array*)
{
	BackendOf(data)->KeyboardEnter(serial, surface);
}


void
KeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface* surface)
{
	BackendOf(data)->KeyboardLeave(surface);
}


void
KeyboardKey(void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t key,
	uint32_t state)
{
	BackendOf(data)->KeyboardKey(serial, key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}


void
KeyboardModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
	uint32_t locked, uint32_t group)
{
	BackendOf(data)->KeyboardModifiers(depressed, latched, locked, group);
}


void
KeyboardRepeat(void* data, wl_keyboard*, int32_t rate, int32_t delay)
{
	BackendOf(data)->KeyboardRepeat(rate, delay);
}


const wl_keyboard_listener kKeyboardListener = { KeyboardKeymap, KeyboardEnter,
	KeyboardLeave, KeyboardKey, KeyboardModifiers, KeyboardRepeat };

}	// namespace


// Each event carries the full set of capabilities, so a device is made when its bit first appears
// and dropped when the bit is gone. A repeated event with the same bits changes nothing.
void
BPrivate::WaylandBackend::SeatCapabilities(uint32 capabilities)
{
	bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
	bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
	if (pointer && fPointer == nullptr) {
		fPointer = wl_seat_get_pointer(fSeat);
		wl_pointer_add_listener(fPointer, &kPointerListener, this);
	} else if (!pointer && fPointer != nullptr) {
		wl_pointer_destroy(fPointer);
		fPointer = nullptr;
		fPointerSurface.reset();
		// No release will come from a pointer that is gone; buttons left set would look held in
		// later messages.
		fButtons = 0;
	}
	if (keyboard && fKeyboard == nullptr) {
		fKeyboard = wl_seat_get_keyboard(fSeat);
		wl_keyboard_add_listener(fKeyboard, &kKeyboardListener, this);
	} else if (!keyboard && fKeyboard != nullptr) {
		wl_keyboard_destroy(fKeyboard);
		fKeyboard = nullptr;
		// Likewise no key release will come to end the repeat.
		fRepeatKey = 0;
	}
	if (fDataDeviceManager != nullptr && fDataDevice == nullptr)
		OpenDataDevice();
}


// Finds our surface for a Wayland one, or gives an empty reference when it is null or not in
// fMapped. Callers have to test the result.
BPrivate::WaylandBackend::SurfaceRef
BPrivate::WaylandBackend::SurfaceFor(wl_surface* surface)
{
	if (surface == nullptr)
		return SurfaceRef();
	auto found = fMapped.find(surface);
	return found != fMapped.end() ? found->second : SurfaceRef();
}


// #pragma mark - pointer


void
BPrivate::WaylandBackend::SendMouse(const SurfaceRef& surface, uint32 what, int32 clicks,
	bool away)
{
	// Our pixels: the surface's place as the platform knows it, and the position in its
	// buffer's pixels. Wayland does not say where a pointer went that left our surfaces:
	// far from all of them, beyond any window or menu.
	BPoint leftTop(surface->x * fScale, surface->y * fScale);
	// Rounded down to a whole pixel: 10.7 on a surface with buffer scale 2 becomes 21.4 and then
	// 21. The surface's origin is scaled by fScale instead, so the two factors are not
	// interchangeable.
	BPoint where(leftTop.x + std::floor(fPointerX * surface->bufferScale),
		leftTop.y + std::floor(fPointerY * surface->bufferScale));
	if (away)
		where = BPoint(-1000000, -1000000);
	BMessage message = fInput.Mouse(what, surface->id, where, leftTop, fButtons,
		CurrentModifiers(), clicks);
	Post(surface, message);
}


void
BPrivate::WaylandBackend::PointerEnter(uint32 serial, wl_surface* surface, double x, double y)
{
	// The cursor image is undefined on entry until it is set, and setting it needs this event's
	// serial, so it happens first and for surfaces we do not know as well.
	UpdateCursor(serial);
	fPointerSurface = SurfaceFor(surface);
	fPointerX = x;
	fPointerY = y;
	// From one of a window's surfaces to another (a menu to its submenu): not left.
	if (fPointerLeft && fPointerSurface && fPointerLeft->ownerKey == fPointerSurface->ownerKey)
		fPointerLeft.reset();
	if (fPointerSurface)
		SendMouse(fPointerSurface, B_MOUSE_MOVED, 0);
}


void
BPrivate::WaylandBackend::PointerLeave(wl_surface* surface)
{
	SurfaceRef left = SurfaceFor(surface);
	// Only leaving the surface the pointer is on counts. A late event for another one must not
	// clear the new surface.
	if (!left || left != fPointerSurface)
		return;
	fPointerSurface.reset();
	// A held button's grab passes to a menu opened by the press: the release comes there.
	if (fButtons != 0)
		return;
	// Its views learn they were left once the events at hand are in (SettlePointer).
	fPointerLeft = left;
}


void
BPrivate::WaylandBackend::SettlePointer()
{
	// Set by PointerLeave and cleared by PointerEnter when the pointer went on to a surface of the
	// same owner, so whatever is still here really was left.
	if (!fPointerLeft)
		return;
	SurfaceRef left = fPointerLeft;
	fPointerLeft.reset();
	// A surface hidden in the meantime gets no message.
	if (left->shown)
		SendMouse(left, B_MOUSE_MOVED, 0, true);
}


void
BPrivate::WaylandBackend::PointerMotion(double x, double y)
{
	fPointerX = x;
	fPointerY = y;
	if (fPointerSurface)
		SendMouse(fPointerSurface, B_MOUSE_MOVED, 0);
}


void
BPrivate::WaylandBackend::PointerButton(uint32 serial, uint32, uint32 waylandButton,
	bool down)
{
	uint32 button = TranslateButton(waylandButton);
	// A button without a translation has no bit to track, so neither its press nor its release is
	// reported.
	if (button == 0)
		return;
	if (down) {
		if (!fPointerSurface)
			return;
		// Kept for SetClipboardText, which has to show the compositor a recent input event.
		fInputSerial = serial;
		bigtime_t now = system_time();
		// Each press is measured against the one before it, not against the first, so three quick
		// presses count 1, 2, 3. Another button, a pause over 500 ms or a move of more than 4
		// logical pixels along either axis starts again at 1.
		if (button == fLastClickButton && now - fLastClickTime <= kDoubleClickTime
			&& std::fabs(fPointerX - fLastClickX) <= kDoubleClickDistance
			&& std::fabs(fPointerY - fLastClickY) <= kDoubleClickDistance)
			fClicks++;
		else
			fClicks = 1;
		fLastClickTime = now;
		fLastClickButton = button;
		fLastClickX = fPointerX;
		fLastClickY = fPointerY;
		// Only the first of several held buttons picks the window. With left held, a right press
		// elsewhere leaves fPressed as it is until both are up.
		if (fButtons == 0)
			fPressed = fPointerSurface;
		fButtons |= button;
		SendMouse(fPointerSurface, B_MOUSE_DOWN, fClicks);
		return;
	}
	// A release whose press was never reported, for instance because it fell outside our surfaces,
	// is dropped, so each release sent has a press before it.
	if ((fButtons & button) == 0)
		return;
	fButtons &= ~button;
	// To the window that got the press: where the pointer is when that is one of its
	// surfaces (its menus), else just outside it.
	SurfaceRef target = fPointerSurface;
	bool away = false;
	// Example: a press in one window, released over a window of another owner, goes to the first
	// window with the far-off position, so that its pressed view lets go without acting as if hit.
	if (fPressed && (!target || target->ownerKey != fPressed->ownerKey)) {
		target = fPressed;
		away = true;
	}
	// Target holds its own reference, so the surface stays valid for the message below.
	if (fButtons == 0)
		fPressed.reset();
	if (target)
		SendMouse(target, B_MOUSE_UP, 0, away);
}


void
BPrivate::WaylandBackend::PointerAxis(uint32 axis, double value)
{
	// Distances add up until PointerFrame sends them: two events of 10 and 5 make 1.0 + 0.5 = 1.5
	// steps in one message.
	if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL)
		fWheelY += static_cast<float>(value / kAxisPerStep);
	else
		fWheelX += static_cast<float>(value / kAxisPerStep);
	fWheelPending = true;
}


void
BPrivate::WaylandBackend::PointerAxisDiscrete(uint32 axis, int32 steps)
{
	// Kept apart from the distance because a stepped wheel reports the same turn both ways; adding
	// them together would count it twice.
	if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL)
		fWheelStepsY += steps;
	else
		fWheelStepsX += steps;
	fWheelPending = true;
}


void
BPrivate::WaylandBackend::PointerFrame()
{
	if (!fWheelPending)
		return;
	fWheelPending = false;
	// A wheel's steps where it has them; smooth scrolling by distance otherwise.
	float deltaX = fWheelStepsX != 0 ? fWheelStepsX : fWheelX;
	// Chosen for each axis by itself. Two steps that also came as a distance of 30 leave 2 here
	// and 3.0 in fWheelY, and the 2 is sent.
	float deltaY = fWheelStepsY != 0 ? fWheelStepsY : fWheelY;
	// Cleared before the test for a surface, so scrolling that had no target is not added to the
	// next one.
	fWheelX = fWheelY = 0;
	fWheelStepsX = fWheelStepsY = 0;
	if (!fPointerSurface || (deltaX == 0 && deltaY == 0))
		return;
	BMessage message = fInput.Wheel(fPointerSurface->id, deltaX, deltaY, CurrentModifiers());
	Post(fPointerSurface, message);
}


// Shows the theme's arrow for the entry with this serial. Theme and cursor surface are made on
// first use and kept; when any step fails the method returns and the next entry tries again.
void
BPrivate::WaylandBackend::UpdateCursor(uint32 serial)
{
	if (fPointer == nullptr)
		return;
	if (fCursorTheme == nullptr) {
		const char* sizeText = getenv("XCURSOR_SIZE");
		int size = sizeText != nullptr ? atoi(sizeText) : 0;
		// An unset variable, text that is no number, zero, a negative size and anything over 256
		// all end up as 24.
		if (size <= 0 || size > 256)
			size = 24;
		fCursorTheme = wl_cursor_theme_load(getenv("XCURSOR_THEME"), size * fOutputScale, fShm);
		if (fCursorTheme == nullptr)
			return;
	}
	wl_cursor* cursor = wl_cursor_theme_get_cursor(fCursorTheme, "left_ptr");
	// Themes differ in what they call the arrow, so the second name is tried when the first is
	// missing.
	if (cursor == nullptr)
		cursor = wl_cursor_theme_get_cursor(fCursorTheme, "default");
	if (cursor == nullptr || cursor->image_count == 0)
		return;
	wl_cursor_image* image = cursor->images[0];
	wl_buffer* buffer = wl_cursor_image_get_buffer(image);
	if (buffer == nullptr)
		return;
	if (fCursorSurface == nullptr) {
		fCursorSurface = wl_compositor_create_surface(fCompositor);
		// The theme's pointer at the output's resolution, its usual size on screen.
		int32 outputScale = fOutputScale;
		// A buffer's size has to be a multiple of its scale. With output scale 2 a 48 pixel image
		// gets scale 2 and shows as 24, whereas a 25 pixel one falls back to scale 1.
		int32 scale = static_cast<int32>(image->width) % outputScale == 0
			&& static_cast<int32>(image->height) % outputScale == 0 ? outputScale : 1;
		fCursorScale = scale;
		wl_surface_set_buffer_scale(fCursorSurface, scale);
		wl_surface_attach(fCursorSurface, buffer, 0, 0);
		wl_surface_damage_buffer(fCursorSurface, 0, 0, static_cast<int32_t>(image->width),
			static_cast<int32_t>(image->height));
		wl_surface_commit(fCursorSurface);
	}
	// The hotspot is given in the surface's logical units: pixel 8 of an image at scale 2 is 4.
	wl_pointer_set_cursor(fPointer, serial, fCursorSurface,
		static_cast<int32_t>(image->hotspot_x) / fCursorScale,
		static_cast<int32_t>(image->hotspot_y) / fCursorScale);
}


// #pragma mark - keyboard


void
BPrivate::WaylandBackend::KeyboardKeymap(int fd, uint32 size)
{
	void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
	// The mapping stays valid without the descriptor, and closing it here covers the failure below
	// too.
	close(fd);
	if (mapped == MAP_FAILED)
		return;
	if (fXkb == nullptr)
		fXkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
	// The text ends at its zero byte, but the search for it stops at size, so a map without one is
	// not read past its end.
	xkb_keymap* keymap = fXkb == nullptr ? nullptr : xkb_keymap_new_from_buffer(fXkb,
		static_cast<const char*>(mapped), strnlen(static_cast<const char*>(mapped), size),
		XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
	munmap(mapped, size);
	if (keymap == nullptr)
		return;
	xkb_state* state = xkb_state_new(keymap);
	if (state == nullptr) {
		xkb_keymap_unref(keymap);
		return;
	}
	// The old state and map are released only now that both new ones exist. After any failure
	// above the previous keymap goes on working.
	if (fKeyState != nullptr)
		xkb_state_unref(fKeyState);
	if (fKeymap != nullptr)
		xkb_keymap_unref(fKeymap);
	fKeymap = keymap;
	fKeyState = state;
}


void
BPrivate::WaylandBackend::LoadCompose()
{
	// Without an xkb context nothing is marked as tried, so a later key can still load the table.
	// Once tried, a failure is final, and fCompose stays null: keys then give their plain text.
	if (fComposeTried || fXkb == nullptr)
		return;
	fComposeTried = true;
	// The player's locale, as the C library would take it.
	const char* locale = getenv("LC_ALL");
	if (locale == nullptr || locale[0] == '\0')
		locale = getenv("LC_CTYPE");
	if (locale == nullptr || locale[0] == '\0')
		locale = getenv("LANG");
	if (locale == nullptr || locale[0] == '\0')
		locale = "C";
	fComposeTable = xkb_compose_table_new_from_locale(fXkb, locale,
		XKB_COMPOSE_COMPILE_NO_FLAGS);
	if (fComposeTable != nullptr)
		fCompose = xkb_compose_state_new(fComposeTable, XKB_COMPOSE_STATE_NO_FLAGS);
}


void
BPrivate::WaylandBackend::KeyboardEnter(uint32, wl_surface* surface)
{
	SurfaceRef entered = SurfaceFor(surface);
	fKeyboardSurface = entered;
	if (!entered)
		return;
	if (entered->spec.kind == SURFACE_POPUP) {
		// A menu's grab takes the keys; for the player its window stays the active one.
		return;
	}
	// The focus came back before SettleFocus ran, so the pending loss is forgotten and the window
	// sees no change.
	if (fLeftSurface == entered)
		fLeftSurface.reset();
	SetActive(entered, true);
}


void
BPrivate::WaylandBackend::KeyboardLeave(wl_surface* surface)
{
	SurfaceRef left = SurfaceFor(surface);
	// The releases of keys still held will go to whoever has the focus next, so the repeat has to
	// end here or it would never stop.
	fRepeatKey = 0;
	fHeldKeys.clear();
	if (fKeyboardSurface == left)
		fKeyboardSurface.reset();
	if (left && left->spec.kind != SURFACE_POPUP && left->active)
		fLeftSurface = left;	// settled once the events at hand are in (SettleFocus)
}


void
BPrivate::WaylandBackend::SettleFocus()
{
	// A window counts as left only if the keyboard is now neither on it nor on one of its own
	// popups. Deciding this in KeyboardLeave would make the window flicker to inactive each time a
	// menu opens.
	if (!fLeftSurface)
		return;
	SurfaceRef left = fLeftSurface;
	fLeftSurface.reset();
	// Going to one of its own menus, the window stays active.
	if (fKeyboardSurface && (fKeyboardSurface == left
			|| (fKeyboardSurface->spec.kind == SURFACE_POPUP
				&& fKeyboardSurface->ownerKey == left->ownerKey)))
		return;
	SetActive(left, false);
}


void
BPrivate::WaylandBackend::SetActive(const SurfaceRef& surface, bool active)
{
	// At most one surface is active, so the others are turned off first and their messages go out
	// before this one's. They are collected under fLock but handled after it is released. The
	// recursion is one level deep, as turning off skips this part.
	if (active) {
		std::vector<SurfaceRef> others;
		{
			std::lock_guard<std::mutex> locker(fLock);
			for (auto& entry : fSurfaces) {
				if (entry.second != surface && entry.second->active)
					others.push_back(entry.second);
			}
		}
		for (const SurfaceRef& other : others)
			SetActive(other, false);
	}
	// No message without a change, so owners see activation and deactivation strictly in turn.
	if (surface->active == active)
		return;
	surface->active = active;
	if (active)
		surface->activation = ++fActivations;
	BMessage message = fWindowMessages.Activated(active);
	Post(surface, message);
}


// Looks from the newest popup back to the oldest, so a submenu gets the keys before the menu that
// opened it. Dismissed popups are passed over even while they are still in the list.
BPrivate::WaylandBackend::SurfaceRef
BPrivate::WaylandBackend::KeyTarget()
{
	// An open menu gets the keys.
	for (auto it = fShownPopups.rbegin(); it != fShownPopups.rend(); ++it) {
		if (!(*it)->dismissed)
			return *it;
	}
	if (fKeyboardSurface)
		return fKeyboardSurface;
	return SurfaceRef();
}


// Besides returning the state it publishes it through SetModifiers; KeyboardModifiers calls it for
// that effect alone.
uint32
BPrivate::WaylandBackend::CurrentModifiers()
{
	uint32 state = TranslateModifiers(fModifierKeys);
	SetModifiers(state);
	return state;
}


void
BPrivate::WaylandBackend::KeyboardModifiers(uint32 depressed, uint32 latched, uint32 locked,
	uint32 group)
{
	if (fKeyState == nullptr)
		return;
	xkb_state_update_mask(fKeyState, depressed, latched, locked, 0, 0, group);
	auto active = [this](const char* name) {
		// The call returns -1 for a modifier the keymap does not have, hence the test for more
		// than zero instead of for nonzero.
		return xkb_state_mod_name_is_active(fKeyState, name, XKB_STATE_MODS_EFFECTIVE) > 0;
	};
	fModifierKeys.shift = active(XKB_MOD_NAME_SHIFT);
	fModifierKeys.control = active(XKB_MOD_NAME_CTRL);
	fModifierKeys.alt = active(XKB_MOD_NAME_ALT);
	fModifierKeys.super = active(XKB_MOD_NAME_LOGO);
	fModifierKeys.capsLock = active(XKB_MOD_NAME_CAPS);
	fModifierKeys.numLock = active(XKB_MOD_NAME_NUM);
	CurrentModifiers();
}


void
BPrivate::WaylandBackend::KeyboardRepeat(int32 rate, int32 delay)
{
	// A rate of 0 is the compositor's way to turn repeating off, so a repeat already running is
	// stopped as well.
	fRepeatRate = std::max<int32>(rate, 0);
	fRepeatDelay = std::max<int32>(delay, 0);
	if (fRepeatRate == 0)
		fRepeatKey = 0;
}


// The symbol on the key's lowest level in the layout now in use: Shift and the key for 1 still
// give 1, not an exclamation mark. NoSymbol when the key has none there.
static xkb_keysym_t
UnshiftedKeysym(xkb_keymap* keymap, xkb_state* state, uint32 keycode)
{
	const xkb_keysym_t* syms = nullptr;
	xkb_layout_index_t layout = xkb_state_key_get_layout(state, keycode);
	if (layout == XKB_LAYOUT_INVALID)
		layout = 0;
	int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, layout, 0, &syms);
	return count > 0 ? syms[0] : XKB_KEY_NoSymbol;
}


void
BPrivate::WaylandBackend::KeyboardKey(uint32 serial, uint32 key, bool down)
{
	if (fKeyState == nullptr)
		return;
	// XKB key codes are the kernel's plus 8, so the kernel's 30 is looked up as 38.
	uint32 keycode = key + 8;
	xkb_keysym_t unshifted = UnshiftedKeysym(fKeymap, fKeyState, keycode);
	// Which side's modifier key is held.
	auto side = [&](xkb_keysym_t right, bool& flag) {
		if (unshifted == right)
			flag = down;
	};
	side(XKB_KEY_Shift_R, fModifierKeys.rightShift);
	side(XKB_KEY_Control_R, fModifierKeys.rightControl);
	side(XKB_KEY_Alt_R, fModifierKeys.rightAlt);
	side(XKB_KEY_ISO_Level3_Shift, fModifierKeys.rightAlt);
	side(XKB_KEY_Super_R, fModifierKeys.rightSuper);

	if (down) {
		fInputSerial = serial;
		fHeldKeys.push_back(keycode);
	} else {
		fHeldKeys.erase(std::remove(fHeldKeys.begin(), fHeldKeys.end(), keycode),
			fHeldKeys.end());
	}
	xkb_keysym_t keysym = xkb_state_key_get_one_sym(fKeyState, keycode);
	SendKey(keysym, keycode, down, false);

	// The latest repeating key takes over from an earlier one. Releasing the earlier one then
	// changes nothing, because only the release of fRepeatKey itself ends the repeat. The delay is
	// in milliseconds and the clock in microseconds: 600 becomes 600000.
	if (down && fRepeatRate > 0 && xkb_keymap_key_repeats(fKeymap, keycode)) {
		fRepeatKey = keycode;
		fRepeatNext = system_time() + static_cast<bigtime_t>(fRepeatDelay) * 1000;
	} else if (!down && keycode == fRepeatKey)
		fRepeatKey = 0;
}


// Turns a key into messages for KeyTarget. Named special keys have fixed bytes; other presses take
// their text from Compose or the keymap, unless a shortcut modifier is held; releases and keys
// without text fall back on the unshifted symbol.
void
BPrivate::WaylandBackend::SendKey(xkb_keysym_t keysym, uint32 keycode, bool down, bool repeat)
{
	uint32 modifierState = CurrentModifiers();
	SurfaceRef target = KeyTarget();
	if (!target)
		return;
	xkb_keysym_t unshifted = UnshiftedKeysym(fKeymap, fKeyState, keycode);

	BString bytes;
	BString rest;	// what a Compose sequence gave beyond one character
	int32 rawChar;
	if (SpecialKeyBytes(keysym, &bytes))
		rawChar = static_cast<uint8>(bytes.String()[0]);
	else {
		rawChar = PrintableKeyChar(unshifted);
		// Shortcuts keep the key's own character, whatever text came with it.
		bool shortcut = (modifierState & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0;
		// Releases must not reach the Compose state, or each key would count twice in a sequence.
		if (down && !shortcut) {
			char text[64] = "";
			LoadCompose();
			xkb_compose_status status = XKB_COMPOSE_NOTHING;
			// A repeat is not fed either, so holding a key cannot advance a sequence; its status
			// stays NOTHING and it gives the key's plain text.
			if (fCompose != nullptr && !repeat) {
				xkb_compose_state_feed(fCompose, keysym);
				status = xkb_compose_state_get_status(fCompose);
			}
			switch (status) {
				case XKB_COMPOSE_COMPOSING:
					return;	// a dead key or a Compose sequence under way
				case XKB_COMPOSE_CANCELLED:
					// The key that breaks a sequence is swallowed along with it; the reset lets
					// the next key start afresh.
					xkb_compose_state_reset(fCompose);
					return;
				case XKB_COMPOSE_COMPOSED:
					xkb_compose_state_get_utf8(fCompose, text, sizeof(text));
					xkb_compose_state_reset(fCompose);
					break;
				case XKB_COMPOSE_NOTHING:
					xkb_state_key_get_utf8(fKeyState, keycode, text, sizeof(text));
					break;
			}
			SplitKeyText(text, &bytes, &rawChar, &rest);
		}
		if (bytes.IsEmpty())
			bytes = KeyBytesWithoutText(unshifted, modifierState);
	}
	// Modifier keys alone and keys without a meaning for us produce no key message.
	if (bytes.IsEmpty())
		return;
	BMessage message = fInput.Key(down ? B_KEY_DOWN : B_KEY_UP, target->id, bytes.String(),
		rawChar, static_cast<int32>(keycode), modifierState, repeat);
	Post(target, message);
	// One message holds one character, so any further ones follow as presses of their own, with
	// key code 0 and no matching releases.
	Utf8::ForEachChar(rest.String(), [&](const BString& character, uint32 codePoint) {
		BMessage more = fInput.Key(B_KEY_DOWN, target->id, character.String(),
			static_cast<int32>(codePoint), 0, modifierState);
		Post(target, more);
	});
}


// Milliseconds until the next repeat is due, or -1 when no key repeats. Rounded up, so 1500 us
// gives 2: rounding down would wake the caller too early, with nothing to send yet.
int
BPrivate::WaylandBackend::RepeatTimeout() const
{
	if (fRepeatKey == 0)
		return -1;
	bigtime_t wait = fRepeatNext - system_time();
	return wait <= 0 ? 0 : static_cast<int>((wait + 999) / 1000);
}


void
BPrivate::WaylandBackend::RepeatKeys()
{
	if (fRepeatKey == 0 || fKeyState == nullptr)
		return;
	bigtime_t now = system_time();
	if (now < fRepeatNext)
		return;
	// The rate is in repeats per second: 25 gives 40000 us. The lower bound of 1 keeps the
	// division from failing on a rate of 0.
	bigtime_t interval = 1000000 / std::max<int32>(fRepeatRate, 1);
	SendKey(xkb_state_key_get_one_sym(fKeyState, fRepeatKey), fRepeatKey, true, true);
	fRepeatNext += interval;
	// After a stall the missed repeats are dropped, not sent in a burst. Due at 0 ms but reached
	// at 100 ms with a 40 ms interval, the next would be at 40, already past, so it is set to 140.
	if (fRepeatNext < now)
		fRepeatNext = now + interval;
}

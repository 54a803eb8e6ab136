/*
 * Turns xkbcommon keysyms, modifier flags and evdev button codes into the key bytes, modifier bits
 * and button masks of our input messages. The functions keep no state between calls; each result
 * depends on the arguments alone. For a key without text, the special-key table is tried first,
 * and only a miss goes on to the keysym's Unicode character.
 */
#include "WaylandKeys.h"

#include <InputMessages.h>
#include <InterfaceDefs.h>
#include <Utf8.h>

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace {

struct SpecialKey {
	xkb_keysym_t	keysym;
	char			byte;
};

const SpecialKey kSpecialKeys[] = {
	{ XKB_KEY_Return,		B_ENTER },
	{ XKB_KEY_KP_Enter,		B_ENTER },
	{ XKB_KEY_ISO_Enter,	B_ENTER },
	{ XKB_KEY_Tab,			B_TAB },
	{ XKB_KEY_KP_Tab,		B_TAB },
	{ XKB_KEY_ISO_Left_Tab,	B_TAB },
	{ XKB_KEY_Escape,		B_ESCAPE },
	{ XKB_KEY_BackSpace,	B_BACKSPACE },
	{ XKB_KEY_Delete,		B_DELETE },
	{ XKB_KEY_KP_Delete,	B_DELETE },
	{ XKB_KEY_Left,			B_LEFT_ARROW },
	{ XKB_KEY_KP_Left,		B_LEFT_ARROW },
	{ XKB_KEY_Right,		B_RIGHT_ARROW },
	{ XKB_KEY_KP_Right,		B_RIGHT_ARROW },
	{ XKB_KEY_Up,			B_UP_ARROW },
	{ XKB_KEY_KP_Up,		B_UP_ARROW },
	{ XKB_KEY_Down,			B_DOWN_ARROW },
	{ XKB_KEY_KP_Down,		B_DOWN_ARROW },
	{ XKB_KEY_Home,			B_HOME },
	{ XKB_KEY_KP_Home,		B_HOME },
	{ XKB_KEY_End,			B_END },
	{ XKB_KEY_KP_End,		B_END },
	{ XKB_KEY_Page_Up,		B_PAGE_UP },
	{ XKB_KEY_KP_Page_Up,	B_PAGE_UP },
	{ XKB_KEY_Page_Down,	B_PAGE_DOWN },
	{ XKB_KEY_KP_Page_Down,	B_PAGE_DOWN },
	{ XKB_KEY_Insert,		B_INSERT },
	{ XKB_KEY_KP_Insert,	B_INSERT },
};

}	// namespace


uint32
BPrivate::TranslateModifiers(const ModifierKeys& keys)
{
	// The X11 display's table, by side: keep the two and the README in step.
	uint32 result = 0;
	// The side flag only picks between two bits: rightShift without shift adds nothing, while both
	// give B_SHIFT_KEY | B_RIGHT_SHIFT_KEY.
	if (keys.shift)
		result |= B_SHIFT_KEY | (keys.rightShift ? B_RIGHT_SHIFT_KEY : B_LEFT_SHIFT_KEY);
	if (keys.control) {
		result |= B_COMMAND_KEY
			| (keys.rightControl ? B_RIGHT_COMMAND_KEY : B_LEFT_COMMAND_KEY);
	}
	if (keys.alt)
		result |= B_OPTION_KEY | (keys.rightAlt ? B_RIGHT_OPTION_KEY : B_LEFT_OPTION_KEY);
	if (keys.super) {
		result |= B_CONTROL_KEY
			| (keys.rightSuper ? B_RIGHT_CONTROL_KEY : B_LEFT_CONTROL_KEY);
	}
	if (keys.capsLock)
		result |= B_CAPS_LOCK;
	if (keys.numLock)
		result |= B_NUM_LOCK;
	return result;
}


bool
BPrivate::SpecialKeyBytes(xkb_keysym_t keysym, BString* bytes)
{
	for (const SpecialKey& special : kSpecialKeys) {
		if (special.keysym == keysym) {
			// The length is passed because a lone char has no terminating null.
			bytes->SetTo(&special.byte, 1);
			return true;
		}
	}
	// The range test works because F1 to F24 are consecutive keysyms. All share one byte, so F1
	// and F12 can't be told apart by it.
	if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F24) {
		char byte = B_FUNCTION_KEY;
		bytes->SetTo(&byte, 1);
		return true;
	}
	return false;
}


int32
BPrivate::PrintableKeyChar(xkb_keysym_t unshifted)
{
	uint32 character = xkb_keysym_to_utf32(unshifted);
	// A keysym without a character converts to 0 and is caught here with the control characters.
	if (character < 0x20 || character == 0x7f || character > 0x10ffff)
		return 0;
	return static_cast<int32>(character);
}


BString
BPrivate::KeyBytesWithoutText(xkb_keysym_t unshifted, uint32 modifiers)
{
	BString bytes;
	// Must come first: Escape converts to 0x1b, which PrintableKeyChar turns into 0.
	if (SpecialKeyBytes(unshifted, &bytes))
		return bytes;
	return CharacterKeyBytes(PrintableKeyChar(unshifted), modifiers);
}


uint32
BPrivate::TranslateButton(uint32 button)
{
	// Other buttons, such as BTN_SIDE, add no bit to a mask.
	switch (button) {
		case BTN_LEFT:
			return B_PRIMARY_MOUSE_BUTTON;
		case BTN_RIGHT:
			return B_SECONDARY_MOUSE_BUTTON;
		case BTN_MIDDLE:
			return B_TERTIARY_MOUSE_BUTTON;
		default:
			return 0;
	}
}

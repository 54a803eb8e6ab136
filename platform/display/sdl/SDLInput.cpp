#include "SDLInput.h"

#include <InputMessages.h>
#include <InterfaceDefs.h>
#include <Utf8.h>

#include <X11/X.h>

namespace {

// The keyboard mapping. The README shows this table to users: keep the two in step.
// Ctrl is the command key so that Ctrl+N, Ctrl+P and Ctrl+click follow Linux habits;
// Super takes the place of the BeOS control key.
struct ModifierMapping {
	uint16	sdl;
	uint32	ours;
};

const ModifierMapping kModifierTable[] = {
	{ KMOD_LSHIFT,	B_SHIFT_KEY | B_LEFT_SHIFT_KEY },
	{ KMOD_RSHIFT,	B_SHIFT_KEY | B_RIGHT_SHIFT_KEY },
	{ KMOD_LCTRL,	B_COMMAND_KEY | B_LEFT_COMMAND_KEY },
	{ KMOD_RCTRL,	B_COMMAND_KEY | B_RIGHT_COMMAND_KEY },
	{ KMOD_LALT,	B_OPTION_KEY | B_LEFT_OPTION_KEY },
	{ KMOD_RALT,	B_OPTION_KEY | B_RIGHT_OPTION_KEY },
	{ KMOD_LGUI,	B_CONTROL_KEY | B_LEFT_CONTROL_KEY },
	{ KMOD_RGUI,	B_CONTROL_KEY | B_RIGHT_CONTROL_KEY },
	{ KMOD_CAPS,	B_CAPS_LOCK },
	{ KMOD_NUM,		B_NUM_LOCK },
	{ KMOD_SCROLL,	B_SCROLL_LOCK },
};

// The pointer's buttons, however SDL or the X server reports them: left is primary, right
// secondary, middle tertiary (the X server numbers the middle one 2, the right one 3).
struct ButtonMapping {
	uint8	sdl;
	uint32	x11Mask;
	uint32	ours;
};

const ButtonMapping kButtonTable[] = {
	{ SDL_BUTTON_LEFT,		Button1Mask,	B_PRIMARY_MOUSE_BUTTON },
	{ SDL_BUTTON_RIGHT,		Button3Mask,	B_SECONDARY_MOUSE_BUTTON },
	{ SDL_BUTTON_MIDDLE,	Button2Mask,	B_TERTIARY_MOUSE_BUTTON },
};

struct SpecialKey {
	SDL_Keycode	key;
	char		byte;
};

const SpecialKey kSpecialKeys[] = {
	{ SDLK_RETURN,		B_ENTER },
	{ SDLK_KP_ENTER,	B_ENTER },
	{ SDLK_RETURN2,		B_ENTER },
	{ SDLK_TAB,			B_TAB },
	{ SDLK_ESCAPE,		B_ESCAPE },
	{ SDLK_BACKSPACE,	B_BACKSPACE },
	{ SDLK_DELETE,		B_DELETE },
	{ SDLK_LEFT,		B_LEFT_ARROW },
	{ SDLK_RIGHT,		B_RIGHT_ARROW },
	{ SDLK_UP,			B_UP_ARROW },
	{ SDLK_DOWN,		B_DOWN_ARROW },
	{ SDLK_HOME,		B_HOME },
	{ SDLK_END,			B_END },
	{ SDLK_PAGEUP,		B_PAGE_UP },
	{ SDLK_PAGEDOWN,	B_PAGE_DOWN },
	{ SDLK_INSERT,		B_INSERT },
};

}	// namespace


uint32
BPrivate::TranslateModifiers(uint16 sdlModifiers)
{
	uint32 result = 0;
	// Matches accumulate: with both Shift keys held the result is B_SHIFT_KEY plus the left and
	// right bits. SDL bits without a row are dropped.
	for (const ModifierMapping& mapping : kModifierTable) {
		if ((sdlModifiers & mapping.sdl) != 0)
			result |= mapping.ours;
	}
	return result;
}


uint32
BPrivate::TranslateButton(uint8 sdlButton)
{
	for (const ButtonMapping& mapping : kButtonTable) {
		if (mapping.sdl == sdlButton)
			return mapping.ours;
	}
	return 0;
}


uint32
BPrivate::TranslateButtonState(uint32 sdlState)
{
	uint32 buttons = 0;
	for (const ButtonMapping& mapping : kButtonTable) {
		if ((sdlState & SDL_BUTTON(mapping.sdl)) != 0)
			buttons |= mapping.ours;
	}
	return buttons;
}


uint32
BPrivate::TranslateX11ButtonState(uint32 x11State)
{
	uint32 buttons = 0;
	for (const ButtonMapping& mapping : kButtonTable) {
		if ((x11State & mapping.x11Mask) != 0)
			buttons |= mapping.ours;
	}
	return buttons;
}


bool
BPrivate::SpecialKeyBytes(SDL_Keycode key, BString* bytes)
{
	for (const SpecialKey& special : kSpecialKeys) {
		if (special.key == key) {
			// The explicit length is needed because the byte has no terminating null after it.
			bytes->SetTo(&special.byte, 1);
			return true;
		}
	}
	// SDL's codes for F12 and F13 are not adjacent, hence two ranges. All these keys give the same
	// byte, so a caller must look at the key code to tell them apart.
	if ((key >= SDLK_F1 && key <= SDLK_F12) || (key >= SDLK_F13 && key <= SDLK_F24)) {
		char byte = B_FUNCTION_KEY;
		bytes->SetTo(&byte, 1);
		return true;
	}
	return false;
}


int32
BPrivate::PrintableKeyChar(SDL_Keycode key)
{
	// Keys without a character of their own carry the scancode mask.
	if ((key & SDLK_SCANCODE_MASK) != 0)
		return 0;
	// Control codes and 0x7f are refused; space (0x20) is the lowest character returned.
	if (key < 0x20 || key == 0x7f)
		return 0;
	if (key > 0x10ffff)
		return 0;
	return key;
}


BString
BPrivate::KeyBytesWithoutText(SDL_Keycode key, uint32 modifiers)
{
	BString bytes;
	if (SpecialKeyBytes(key, &bytes))
		return bytes;
	return CharacterKeyBytes(PrintableKeyChar(key), modifiers);
}

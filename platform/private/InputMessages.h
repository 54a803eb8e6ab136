#ifndef _PRIVATE_INPUT_MESSAGES_H
#define _PRIVATE_INPUT_MESSAGES_H

#include <DisplayBackend.h>
#include <Message.h>
#include <Point.h>
#include <String.h>

#include <atomic>

namespace BPrivate {

// Builds the pointer and key messages of the display contract (see DisplayBackend.h). Both
// displays post what this builds, so the headless screen the tests drive sends exactly what
// the user's windows get. Every message is stamped with the surface it came from.
class InputMessageBuilder {
public:
	// A display whose pixels are smaller than the platform's coordinate units gives their
	// ratio here; pointer positions are divided by it, and nowhere else.
							InputMessageBuilder(int32 scale = 1);

			int32			Scale() const { return fScale; }
			void			SetScale(int32 scale);

	// B_MOUSE_DOWN, B_MOUSE_MOVED or B_MOUSE_UP at a screen point, for the surface whose
	// content area starts at surfaceLeftTop (both in display pixels). buttons are those
	// held after the event; clicks counts only for a press (at least 1).
			BMessage		Mouse(uint32 what, surface_id surface, BPoint screenWhere,
								BPoint surfaceLeftTop, uint32 buttons, uint32 modifiers,
								int32 clicks = 1) const;

	// B_MOUSE_WHEEL_CHANGED; positive deltas scroll down and to the right.
			BMessage		Wheel(surface_id surface, float deltaX, float deltaY,
								uint32 modifiers) const;

	// B_KEY_DOWN or B_KEY_UP carrying one character. rawChar is the character of the key
	// without modifiers (for text from an input method, its code point; for keys without
	// a character, their byte); key is the hardware key code, 0 if none.
			BMessage		Key(uint32 what, surface_id surface, const char* bytes,
								int32 rawChar, int32 key, uint32 modifiers,
								bool repeat = false) const;

private:
	static	BMessage		_Begin(uint32 what, surface_id surface, uint32 modifiers);
			BPoint			_Logical(BPoint pixels) const;

			std::atomic<int32> fScale;
};

// Text typed with one key, as every display splits it: its first character goes into the
// key's own message (and is its rawChar when the key has no character of its own, as keypad
// digits do); the rest, from an input method or a Compose sequence, follows as key downs of
// their own. Control characters are keys, not text.
void SplitKeyText(const char* text, BString* first, int32* rawChar, BString* rest);

// What a key that typed no text sends: its character, upper-cased with Shift, or nothing.
BString CharacterKeyBytes(int32 character, uint32 modifiers);

}	// namespace BPrivate

#endif	// _PRIVATE_INPUT_MESSAGES_H

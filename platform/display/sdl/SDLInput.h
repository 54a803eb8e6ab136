#ifndef _SDL_INPUT_H
#define _SDL_INPUT_H

// Pure translation of SDL's input vocabulary into ours; no SDL state is touched here.

#include <String.h>
#include <SupportDefs.h>

#include <SDL.h>

namespace BPrivate {

// SDL modifier state (SDL_GetModState) to our modifier bits.
uint32 TranslateModifiers(uint16 sdlModifiers);

// SDL_BUTTON_LEFT/RIGHT/MIDDLE to B_PRIMARY/SECONDARY/TERTIARY_MOUSE_BUTTON; 0 for others.
uint32 TranslateButton(uint8 sdlButton);

// The bytes a key stands for when it has no text of its own (Enter, Tab, Escape, arrows,
// Home, ...). False for printable and unknown keys.
bool SpecialKeyBytes(SDL_Keycode key, BString* bytes);

// The character of a printable key without modifiers, or 0.
int32 PrintableKeyChar(SDL_Keycode key);

// What a key delivers when no text event came with it (Ctrl+N, Super+Q, a key the input
// method ignored): its unmodified character, upper-cased with Shift for letters.
BString KeyBytesWithoutText(SDL_Keycode key, uint32 modifiers);

// Appends the UTF-8 encoding of a code point; invalid ones are skipped.
void AppendUTF8(BString* to, uint32 codePoint);

// Splits UTF-8 text into whole characters (invalid bytes are dropped), calling back with
// each character and its code point.
template<typename Callback>
void ForEachUTF8Char(const char* text, Callback callback);

}	// namespace BPrivate


template<typename Callback>
void
BPrivate::ForEachUTF8Char(const char* text, Callback callback)
{
	const uint8* p = reinterpret_cast<const uint8*>(text);
	while (*p != 0) {
		int32 length;
		uint32 codePoint;
		if (*p < 0x80) {
			length = 1;
			codePoint = *p;
		} else if ((*p & 0xe0) == 0xc0) {
			length = 2;
			codePoint = *p & 0x1f;
		} else if ((*p & 0xf0) == 0xe0) {
			length = 3;
			codePoint = *p & 0x0f;
		} else if ((*p & 0xf8) == 0xf0) {
			length = 4;
			codePoint = *p & 0x07;
		} else {
			p++;
			continue;
		}
		bool valid = true;
		for (int32 i = 1; i < length; i++) {
			if ((p[i] & 0xc0) != 0x80) {
				valid = false;
				length = i;
				break;
			}
			codePoint = (codePoint << 6) | (p[i] & 0x3f);
		}
		if (valid)
			callback(BString(reinterpret_cast<const char*>(p), length), codePoint);
		p += length;
	}
}

#endif	// _SDL_INPUT_H

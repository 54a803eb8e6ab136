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

// The buttons held, from SDL's button state (SDL_GetGlobalMouseState) or from the X server's
// (XQueryPointer's mask), to our button bits; other buttons are left out.
uint32 TranslateButtonState(uint32 sdlState);
uint32 TranslateX11ButtonState(uint32 x11State);

// The bytes a key stands for when it has no text of its own (Enter, Tab, Escape, arrows,
// Home, ...). False for printable and unknown keys.
bool SpecialKeyBytes(SDL_Keycode key, BString* bytes);

// The character of a printable key without modifiers, or 0.
int32 PrintableKeyChar(SDL_Keycode key);

// What a key delivers when no text event came with it (Ctrl+N, Super+Q, a key the input
// method ignored): its unmodified character, upper-cased with Shift for letters.
BString KeyBytesWithoutText(SDL_Keycode key, uint32 modifiers);

}	// namespace BPrivate

#endif	// _SDL_INPUT_H

#ifndef _WAYLAND_KEYS_H
#define _WAYLAND_KEYS_H

// Pure translation of xkbcommon's key vocabulary into ours; no Wayland state is touched
// here.

#include <String.h>
#include <SupportDefs.h>

#include <xkbcommon/xkbcommon.h>

namespace BPrivate {

// The modifier keys held or locked, as xkbcommon and the keys themselves tell them.
struct ModifierKeys {
	bool	shift = false;		// xkb's Shift modifier is active
	bool	control = false;	// Control
	bool	alt = false;		// Mod1
	bool	super = false;		// Mod4
	bool	capsLock = false;
	bool	numLock = false;
	// Which side's key is held (xkb's modifiers do not say); a modifier active without a
	// held key (latched, or set by a virtual keyboard) counts as the left one.
	bool	rightShift = false;
	bool	rightControl = false;
	bool	rightAlt = false;
	bool	rightSuper = false;
};

// Our modifier bits, with the same mapping as on X11: Ctrl is the command key, Alt the
// option key, Super the control key.
uint32 TranslateModifiers(const ModifierKeys& keys);

// The bytes a key stands for when it has no text of its own (Enter, Tab, Escape, arrows,
// Home, function keys, ...). False for printable and unknown keys.
bool SpecialKeyBytes(xkb_keysym_t keysym, BString* bytes);

// The character of a key's unshifted keysym, or 0 when it has none worth a message.
int32 PrintableKeyChar(xkb_keysym_t unshifted);

// What a key delivers without text (shortcuts, key releases): its unshifted character,
// upper-cased with Shift for letters.
BString KeyBytesWithoutText(xkb_keysym_t unshifted, uint32 modifiers);

// Wayland's pointer buttons (linux/input-event-codes.h) to ours; 0 for others.
uint32 TranslateButton(uint32 button);

}	// namespace BPrivate

#endif	// _WAYLAND_KEYS_H

/*
 * Builds the messages that carry pointer, wheel and key events to a surface, and holds two helpers
 * for the text of keys. Mouse, Wheel and Key each start from _Begin, which adds the common fields,
 * and then append their own. Only pointer positions pass through _Logical, which turns screen
 * pixels into units of the scale. The scale is the builder's one setting, so a new value counts
 * for messages built afterwards.
 */
#include <InputMessages.h>

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <OS.h>
#include <Utf8.h>

#include <algorithm>
#include <cmath>


// At least 1, because _Logical divides by it.
BPrivate::InputMessageBuilder::InputMessageBuilder(int32 scale)
	:
	fScale(std::max<int32>(scale, 1))
{
}


void
BPrivate::InputMessageBuilder::SetScale(int32 scale)
{
	fScale = std::max<int32>(scale, 1);
}


BMessage
BPrivate::InputMessageBuilder::Mouse(uint32 what, surface_id surface, BPoint screenWhere,
	BPoint surfaceLeftTop, uint32 buttons, uint32 modifiers, int32 clicks) const
{
	BMessage message = _Begin(what, surface, modifiers);
	// Subtracted in pixels, then scaled: at scale 2, pointer 6 and window 3 give floor(3 / 2) = 1,
	// while scaling each first would give 3 - 1 = 2.
	message.AddPoint("be:window_where", _Logical(screenWhere - surfaceLeftTop));
	message.AddPoint("screen_where", _Logical(screenWhere));
	message.AddInt32("buttons", static_cast<int32>(buttons));
	if (what == B_MOUSE_DOWN)
		message.AddInt32("clicks", std::max<int32>(clicks, 1));
	return message;
}


BMessage
BPrivate::InputMessageBuilder::Wheel(surface_id surface, float deltaX, float deltaY,
	uint32 modifiers) const
{
	BMessage message = _Begin(B_MOUSE_WHEEL_CHANGED, surface, modifiers);
	message.AddFloat("be:wheel_delta_x", deltaX);
	message.AddFloat("be:wheel_delta_y", deltaY);
	return message;
}


BMessage
BPrivate::InputMessageBuilder::Key(uint32 what, surface_id surface, const char* bytes,
	int32 rawChar, int32 key, uint32 modifiers, bool repeat) const
{
	BMessage message = _Begin(what, surface, modifiers);
	message.AddInt32("key", key);
	message.AddInt32("raw_char", rawChar);
	message.AddString("bytes", bytes != nullptr ? bytes : "");
	if (repeat && what == B_KEY_DOWN)
		message.AddInt32("be:key_repeat", 1);
	return message;
}


BMessage
BPrivate::InputMessageBuilder::_Begin(uint32 what, surface_id surface, uint32 modifiers)
{
	// What every input message carries.
	BMessage message(what);
	message.AddInt64("when", system_time());
	message.AddInt32("be:surface", surface);
	message.AddInt32("modifiers", static_cast<int32>(modifiers));
	return message;
}


BPoint
BPrivate::InputMessageBuilder::_Logical(BPoint pixels) const
{
	if (fScale == 1)
		return pixels;
	// Whole units, so that a position stays on one pixel of the window's own coordinates.
	return BPoint(std::floor(pixels.x / fScale), std::floor(pixels.y / fScale));
}


void
BPrivate::SplitKeyText(const char* text, BString* first, int32* rawChar, BString* rest)
{
	// Control characters are dropped. The caller passes an empty first, or all the text lands in
	// rest; a rawChar other than 0 is kept.
	Utf8::ForEachChar(text, [&](const BString& character, uint32 codePoint) {
		if (codePoint < 0x20 || codePoint == 0x7f)
			return;
		if (first->IsEmpty()) {
			*first = character;
			if (*rawChar == 0)
				*rawChar = static_cast<int32>(codePoint);
		} else
			*rest << character;
	});
}


BString
BPrivate::CharacterKeyBytes(int32 character, uint32 modifiers)
{
	BString bytes;
	if (character == 0)
		return bytes;
	// ASCII letters only: 'a' (97) less 32 is 'A' (65).
	if ((modifiers & B_SHIFT_KEY) != 0 && character >= 'a' && character <= 'z')
		character -= 'a' - 'A';
	Utf8::Append(&bytes, static_cast<uint32>(character));
	return bytes;
}

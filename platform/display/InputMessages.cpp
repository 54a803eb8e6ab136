/*
 * Turns raw pointer, wheel and key input into the messages a window receives. Mouse, Wheel and Key
 * each start from _Begin, which adds the shared fields, and then add their own. Pointer positions
 * come in as screen pixels and pass through _Logical, which divides them by fScale. The caller
 * posts the result.
 */
#include <InputMessages.h>

#include <AppDefs.h>
#include <OS.h>

#include <algorithm>
#include <cmath>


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
	// Subtract in pixels, then divide: at scale 2, pointer 8 and left edge 3 give 5 / 2 = 2, while
	// dividing each first would give 4 - 1 = 3.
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
	// Floor keeps points left of or above the window negative: at scale 2, -1 becomes -1, where
	// truncation would give 0, a point inside.
	if (fScale == 1)
		return pixels;
	// Whole units, so that a position stays on one pixel of the window's own coordinates.
	return BPoint(std::floor(pixels.x / fScale), std::floor(pixels.y / fScale));
}

#include <WindowMessages.h>

#include <AppDefs.h>
#include <GraphicsDefs.h>
#include <OS.h>

#include <algorithm>
#include <cmath>


BPrivate::WindowMessageBuilder::WindowMessageBuilder(int32 scale)
	:
	fScale(std::max<int32>(scale, 1))
{
}


void
BPrivate::WindowMessageBuilder::SetScale(int32 scale)
{
	fScale = std::max<int32>(scale, 1);
}


BMessage
BPrivate::WindowMessageBuilder::Activated(bool active) const
{
	BMessage message = _Begin(B_WINDOW_ACTIVATED);
	message.AddBool("active", active);
	return message;
}


BMessage
BPrivate::WindowMessageBuilder::Moved(int32 pixelLeft, int32 pixelTop) const
{
	BMessage message = _Begin(B_WINDOW_MOVED);
	message.AddPoint("where", BPoint(_Units(pixelLeft), _Units(pixelTop)));
	return message;
}


BMessage
BPrivate::WindowMessageBuilder::Resized(int32 pixelWidth, int32 pixelHeight) const
{
	// As a frame's Width() and Height(): one less than the units covered.
	BMessage message = _Begin(B_WINDOW_RESIZED);
	message.AddFloat("width", _Units(pixelWidth) - 1);
	message.AddFloat("height", _Units(pixelHeight) - 1);
	return message;
}


BMessage
BPrivate::WindowMessageBuilder::ScreenChanged(BRect frame) const
{
	BMessage message = _Begin(B_SCREEN_CHANGED);
	message.AddRect("frame", frame);
	message.AddInt32("mode", B_RGB32);
	return message;
}


BMessage
BPrivate::WindowMessageBuilder::QuitRequested() const
{
	return _Begin(B_QUIT_REQUESTED);
}


BMessage
BPrivate::WindowMessageBuilder::_Begin(uint32 what)
{
	BMessage message(what);
	message.AddInt64("when", system_time());
	return message;
}


float
BPrivate::WindowMessageBuilder::_Units(int32 pixels) const
{
	// Whole units, rounded down as pointer positions are, so that a window at an odd
	// pixel lies on the unit its first pixel is in.
	if (fScale == 1)
		return static_cast<float>(pixels);
	return std::floor(static_cast<float>(pixels) / fScale);
}

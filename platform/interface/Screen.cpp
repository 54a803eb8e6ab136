/*
 * Describes the single screen the display backend offers. An object built with another id stays
 * invalid and reports an empty frame and no colour space; the retrace waits return at once.
 */
#include <Screen.h>

#include <Window.h>

#include <DisplayBackend.h>

BScreen::BScreen(screen_id id)
	:
	fID(id),
	fValid(id.id == B_MAIN_SCREEN_ID.id)
{
}


BScreen::BScreen(BWindow*)
	:
	fID(B_MAIN_SCREEN_ID),
	fValid(true)
{
}


BScreen::~BScreen()
{
}


bool
BScreen::IsValid()
{
	return fValid;
}


status_t
BScreen::SetToNext()
{
	// There is only the one screen.
	return B_ERROR;
}


BRect
BScreen::Frame()
{
	if (!fValid)
		return BRect();
	return BPrivate::Display()->ScreenFrame();
}


color_space
BScreen::ColorSpace()
{
	return fValid ? B_RGB32 : B_NO_COLOR_SPACE;
}


screen_id
BScreen::ID()
{
	return fID;
}


status_t
BScreen::WaitForRetrace()
{
	return B_OK;
}


status_t
BScreen::WaitForRetrace(bigtime_t)
{
	return B_OK;
}

#ifndef _PRIVATE_WINDOW_MESSAGES_H
#define _PRIVATE_WINDOW_MESSAGES_H

#include <Message.h>
#include <Point.h>
#include <Rect.h>

#include <atomic>

namespace BPrivate {

// Builds the window messages of the display contract (see DisplayBackend.h), beside the
// input messages' builder: every display posts what these build, so each window hears the
// same thing from each display. Each carries int64 "when", the time the display saw it.
class WindowMessageBuilder {
public:
	// A display whose pixels are smaller than the platform's units gives their ratio here;
	// window positions and sizes are divided by it, and nowhere else.
							WindowMessageBuilder(int32 scale = 1);

			int32			Scale() const { return fScale; }
			void			SetScale(int32 scale);

	// B_WINDOW_ACTIVATED: the surface got or lost the keyboard focus.
			BMessage		Activated(bool active) const;

	// B_WINDOW_MOVED: the window manager (not the program) put the content's left-top at
	// this screen point, in display pixels.
			BMessage		Moved(int32 pixelLeft, int32 pixelTop) const;

	// B_WINDOW_RESIZED: the window manager gave the content this size, in display pixels.
			BMessage		Resized(int32 pixelWidth, int32 pixelHeight) const;

	// B_SCREEN_CHANGED: the screen the surface is on is now this frame, in units.
			BMessage		ScreenChanged(BRect frame) const;

	// B_QUIT_REQUESTED: the user asked to close the surface (its close box).
			BMessage		QuitRequested() const;

private:
	static	BMessage		_Begin(uint32 what);
			float			_Units(int32 pixels) const;

			std::atomic<int32> fScale;
};

}	// namespace BPrivate

#endif	// _PRIVATE_WINDOW_MESSAGES_H

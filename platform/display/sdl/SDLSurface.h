#ifndef _SDL_SURFACE_H
#define _SDL_SURFACE_H

#include <DisplayBackend.h>
#include <PresentedImage.h>

#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace BPrivate {

// One window of ours. The fields below "main thread" are touched by the main thread only.
struct SDLSurface {
	surface_id			id = 0;
	surface_kind		kind = SURFACE_TITLED;
	bool				resizable = false;
	bool				closable = true;	// the window manager's close is honoured

	// Guarded by the backend's lock: null once the surface is destroyed, so no event is
	// posted to a looper that may be gone.
	BLooper*			owner = nullptr;

	// The latest pixels a window thread handed over, waiting for the main thread to upload.
	// Window threads write under frontLock and never wait for the screen.
	std::mutex			frontLock;
	PresentedImage		front;

	// A large change is lent instead: the main thread copies it straight from the window's
	// backing store into the window's surface while the window thread waits in Present (so
	// draws nothing there), then the window thread brings the front image up to date. An
	// update drawn in bands lends each band as it is done, and the main thread copies it
	// while the next is drawn; the window is shown the whole once the last part came in
	// Present. Guarded by frontLock; the main thread allows loans only while the window's
	// surface holds our last frame.
	bool				takesLoans = false;
	const uint8*		lentBits = nullptr;
	int32				lentBytesPerRow = 0;
	std::vector<IntRect> lentBands;		// what each lent part covers, from the top
	std::vector<BRect>	lentRects;		// the rectangles handed over with them
	size_t				lentCopied = 0;	// bands already in the window's surface
	bool				lentComplete = false;	// the last part came: show them
	bool				lentShown = false;	// copied to the window, not given back unused
	std::condition_variable loanReturned;

	// main thread
	SDL_Window*			window = nullptr;
	SDL_Renderer*		renderer = nullptr;
	SDL_Texture*		texture = nullptr;
	int32				textureWidth = 0;
	int32				textureHeight = 0;
	int32				outputWidth = 0;	// the renderer's size at the last present
	// Without a renderer: the window's own surface as last filled, and whether it may no
	// longer hold our last frame (SDL makes a new one after a size change).
	SDL_Surface*		windowSurface = nullptr;
	bool				windowSurfaceStale = true;
	int32				filledWidth = 0;	// the size of the frame copied into it
	int32				filledHeight = 0;
	// Copied into the window's surface, not yet shown: held back while an update's bands
	// come in.
	std::vector<SDL_Rect> unshownRects;
	int32				outputHeight = 0;
	uint32				windowID = 0;
	unsigned long		x11Window = 0;	// 0 when not an X11 window
	bool				gone = false;	// destroyed by another client
	int32				x = 0;		// where we want the content area, in screen coordinates
	int32				y = 0;
	int32				screenX = 0;	// where the server last said the content area is
	int32				screenY = 0;
	int32				width = 1;	// pixels
	int32				height = 1;
	int32				knownX = 0;	// the position the owner believes
	int32				knownY = 0;
	bool				shown = false;
	bool				placing = false;	// shown, the window manager not yet heard from
	uint32				placingUntil = 0;	// SDL ticks; later moves are the user's
	bool				active = false;
	uint32				activation = 0;	// when it last became active, to hand the focus back
	bool				needsPresent = false;
};

}	// namespace BPrivate

#endif	// _SDL_SURFACE_H

// The pointer's presses, releases and moves become mouse messages. Each position is the one
// its event carried: on X11 the X event's own, relative to the window it came to (which keeps
// the pointer while a button is held, also outside it), with that window's place as the server
// last told it; a burst of clicks handled late still acts where each click was.

#include "SDLBackend.h"
#include "SDLInput.h"
#include "X11Events.h"

#include <InterfaceDefs.h>
#include <Message.h>
#include <Modifiers.h>

#include <cstdlib>

namespace {

// Presses this close in time and place count as one more click of a run (SDL's defaults).
const uint32 kDoubleClickTime = 500;	// ms
const int32 kDoubleClickDistance = 32;	// pixels

}	// namespace


void
BPrivate::SDLBackend::HandleX11Pointer(const SurfaceRef& surface, const X11Event& event)
{
	CurrentModifiers();
	int32 screenX = surface->screenX + event.x;
	int32 screenY = surface->screenY + event.y;
	// The state is the one from before the event: a button we think held that is not was
	// released where we never heard of it.
	ForgetUnheardReleases(TranslateX11ButtonState(event.state), screenX, screenY);

	switch (event.kind) {
		case X11_PRESS:
		{
			uint32 button = TranslateButton(static_cast<uint8>(event.button));
			// The wheel's buttons come as SDL's wheel events.
			if (button != 0) {
				PointerDown(surface, button, screenX, screenY,
					CountClicks(surface, button, event.time, screenX, screenY));
			}
			break;
		}
		case X11_RELEASE:
			PointerUp(TranslateButton(static_cast<uint8>(event.button)), screenX, screenY);
			break;
		case X11_MOTION:
			// The server sends these to the window that holds the pointer while a button is
			// held; others come as SDL's own motion events.
			if (fButtons != 0)
				PointerMoved(surface, screenX, screenY);
			break;
		case X11_LEAVE:
			// Tell the window where the pointer went, so its views learn they were left; not
			// when it went onto one of our popups over the window.
			if (fButtons == 0 && (event.x < 0 || event.y < 0 || event.x >= surface->width
					|| event.y >= surface->height))
				SendMouse(surface, B_MOUSE_MOVED, screenX, screenY, 0);
			break;
		default:
			break;
	}
}


void
BPrivate::SDLBackend::HandleMouseButton(const SDL_MouseButtonEvent& event, bool down)
{
	uint32 button = TranslateButton(event.button);
	if (button == 0)
		return;
	CurrentModifiers();
	SurfaceRef surface = SurfaceForWindow(event.windowID);
	int32 screenX = fLastX;
	int32 screenY = fLastY;
	if (surface) {
		screenX = surface->screenX + event.x;
		screenY = surface->screenY + event.y;
	}
	if (down) {
		if (surface)
			PointerDown(surface, button, screenX, screenY, event.clicks);
	} else
		PointerUp(button, screenX, screenY);
}


void
BPrivate::SDLBackend::HandleMouseMotion(const SDL_MouseMotionEvent& event)
{
	CurrentModifiers();
	SurfaceRef surface = SurfaceForWindow(event.windowID);
	if (surface)
		PointerMoved(surface, surface->screenX + event.x, surface->screenY + event.y);
}


void
BPrivate::SDLBackend::PointerLeftSDL(const SurfaceRef& surface)
{
	// SDL says nothing of where the pointer went: ask it.
	if (fButtons != 0 || surface->window == nullptr)
		return;
	int x, y;
	SDL_GetGlobalMouseState(&x, &y);
	if (x < surface->screenX || y < surface->screenY || x >= surface->screenX + surface->width
		|| y >= surface->screenY + surface->height) {
		CurrentModifiers();
		SendMouse(surface, B_MOUSE_MOVED, x, y, 0);
	}
}


void
BPrivate::SDLBackend::PointerDown(const SurfaceRef& surface, uint32 button, int32 screenX,
	int32 screenY, int32 clicks)
{
	// While a button is held every press belongs to the window that got the first.
	SurfaceRef target = fButtons != 0 && fPressed ? fPressed : surface;
	if (target->window == nullptr)
		return;
	if (fButtons == 0)
		fPressed = target;
	fButtons |= button;
	// Without a window manager nothing else moves the focus on a click.
	if (target->kind != SURFACE_POPUP && !target->active && fShownPopups.empty())
		SDL_SetWindowInputFocus(target->window);
	fLastX = screenX;
	fLastY = screenY;
	SendMouse(target, B_MOUSE_DOWN, screenX, screenY, clicks);
}


void
BPrivate::SDLBackend::PointerUp(uint32 button, int32 screenX, int32 screenY)
{
	// A release only means "released": it goes to whoever got the press.
	if ((fButtons & button) == 0)
		return;
	fButtons &= ~button;
	SurfaceRef target = fPressed;
	if (fButtons == 0)
		fPressed.reset();
	if (!target || target->window == nullptr)
		return;
	fLastX = screenX;
	fLastY = screenY;
	SendMouse(target, B_MOUSE_UP, screenX, screenY, 0);
}


void
BPrivate::SDLBackend::PointerMoved(const SurfaceRef& surface, int32 screenX, int32 screenY)
{
	SurfaceRef target = surface;
	if (fButtons != 0) {
		target = fPressed;
		if (!target || (screenX == fLastX && screenY == fLastY))
			return;
	}
	if (target->window == nullptr)
		return;
	fLastX = screenX;
	fLastY = screenY;
	SendMouse(target, B_MOUSE_MOVED, screenX, screenY, 0);
}


void
BPrivate::SDLBackend::ForgetUnheardReleases(uint32 held, int32 screenX, int32 screenY)
{
	// The release went elsewhere (its window went away under the pointer, which ended the
	// grab): let go, so the press's window is not left waiting and the next press starts
	// afresh.
	if ((fButtons & ~held) == 0)
		return;
	SurfaceRef target = fPressed;
	fButtons &= held;
	if (fButtons == 0)
		fPressed.reset();
	if (target && target->window != nullptr)
		SendMouse(target, B_MOUSE_UP, screenX, screenY, 0);
}


int32
BPrivate::SDLBackend::CountClicks(const SurfaceRef& surface, uint32 button, uint32 time,
	int32 screenX, int32 screenY)
{
	LastPress& last = fLastPress;
	bool again = last.surface == surface->id && last.button == button
		&& time - last.time <= kDoubleClickTime
		&& std::abs(screenX - last.x) <= kDoubleClickDistance
		&& std::abs(screenY - last.y) <= kDoubleClickDistance;
	last.clicks = again ? last.clicks + 1 : 1;
	last.surface = surface->id;
	last.button = button;
	last.time = time;
	last.x = screenX;
	last.y = screenY;
	return last.clicks;
}


void
BPrivate::SDLBackend::SendMouse(const SurfaceRef& surface, uint32 what, int32 screenX,
	int32 screenY, int32 clicks)
{
	BMessage message = fInput.Mouse(what, surface->id, BPoint(screenX, screenY),
		BPoint(surface->screenX, surface->screenY), fButtons, modifiers(), clicks);
	Post(surface, message);
}


BPrivate::SDLBackend::SurfaceRef
BPrivate::SDLBackend::SurfaceForX11Window(unsigned long window)
{
	if (window == 0)
		return SurfaceRef();
	for (auto& entry : fByWindowID) {
		if (entry.second->x11Window == window)
			return entry.second;
	}
	return SurfaceRef();
}

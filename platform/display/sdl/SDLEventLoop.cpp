// The main thread's loop: SDL events become messages to the windows, application messages
// are dispatched when the application is woken, and the latest frames are presented.

#include "SDLBackend.h"
#include "SDLInput.h"
#include "X11Events.h"

#include <AppDefs.h>
#include <Debug.h>
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Looper.h>
#include <Message.h>
#include <Modifiers.h>
#include <OS.h>
#include <Utf8.h>

#include <cstring>

namespace {

// Enough to drain a burst without starving the rest of the loop.
const size_t kMaxEventsPerWakeUp = 512;

}	// namespace


void
BPrivate::SDLBackend::Wake()
{
	PushWakeEvent(fWakePending);
}


void
BPrivate::SDLBackend::Run(BApplication* application)
{
	if (!IsMainThread())
		debugger("BApplication::Run() must run on the program's main thread with this display");
	{
		std::lock_guard<std::mutex> locker(fLock);
		fRunning = true;
	}

	fWakePending.store(false);
	bool running = DispatchApplicationMessages(application);
	std::vector<SDL_Event> events;
	while (running) {
		events.clear();
		SDL_Event event;
		if (SDL_WaitEvent(&event) != 0) {
			events.push_back(event);
			while (events.size() < kMaxEventsPerWakeUp && SDL_PollEvent(&event) != 0)
				events.push_back(event);
		}
		HandleEvents(events);
		RunRequests();
		if (fWakePending.exchange(false))
			running = DispatchApplicationMessages(application);
		PresentDirtySurfaces();
		if (running)
			TopUpPopupPool();
	}
	TearDown();
}


void
BPrivate::SDLBackend::HandleEvents(std::vector<SDL_Event>& events)
{
	CheckMainThread();
	for (size_t i = 0; i < events.size(); i++) {
		SDL_Event& event = events[i];
		X11Event x11;
		if (X11ReadEvent(event, &x11)) {
			// A motion that the next event overtakes tells nothing new.
			X11Event next;
			if (x11.kind == X11_MOTION && i + 1 < events.size()
				&& X11ReadEvent(events[i + 1], &next) && next.kind == X11_MOTION
				&& next.window == x11.window && next.state == x11.state)
				continue;
			HandleX11Event(x11);
			continue;
		}
		switch (event.type) {
			case SDL_WINDOWEVENT:
				HandleWindowEvent(event.window, events, i);
				break;
			// The X events carry where each press and release was, and the motions while a
			// button holds the pointer (SDL keeps those inside the window). The others come
			// from the X input extension, whose events SDL reads and passes on as they were.
			case SDL_MOUSEBUTTONDOWN:
			case SDL_MOUSEBUTTONUP:
				if (fX11EventType == 0)
					HandleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
				break;
			case SDL_MOUSEMOTION:
				if (fX11EventType == 0 || fButtons == 0)
					HandleMouseMotion(event.motion);
				break;
			case SDL_MOUSEWHEEL:
				HandleMouseWheel(event.wheel);
				break;
			case SDL_KEYDOWN:
			{
				// A printable key is followed by its text; deliver the two as one key.
				const char* text = nullptr;
				for (size_t j = i + 1; j < events.size(); j++) {
					if (events[j].type == fEventType)
						continue;
					if (events[j].type == SDL_TEXTINPUT) {
						text = events[j].text.text;
						events[j].type = fEventType;	// taken
					}
					break;
				}
				HandleKey(event.key, text);
				break;
			}
			case SDL_KEYUP:
				HandleKey(event.key, nullptr);
				break;
			case SDL_TEXTINPUT:
				HandleText(event.text);
				break;
			case SDL_DISPLAYEVENT:
			{
				RefreshScreenFrame();
				BMessage message = fWindowMessages.ScreenChanged(ScreenFrame());
				PostToAll(message);
				break;
			}
			default:
				break;
		}
	}
}


void
BPrivate::SDLBackend::HandleWindowEvent(const SDL_WindowEvent& event,
	const std::vector<SDL_Event>& events, size_t index)
{
	SurfaceRef surface = SurfaceForWindow(event.windowID);
	if (!surface)
		return;

	switch (event.event) {
		case SDL_WINDOWEVENT_SIZE_CHANGED:
			surface->windowSurfaceStale = true;
			surface->needsPresent = true;
			break;
		case SDL_WINDOWEVENT_SHOWN:
		case SDL_WINDOWEVENT_EXPOSED:
			surface->needsPresent = true;
			break;
		case SDL_WINDOWEVENT_MOVED:
			// On X11 the window manager's own reports say it (see HandleX11Event).
			if (fX11EventType == 0)
				ContentMovedTo(surface, event.data1, event.data2);
			break;
		case SDL_WINDOWEVENT_RESIZED:
			WindowResized(surface, event.data1, event.data2);
			break;
		case SDL_WINDOWEVENT_FOCUS_GAINED:
			FocusGained(surface);
			break;
		case SDL_WINDOWEVENT_FOCUS_LOST:
			FocusLost(surface, events, index);
			break;
		case SDL_WINDOWEVENT_CLOSE:
			CloseRequested(surface);
			break;
		case SDL_WINDOWEVENT_DISPLAY_CHANGED:
		{
			RefreshScreenFrame();
			BMessage message = fWindowMessages.ScreenChanged(ScreenFrame());
			Post(surface, message);
			break;
		}
		case SDL_WINDOWEVENT_LEAVE:
			if (fX11EventType == 0)
				PointerLeftSDL(surface);
			break;
		default:
			break;
	}
}


void
BPrivate::SDLBackend::HandleX11Event(const X11Event& event)
{
	SurfaceRef surface = SurfaceForX11Window(event.window);
	if (!surface || surface->window == nullptr)
		return;
	switch (event.kind) {
		case X11_CONFIGURE:
		{
			// The window manager's own report is in root coordinates; the server's is
			// relative to the parent, which may be a frame: ask where that puts us.
			int32 x = event.x + event.borderWidth;
			int32 y = event.y + event.borderWidth;
			if (event.synthetic || X11ContentPosition(surface->window, &x, &y))
				ContentMovedTo(surface, x, y);
			break;
		}
		case X11_DESTROYED:
			WindowDestroyed(surface);
			break;
		default:
			HandleX11Pointer(surface, event);
			break;
	}
}


void
BPrivate::SDLBackend::WindowDestroyed(const SurfaceRef& surface)
{
	// Another client destroyed it: nothing more is asked of it, and it is closed as if its
	// close box was used (a window that cannot be closed has nothing left to show anyway).
	surface->gone = true;
	surface->shown = false;
	RefuseLoans(*surface);
	if (fPressed == surface) {
		fPressed.reset();
		fButtons = 0;
	}
	if (surface->kind == SURFACE_POPUP)
		return;
	if (surface->active)
		SetActive(surface, false);
	BMessage message = fWindowMessages.QuitRequested();
	Post(surface, message);
}


void
BPrivate::SDLBackend::ContentMovedTo(const SurfaceRef& surface, int32 x, int32 y)
{
	surface->screenX = x;
	surface->screenY = y;
	if (surface->kind == SURFACE_POPUP)
		return;
	if (surface->placing && SDL_TICKS_PASSED(SDL_GetTicks(), surface->placingUntil))
		surface->placing = false;
	if (surface->placing) {
		// The window manager framed the window where the content should be: move the
		// content there, once; what it reports next is its own or the user's doing.
		surface->placing = false;
		if (x != surface->x || y != surface->y) {
			RequestPosition(surface, surface->x, surface->y);
			return;
		}
	}
	ReportPosition(surface);
}


void
BPrivate::SDLBackend::RequestPosition(const SurfaceRef& surface, int32 x, int32 y)
{
	// SDL waits up to 100 ms for the move to show.
	SDL_SetWindowPosition(surface->window, x, y);
	// It may have been refused, or carried out elsewhere: only the server knows.
	int32 realX, realY;
	if (fX11EventType != 0 && X11ContentPosition(surface->window, &realX, &realY)) {
		surface->screenX = realX;
		surface->screenY = realY;
	} else if (fX11EventType == 0)
		SDL_GetWindowPosition(surface->window, &surface->screenX, &surface->screenY);
	ReportPosition(surface);
}


void
BPrivate::SDLBackend::ReportPosition(const SurfaceRef& surface)
{
	// Its owner hears of it once shown; until then the placing after Show decides.
	if (!surface->shown || surface->kind == SURFACE_POPUP)
		return;
	if (surface->screenX == surface->knownX && surface->screenY == surface->knownY)
		return;
	surface->x = surface->knownX = surface->screenX;
	surface->y = surface->knownY = surface->screenY;
	BMessage message = fWindowMessages.Moved(surface->screenX, surface->screenY);
	Post(surface, message);
}


void
BPrivate::SDLBackend::WindowResized(const SurfaceRef& surface, int32 width, int32 height)
{
	surface->windowSurfaceStale = true;
	surface->needsPresent = true;
	if (surface->kind == SURFACE_POPUP || (width == surface->width && height == surface->height))
		return;
	surface->width = width;
	surface->height = height;
	BMessage message = fWindowMessages.Resized(width, height);
	Post(surface, message);
}


void
BPrivate::SDLBackend::FocusGained(const SurfaceRef& surface)
{
	if (surface->kind == SURFACE_POPUP)
		return;
	for (auto& entry : fByWindowID) {
		const SurfaceRef& other = entry.second;
		if (other != surface && other->kind != SURFACE_POPUP && other->active)
			SetActive(other, false);
	}
	SetActive(surface, true);
}


void
BPrivate::SDLBackend::FocusLost(const SurfaceRef& surface, const std::vector<SDL_Event>& events,
	size_t index)
{
	if (surface->kind == SURFACE_POPUP)
		return;
	// Without a window manager a popup being shown takes the keyboard focus; for the user
	// the window stays the active one.
	SurfaceRef focus = SurfaceForWindow(
		SDL_GetKeyboardFocus() != nullptr ? SDL_GetWindowID(SDL_GetKeyboardFocus()) : 0);
	if (focus && focus->kind == SURFACE_POPUP && focus->shown)
		return;
	for (size_t j = index + 1; j < events.size(); j++) {
		const SDL_Event& later = events[j];
		if (later.type == SDL_WINDOWEVENT
			&& later.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
			SurfaceRef gaining = SurfaceForWindow(later.window.windowID);
			if (gaining && gaining->kind == SURFACE_POPUP)
				return;
			break;
		}
	}
	SetActive(surface, false);
}


void
BPrivate::SDLBackend::CloseRequested(const SurfaceRef& surface)
{
	// A window manager that offers close regardless (openbox does) is not obeyed.
	if (surface->kind == SURFACE_POPUP || !surface->closable)
		return;
	BMessage message = fWindowMessages.QuitRequested();
	Post(surface, message);
}


void
BPrivate::SDLBackend::HandleMouseWheel(const SDL_MouseWheelEvent& event)
{
	SurfaceRef surface = fButtons != 0 && fPressed ? fPressed : SurfaceForWindow(event.windowID);
	if (!surface)
		return;
	float flip = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
	// Ours grow downwards and to the right, like the coordinates.
	BMessage message = fInput.Wheel(surface->id, event.preciseX * flip,
		-event.preciseY * flip, CurrentModifiers());
	Post(surface, message);
}


void
BPrivate::SDLBackend::HandleKey(const SDL_KeyboardEvent& event, const char* text)
{
	uint32 modifierState = CurrentModifiers();
	SurfaceRef target = KeyTarget(event.windowID);
	if (!target)
		return;

	SDL_Keycode key = event.keysym.sym;
	bool down = event.type == SDL_KEYDOWN;
	BString bytes;
	BString rest;	// what an input method delivered beyond one character
	int32 rawChar;
	if (SpecialKeyBytes(key, &bytes))
		rawChar = static_cast<uint8>(bytes.String()[0]);
	else {
		rawChar = PrintableKeyChar(key);
		// Shortcuts keep the key's own character, whatever text came with them.
		bool shortcut = (modifierState & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0;
		if (down && text != nullptr && text[0] != '\0' && !shortcut) {
			SplitKeyText(text, &bytes, &rawChar, &rest);
		}
		if (bytes.IsEmpty())
			bytes = KeyBytesWithoutText(key, modifierState);
	}
	// Modifier keys alone and keys without a meaning for us produce no key message.
	if (bytes.IsEmpty())
		return;

	BMessage message = fInput.Key(down ? B_KEY_DOWN : B_KEY_UP, target->id, bytes.String(),
		rawChar, event.keysym.scancode, modifierState, down && event.repeat != 0);
	Post(target, message);

	if (!rest.IsEmpty()) {
		SDL_TextInputEvent more;
		SDL_zero(more);
		more.type = SDL_TEXTINPUT;
		more.windowID = event.windowID;
		strncpy(more.text, rest.String(), sizeof(more.text) - 1);
		HandleText(more);
	}
}


void
BPrivate::SDLBackend::HandleText(const SDL_TextInputEvent& event)
{
	uint32 modifierState = CurrentModifiers();
	SurfaceRef target = KeyTarget(event.windowID);
	if (!target)
		return;
	Utf8::ForEachChar(event.text, [&](const BString& character, uint32 codePoint) {
		BMessage message = fInput.Key(B_KEY_DOWN, target->id, character.String(),
			static_cast<int32>(codePoint), 0, modifierState);
		Post(target, message);
	});
}


void
BPrivate::SDLBackend::SetActive(const SurfaceRef& surface, bool active)
{
	if (surface->active == active)
		return;
	surface->active = active;
	if (active)
		surface->activation = ++fActivations;
	BMessage message = fWindowMessages.Activated(active);
	Post(surface, message);
}


BPrivate::SDLBackend::SurfaceRef
BPrivate::SDLBackend::SurfaceForWindow(uint32 windowID)
{
	if (windowID == 0)
		return SurfaceRef();
	auto found = fByWindowID.find(windowID);
	return found != fByWindowID.end() ? found->second : SurfaceRef();
}


BPrivate::SDLBackend::SurfaceRef
BPrivate::SDLBackend::KeyTarget(uint32 windowID)
{
	// Popups never take the focus; an open one still gets the keys.
	if (!fShownPopups.empty())
		return fShownPopups.back();
	SurfaceRef surface = SurfaceForWindow(windowID);
	if (surface && surface->kind != SURFACE_POPUP)
		return surface;
	for (auto& entry : fByWindowID) {
		if (entry.second->kind != SURFACE_POPUP && entry.second->active)
			return entry.second;
	}
	return SurfaceRef();
}


void
BPrivate::SDLBackend::Post(const SurfaceRef& surface, BMessage& message)
{
	std::lock_guard<std::mutex> locker(fLock);
	if (surface->owner != nullptr)
		surface->owner->PostMessage(&message);
}


void
BPrivate::SDLBackend::PostToAll(BMessage& message)
{
	std::lock_guard<std::mutex> locker(fLock);
	for (auto& entry : fSurfaces) {
		if (entry.second->owner != nullptr && entry.second->kind != SURFACE_POPUP)
			entry.second->owner->PostMessage(&message);
	}
}


uint32
BPrivate::SDLBackend::CurrentModifiers()
{
	// Only right while one of our windows has the keyboard focus, so read it as each
	// event is translated.
	uint32 state = TranslateModifiers(static_cast<uint16>(SDL_GetModState()));
	SetModifiers(state);
	return state;
}

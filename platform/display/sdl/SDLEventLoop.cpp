// The main thread's loop: SDL events become messages to the windows, application messages
// are dispatched when the application is woken, and the latest frames are presented.

#include "SDLBackend.h"
#include "SDLInput.h"
#include "SDLPointer.h"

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

// While a button is held the pointer is followed at this pace, also outside our windows.
const uint32 kHeldPointerInterval = 10;	// ms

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
		int got = fButtons != 0 ? SDL_WaitEventTimeout(&event, kHeldPointerInterval)
			: SDL_WaitEvent(&event);
		if (got != 0) {
			events.push_back(event);
			while (events.size() < kMaxEventsPerWakeUp && SDL_PollEvent(&event) != 0)
				events.push_back(event);
		}
		HandleEvents(events);
		RunRequests();
		if (fWakePending.exchange(false))
			running = DispatchApplicationMessages(application);
		if (fButtons != 0)
			FollowHeldPointer();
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
		switch (event.type) {
			case SDL_WINDOWEVENT:
				HandleWindowEvent(event.window, events, i);
				break;
			case SDL_MOUSEBUTTONDOWN:
			case SDL_MOUSEBUTTONUP:
				HandleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
				break;
			case SDL_MOUSEMOTION:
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
	bool popup = surface->kind == SURFACE_POPUP;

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
			if (popup)
				break;
			if (surface->placing && SDL_TICKS_PASSED(SDL_GetTicks(), surface->placingUntil))
				surface->placing = false;
			if (surface->placing) {
				// The window manager framed the window where the content should be: move
				// the content there, once; what it reports next is the user's doing.
				surface->placing = false;
				if (event.data1 != surface->x || event.data2 != surface->y)
					SDL_SetWindowPosition(surface->window, surface->x, surface->y);
				break;
			}
			if (event.data1 == surface->knownX && event.data2 == surface->knownY)
				break;
			surface->x = surface->knownX = event.data1;
			surface->y = surface->knownY = event.data2;
			if (surface->shown) {
				BMessage message = fWindowMessages.Moved(event.data1, event.data2);
				Post(surface, message);
			}
			break;

		case SDL_WINDOWEVENT_RESIZED:
			surface->windowSurfaceStale = true;
			surface->needsPresent = true;
			if (popup || (event.data1 == surface->width && event.data2 == surface->height))
				break;
			surface->width = event.data1;
			surface->height = event.data2;
			{
				BMessage message = fWindowMessages.Resized(event.data1, event.data2);
				Post(surface, message);
			}
			break;

		case SDL_WINDOWEVENT_FOCUS_GAINED:
			if (popup)
				break;
			for (auto& entry : fByWindowID) {
				const SurfaceRef& other = entry.second;
				if (other != surface && other->kind != SURFACE_POPUP && other->active)
					SetActive(other, false);
			}
			SetActive(surface, true);
			break;

		case SDL_WINDOWEVENT_FOCUS_LOST:
		{
			if (popup)
				break;
			// Without a window manager a popup being shown takes the keyboard focus; for the
			// user the window stays the active one.
			SurfaceRef focus = SurfaceForWindow(
				SDL_GetKeyboardFocus() != nullptr ? SDL_GetWindowID(SDL_GetKeyboardFocus()) : 0);
			if (focus && focus->kind == SURFACE_POPUP && focus->shown)
				break;
			bool toPopup = false;
			for (size_t j = index + 1; j < events.size(); j++) {
				const SDL_Event& later = events[j];
				if (later.type == SDL_WINDOWEVENT
					&& later.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
					SurfaceRef gaining = SurfaceForWindow(later.window.windowID);
					toPopup = gaining && gaining->kind == SURFACE_POPUP;
					break;
				}
			}
			if (!toPopup)
				SetActive(surface, false);
			break;
		}

		case SDL_WINDOWEVENT_CLOSE:
			// A window manager that offers close regardless (openbox does) is not obeyed.
			if (!popup && surface->closable) {
				BMessage message = fWindowMessages.QuitRequested();
				Post(surface, message);
			}
			break;

		case SDL_WINDOWEVENT_DISPLAY_CHANGED:
		{
			RefreshScreenFrame();
			BMessage message = fWindowMessages.ScreenChanged(ScreenFrame());
			Post(surface, message);
			break;
		}

		case SDL_WINDOWEVENT_LEAVE:
		{
			// Tell the window where the pointer went, so its views learn they were left.
			if (fButtons != 0 || surface->window == nullptr)
				break;
			int x, y, windowX, windowY;
			QueryGlobalPointer(surface->window, &x, &y);
			SDL_GetWindowPosition(surface->window, &windowX, &windowY);
			int width, height;
			SDL_GetWindowSize(surface->window, &width, &height);
			if (x < windowX || y < windowY || x >= windowX + width || y >= windowY + height) {
				CurrentModifiers();
				SendMouse(surface, B_MOUSE_MOVED, x, y, 0);
			}
			break;
		}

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

	if (down) {
		SurfaceRef surface = fButtons != 0 && fPressed ? fPressed
			: SurfaceForWindow(event.windowID);
		if (!surface || surface->window == nullptr)
			return;
		if (fButtons == 0)
			fPressed = surface;
		fButtons |= button;
		// Without a window manager nothing else moves the focus on a click.
		if (surface->kind != SURFACE_POPUP && !surface->active && fShownPopups.empty())
			SDL_SetWindowInputFocus(surface->window);
		int x, y;
		if (surface->windowID == event.windowID) {
			SDL_GetWindowPosition(surface->window, &x, &y);
			x += event.x;
			y += event.y;
		} else
			QueryGlobalPointer(surface->window, &x, &y);
		fLastX = x;
		fLastY = y;
		SendMouse(surface, B_MOUSE_DOWN, x, y, event.clicks);
		return;
	}

	// A release with no window only means "released": it goes to whoever got the press.
	if ((fButtons & button) == 0)
		return;
	fButtons &= ~button;
	SurfaceRef surface = fPressed;
	if (fButtons == 0)
		fPressed.reset();
	if (!surface || surface->window == nullptr)
		return;
	int x, y;
	QueryGlobalPointer(surface->window, &x, &y);
	fLastX = x;
	fLastY = y;
	SendMouse(surface, B_MOUSE_UP, x, y, 0);
}


void
BPrivate::SDLBackend::HandleMouseMotion(const SDL_MouseMotionEvent& event)
{
	CurrentModifiers();
	if (fButtons != 0) {
		FollowHeldPointer();
		return;
	}
	SurfaceRef surface = SurfaceForWindow(event.windowID);
	if (!surface || surface->window == nullptr)
		return;
	int x, y;
	SDL_GetWindowPosition(surface->window, &x, &y);
	SendMouse(surface, B_MOUSE_MOVED, x + event.x, y + event.y, 0);
}


void
BPrivate::SDLBackend::FollowHeldPointer()
{
	int x, y;
	uint32 held = QueryGlobalPointer(fPressed ? fPressed->window : fKeepAlive, &x, &y);

	if ((held & fButtons) != fButtons) {
		// A release we never heard of (its window went away under the pointer): unless it is
		// still on its way, let go so the next press starts afresh.
		SDL_PumpEvents();
		if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONUP)
				== 0) {
			SurfaceRef surface = fPressed;
			fButtons &= held;
			if (fButtons == 0)
				fPressed.reset();
			if (surface && surface->window != nullptr) {
				CurrentModifiers();
				SendMouse(surface, B_MOUSE_UP, x, y, 0);
			}
			return;
		}
	}

	if (!fPressed || fPressed->window == nullptr || (x == fLastX && y == fLastY))
		return;
	fLastX = x;
	fLastY = y;
	SendMouse(fPressed, B_MOUSE_MOVED, x, y, 0);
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
BPrivate::SDLBackend::SendMouse(const SurfaceRef& surface, uint32 what, int32 screenX,
	int32 screenY, int32 clicks)
{
	int windowX, windowY;
	SDL_GetWindowPosition(surface->window, &windowX, &windowY);
	BMessage message = fInput.Mouse(what, surface->id, BPoint(screenX, screenY),
		BPoint(windowX, windowY), fButtons, modifiers(), clicks);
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
			bool first = true;
			Utf8::ForEachChar(text, [&](const BString& character, uint32 codePoint) {
				if (first) {
					bytes = character;
					// Keypad digits and the like have no character of their own.
					if (rawChar == 0)
						rawChar = static_cast<int32>(codePoint);
				} else
					rest << character;
				first = false;
			});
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

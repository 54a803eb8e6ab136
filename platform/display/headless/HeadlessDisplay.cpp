#include <HeadlessDisplay.h>

#include <AppDefs.h>
#include <Bitmap.h>
#include <Looper.h>
#include <Message.h>
#include <Modifiers.h>
#include <Window.h>

#include <algorithm>
#include <cstring>

namespace BPrivate {

struct HeadlessDisplay::Surface {
	surface_id			id;
	BLooper*			owner;
	SurfaceSpec			spec;
	BRect				frame;
	bool				visible = false;
	int32				presents = 0;
	int32				width = 0;
	int32				height = 0;
	std::vector<uint8>	pixels;		// B_RGBA32, width * 4 bytes a row
};


static int32
PixelsAcross(float extent)
{
	// An inclusive frame of Width() w covers w + 1 pixels.
	int32 pixels = static_cast<int32>(extent + 1.5f);
	return std::max<int32>(pixels, 0);
}


HeadlessDisplay::HeadlessDisplay(int32 width, int32 height)
	:
	fNextId(1),
	fWidth(width),
	fHeight(height),
	fHeldModifiers(0),
	fButtons(0),
	fPointerSurface(-1),
	fHoverSurface(-1),
	fFocusSurface(-1),
	fPointer(-1, -1)
{
}


HeadlessDisplay::~HeadlessDisplay()
{
	for (Surface* surface : fSurfaces)
		delete surface;
}


const char*
HeadlessDisplay::Name() const
{
	return "headless";
}


surface_id
HeadlessDisplay::CreateSurface(const SurfaceSpec& spec, BLooper* owner)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	Surface* surface = new Surface;
	surface->id = fNextId++;
	surface->owner = owner;
	surface->spec = spec;
	surface->frame = spec.frame;
	surface->width = PixelsAcross(spec.frame.Width());
	surface->height = PixelsAcross(spec.frame.Height());
	surface->pixels.assign(static_cast<size_t>(surface->width) * surface->height * 4, 0);
	fSurfaces.push_back(surface);
	return surface->id;
}


void
HeadlessDisplay::DestroySurface(surface_id id)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	Surface* surface = _Find(id);
	if (surface == nullptr)
		return;
	// Nothing more is posted to the owner: it is going away.
	if (fFocusSurface == id)
		fFocusSurface = -1;
	if (fPointerSurface == id)
		fPointerSurface = -1;
	if (fHoverSurface == id)
		fHoverSurface = -1;
	fSurfaces.erase(std::find(fSurfaces.begin(), fSurfaces.end(), surface));
	delete surface;
}


void
HeadlessDisplay::SetSurfaceTitle(surface_id id, const char* title)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	if (Surface* surface = _Find(id))
		surface->spec.title = title != nullptr ? title : "";
}


void
HeadlessDisplay::MoveSurface(surface_id id, BPoint leftTop)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	if (Surface* surface = _Find(id))
		surface->frame.OffsetTo(leftTop);
}


void
HeadlessDisplay::ResizeSurface(surface_id id, int32 width, int32 height)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	Surface* surface = _Find(id);
	if (surface == nullptr)
		return;
	surface->frame.right = surface->frame.left + width - 1;
	surface->frame.bottom = surface->frame.top + height - 1;
	// The new size counts for input at once, before the window presents at that size.
	if (width > 0 && height > 0 && (surface->width != width || surface->height != height)) {
		std::vector<uint8> pixels(static_cast<size_t>(width) * height * 4, 0);
		int32 rows = std::min(height, surface->height);
		int32 columns = std::min(width, surface->width);
		for (int32 y = 0; y < rows; y++) {
			memcpy(pixels.data() + static_cast<size_t>(y) * width * 4,
				surface->pixels.data() + static_cast<size_t>(y) * surface->width * 4,
				static_cast<size_t>(columns) * 4);
		}
		surface->pixels.swap(pixels);
		surface->width = width;
		surface->height = height;
	}
}


void
HeadlessDisplay::ShowSurface(surface_id id)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	Surface* surface = _Find(id);
	if (surface == nullptr)
		return;
	surface->visible = true;
	_Raise(surface);
}


void
HeadlessDisplay::HideSurface(surface_id id)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	Surface* surface = _Find(id);
	if (surface == nullptr || !surface->visible)
		return;
	surface->visible = false;
	if (fPointerSurface == id)
		fPointerSurface = -1;
	if (fHoverSurface == id)
		fHoverSurface = -1;
	if (fFocusSurface != id)
		return;

	// Like a window manager, hand the focus to the topmost remaining window.
	Surface* next = nullptr;
	for (auto it = fSurfaces.rbegin(); it != fSurfaces.rend(); ++it) {
		if ((*it)->visible && (*it)->spec.kind != SURFACE_POPUP) {
			next = *it;
			break;
		}
	}
	_Focus(next);
}


void
HeadlessDisplay::ActivateSurface(surface_id id)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	Surface* surface = _Find(id);
	if (surface == nullptr)
		return;
	_Raise(surface);
	if (surface->spec.kind != SURFACE_POPUP && surface->visible)
		_Focus(surface);
}


void
HeadlessDisplay::Present(surface_id id, const uint8* bits, int32 width, int32 height,
	int32 bytesPerRow, const BRect* rects, int32 count)
{
	if (bits == nullptr || width <= 0 || height <= 0)
		return;

	std::lock_guard<std::recursive_mutex> lock(fLock);
	Surface* surface = _Find(id);
	if (surface == nullptr)
		return;

	// The backing store is authoritative for the size: follow it.
	if (surface->width != width || surface->height != height) {
		surface->width = width;
		surface->height = height;
		surface->pixels.assign(static_cast<size_t>(width) * height * 4, 0);
	}

	for (int32 i = 0; i < count; i++) {
		int32 left = std::max<int32>(0, static_cast<int32>(std::floor(rects[i].left)));
		int32 top = std::max<int32>(0, static_cast<int32>(std::floor(rects[i].top)));
		int32 right = std::min<int32>(width - 1, static_cast<int32>(std::ceil(rects[i].right)));
		int32 bottom = std::min<int32>(height - 1,
			static_cast<int32>(std::ceil(rects[i].bottom)));
		if (left > right || top > bottom)
			continue;
		size_t rowBytes = static_cast<size_t>(right - left + 1) * 4;
		for (int32 y = top; y <= bottom; y++) {
			memcpy(surface->pixels.data() + (static_cast<size_t>(y) * width + left) * 4,
				bits + static_cast<size_t>(y) * bytesPerRow + static_cast<size_t>(left) * 4,
				rowBytes);
		}
	}
	surface->presents++;
}


BRect
HeadlessDisplay::ScreenFrame()
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	return BRect(0, 0, fWidth - 1, fHeight - 1);
}


BString
HeadlessDisplay::ClipboardText()
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	return fClipboard;
}


void
HeadlessDisplay::SetClipboardText(const char* text)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	fClipboard = text != nullptr ? text : "";
}


// #pragma mark - test API


void
HeadlessDisplay::SetScreenSize(int32 width, int32 height)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	fWidth = std::max<int32>(width, 1);
	fHeight = std::max<int32>(height, 1);
	BMessage message(B_SCREEN_CHANGED);
	message.AddRect("frame", BRect(0, 0, fWidth - 1, fHeight - 1));
	message.AddInt32("mode", B_RGB32);
	for (Surface* surface : fSurfaces)
		surface->owner->PostMessage(&message);
}


void
HeadlessDisplay::MouseDown(BPoint screenPoint, uint32 buttons, uint32 mods, int32 clicks)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	SetModifiers(fHeldModifiers | mods);
	if (fPointerSurface < 0)
		MouseMove(screenPoint);

	Surface* target = fPointerSurface >= 0 ? _Find(fPointerSurface) : _TopAt(screenPoint);
	fPointer = screenPoint;
	fButtons |= buttons;
	if (target == nullptr)
		return;
	// A press on a window brings it forward and focuses it, as a window manager does.
	if (fPointerSurface < 0) {
		_Raise(target);
		if (target->spec.kind != SURFACE_POPUP)
			_Focus(target);
	}
	fPointerSurface = target->id;
	_PostMouse(target, B_MOUSE_DOWN, screenPoint, fButtons, clicks);
}


void
HeadlessDisplay::MouseMove(BPoint screenPoint)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	fPointer = screenPoint;
	if (fPointerSurface >= 0) {
		if (Surface* held = _Find(fPointerSurface))
			_PostMouse(held, B_MOUSE_MOVED, screenPoint, fButtons, 0);
		return;
	}

	Surface* top = _TopAt(screenPoint);
	if (fHoverSurface >= 0 && (top == nullptr || top->id != fHoverSurface)) {
		// The window being left sees the pointer outside, so its views get their exit.
		if (Surface* old = _Find(fHoverSurface))
			_PostMouse(old, B_MOUSE_MOVED, screenPoint, fButtons, 0);
	}
	fHoverSurface = top != nullptr ? top->id : -1;
	if (top != nullptr)
		_PostMouse(top, B_MOUSE_MOVED, screenPoint, fButtons, 0);
}


void
HeadlessDisplay::MouseUp(BPoint screenPoint)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	if (fPointer != screenPoint)
		MouseMove(screenPoint);
	Surface* target = fPointerSurface >= 0 ? _Find(fPointerSurface) : _TopAt(screenPoint);
	fButtons = 0;
	fPointerSurface = -1;
	if (target != nullptr)
		_PostMouse(target, B_MOUSE_UP, screenPoint, 0, 0);
	Surface* top = _TopAt(screenPoint);
	fHoverSurface = top != nullptr ? top->id : -1;
}


void
HeadlessDisplay::Click(BPoint screenPoint, uint32 buttons, uint32 mods)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	MouseDown(screenPoint, buttons, mods, 1);
	MouseUp(screenPoint);
}


void
HeadlessDisplay::Wheel(BPoint screenPoint, float deltaX, float deltaY)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	Surface* target = _TopAt(screenPoint);
	if (target == nullptr)
		return;
	BMessage message(B_MOUSE_WHEEL_CHANGED);
	message.AddFloat("be:wheel_delta_x", deltaX);
	message.AddFloat("be:wheel_delta_y", deltaY);
	message.AddInt64("when", system_time());
	target->owner->PostMessage(&message);
}


void
HeadlessDisplay::KeyDown(const char* bytes, int32 key, uint32 mods)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	SetModifiers(fHeldModifiers | mods);
	_PostKey(B_KEY_DOWN, bytes, key, fHeldModifiers | mods);
}


void
HeadlessDisplay::KeyUp(const char* bytes, int32 key, uint32 mods)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	SetModifiers(fHeldModifiers | mods);
	_PostKey(B_KEY_UP, bytes, key, fHeldModifiers | mods);
}


void
HeadlessDisplay::PressKey(const char* bytes, int32 key, uint32 mods)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	KeyDown(bytes, key, mods);
	KeyUp(bytes, key, mods);
}


void
HeadlessDisplay::PressKey(char byte, uint32 mods)
{
	char bytes[2] = {byte, '\0'};
	PressKey(bytes, 0, mods);
}


void
HeadlessDisplay::TypeText(const char* text)
{
	if (text == nullptr)
		return;
	std::lock_guard<std::recursive_mutex> lock(fLock);
	const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
	while (*p != '\0') {
		// One key per UTF-8 character.
		int32 length = 1;
		if ((*p & 0xe0) == 0xc0)
			length = 2;
		else if ((*p & 0xf0) == 0xe0)
			length = 3;
		else if ((*p & 0xf8) == 0xf0)
			length = 4;
		char bytes[5] = {};
		int32 i = 0;
		for (; i < length && p[i] != '\0'; i++)
			bytes[i] = static_cast<char>(p[i]);
		uint32 mods = (p[0] >= 'A' && p[0] <= 'Z') ? B_SHIFT_KEY : 0;
		PressKey(bytes, 0, mods);
		p += i;
	}
}


void
HeadlessDisplay::SetHeldModifiers(uint32 mods)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	fHeldModifiers = mods;
	SetModifiers(mods);
}


uint32
HeadlessDisplay::HeldModifiers() const
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	return fHeldModifiers;
}


void
HeadlessDisplay::ActivateWindow(BWindow* window)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	if (Surface* surface = _FindByOwner(window))
		ActivateSurface(surface->id);
}


BBitmap*
HeadlessDisplay::GrabWindow(BWindow* window)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	Surface* surface = _FindByOwner(window);
	if (surface == nullptr || surface->width <= 0 || surface->height <= 0)
		return nullptr;
	BBitmap* bitmap = new BBitmap(BRect(0, 0, surface->width - 1, surface->height - 1),
		B_RGBA32);
	uint8* bits = static_cast<uint8*>(bitmap->Bits());
	for (int32 y = 0; y < surface->height; y++) {
		memcpy(bits + static_cast<size_t>(y) * bitmap->BytesPerRow(),
			surface->pixels.data() + static_cast<size_t>(y) * surface->width * 4,
			static_cast<size_t>(surface->width) * 4);
	}
	return bitmap;
}


BBitmap*
HeadlessDisplay::GrabScreen()
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	BBitmap* bitmap = new BBitmap(BRect(0, 0, fWidth - 1, fHeight - 1), B_RGBA32);
	uint8* bits = static_cast<uint8*>(bitmap->Bits());
	int32 bpr = bitmap->BytesPerRow();
	for (int32 y = 0; y < fHeight; y++) {
		uint8* row = bits + static_cast<size_t>(y) * bpr;
		for (int32 x = 0; x < fWidth; x++) {
			row[x * 4 + 0] = 0;
			row[x * 4 + 1] = 0;
			row[x * 4 + 2] = 0;
			row[x * 4 + 3] = 255;
		}
	}
	for (Surface* surface : fSurfaces) {
		if (!surface->visible)
			continue;
		int32 originX = static_cast<int32>(std::lround(surface->frame.left));
		int32 originY = static_cast<int32>(std::lround(surface->frame.top));
		int32 left = std::max<int32>(0, originX);
		int32 right = std::min<int32>(fWidth, originX + surface->width);
		if (left >= right)
			continue;
		for (int32 y = std::max<int32>(0, originY);
				y < std::min<int32>(fHeight, originY + surface->height); y++) {
			memcpy(bits + static_cast<size_t>(y) * bpr + static_cast<size_t>(left) * 4,
				surface->pixels.data()
					+ (static_cast<size_t>(y - originY) * surface->width + (left - originX)) * 4,
				static_cast<size_t>(right - left) * 4);
		}
	}
	return bitmap;
}


BWindow*
HeadlessDisplay::WindowAt(BPoint screenPoint)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	Surface* surface = _TopAt(screenPoint);
	return surface != nullptr ? dynamic_cast<BWindow*>(surface->owner) : nullptr;
}


bool
HeadlessDisplay::GetSurfaceInfo(BWindow* window, HeadlessSurfaceInfo* info)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	Surface* surface = _FindByOwner(window);
	if (surface == nullptr || info == nullptr)
		return false;
	info->id = surface->id;
	info->frame = surface->frame;
	info->title = surface->spec.title;
	info->kind = surface->spec.kind;
	info->visible = surface->visible;
	info->focused = fFocusSurface == surface->id;
	info->modal = surface->spec.modal;
	info->presents = surface->presents;
	return true;
}


std::vector<HeadlessSurfaceInfo>
HeadlessDisplay::Surfaces()
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	std::vector<HeadlessSurfaceInfo> list;
	for (Surface* surface : fSurfaces) {
		HeadlessSurfaceInfo info;
		info.id = surface->id;
		info.frame = surface->frame;
		info.title = surface->spec.title;
		info.kind = surface->spec.kind;
		info.visible = surface->visible;
		info.focused = fFocusSurface == surface->id;
		info.modal = surface->spec.modal;
		info.presents = surface->presents;
		list.push_back(info);
	}
	return list;
}


BWindow*
HeadlessDisplay::FocusedWindow()
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	Surface* surface = _Find(fFocusSurface);
	return surface != nullptr ? dynamic_cast<BWindow*>(surface->owner) : nullptr;
}


// #pragma mark - private


std::vector<BLooper*>
HeadlessDisplay::_Owners()
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	std::vector<BLooper*> owners;
	for (Surface* surface : fSurfaces)
		owners.push_back(surface->owner);
	return owners;
}


HeadlessDisplay::Surface*
HeadlessDisplay::_Find(surface_id id)
{
	for (Surface* surface : fSurfaces) {
		if (surface->id == id)
			return surface;
	}
	return nullptr;
}


HeadlessDisplay::Surface*
HeadlessDisplay::_FindByOwner(BLooper* owner)
{
	if (owner == nullptr)
		return nullptr;
	for (Surface* surface : fSurfaces) {
		if (surface->owner == owner)
			return surface;
	}
	return nullptr;
}


HeadlessDisplay::Surface*
HeadlessDisplay::_TopAt(BPoint point)
{
	// Popups stay above every other surface, so they are looked at first.
	for (int pass = 0; pass < 2; pass++) {
		for (auto it = fSurfaces.rbegin(); it != fSurfaces.rend(); ++it) {
			Surface* surface = *it;
			if (!surface->visible || (surface->spec.kind == SURFACE_POPUP) != (pass == 0))
				continue;
			BRect frame = surface->frame;
			// Whole pixels: the frame's right/bottom edges are inside.
			if (point.x >= frame.left && point.x < frame.left + surface->width
				&& point.y >= frame.top && point.y < frame.top + surface->height)
				return surface;
		}
	}
	return nullptr;
}


void
HeadlessDisplay::_Raise(Surface* surface)
{
	auto it = std::find(fSurfaces.begin(), fSurfaces.end(), surface);
	if (it == fSurfaces.end())
		return;
	fSurfaces.erase(it);
	fSurfaces.push_back(surface);
}


void
HeadlessDisplay::_Focus(Surface* surface)
{
	surface_id id = surface != nullptr ? surface->id : -1;
	if (id == fFocusSurface)
		return;
	if (Surface* old = _Find(fFocusSurface)) {
		BMessage message(B_WINDOW_ACTIVATED);
		message.AddBool("active", false);
		old->owner->PostMessage(&message);
	}
	fFocusSurface = id;
	if (surface != nullptr) {
		BMessage message(B_WINDOW_ACTIVATED);
		message.AddBool("active", true);
		surface->owner->PostMessage(&message);
	}
}


void
HeadlessDisplay::_PostMouse(Surface* surface, uint32 what, BPoint screenPoint,
	uint32 buttons, int32 clicks)
{
	BMessage message(what);
	message.AddPoint("be:window_where",
		BPoint(screenPoint.x - surface->frame.left, screenPoint.y - surface->frame.top));
	message.AddPoint("screen_where", screenPoint);
	message.AddInt32("buttons", static_cast<int32>(buttons));
	message.AddInt32("modifiers", static_cast<int32>(modifiers()));
	if (what == B_MOUSE_DOWN)
		message.AddInt32("clicks", clicks);
	message.AddInt64("when", system_time());
	surface->owner->PostMessage(&message);
}


void
HeadlessDisplay::_PostKey(uint32 what, const char* bytes, int32 key, uint32 mods)
{
	Surface* target = _Find(fFocusSurface);
	if (target == nullptr || bytes == nullptr)
		return;
	BMessage message(what);
	message.AddString("bytes", bytes);
	message.AddInt32("raw_char", static_cast<uint8>(bytes[0]));
	message.AddInt32("key", key);
	message.AddInt32("modifiers", static_cast<int32>(mods));
	message.AddInt64("when", system_time());
	target->owner->PostMessage(&message);
}


}	// namespace BPrivate

/*
 * Keeps a whole display in memory: each surface is a record with a pixel image, and simulated
 * pointer, key and window manager input becomes messages posted to the surfaces' owners. Public
 * calls that touch the surfaces hold fLock while underscore helpers do the work; _Take and _Owners
 * are the exceptions that lock for themselves. fSurfaces is also the stacking order, back to
 * front, which hit testing, key delivery, focus hand-over and screen grabs all follow. Frames and
 * images are in screen pixels, while the backend's own calls and the posted positions use units of
 * fScale pixels.
 */
#include <HeadlessDisplay.h>

#include <AppDefs.h>
#include <Bitmap.h>
#include <Looper.h>
#include <Message.h>
#include <Modifiers.h>
#include <PixelCount.h>
#include <PresentedImage.h>
#include <Utf8.h>
#include <Window.h>

#include <DisplayScale.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace BPrivate {

// Created by CreateSurface and freed by DestroySurface or the display's destructor; fLock guards
// its contents.
struct HeadlessDisplay::Surface {
	surface_id			id;
	// Receives the surface's messages; the display never deletes it.
	BLooper*			owner;
	SurfaceSpec			spec;
	// In screen pixels, with the right and bottom edges inside: 100 pixels from left 10 end at
	// right 109.
	BRect				frame;
	bool				visible = false;
	// Whole presents and bands are counted apart, so a test can tell how a picture arrived.
	int32				presents = 0;
	int32				bands = 0;
	PresentedImage		image;
};


// The character of the key that types a character on the US keyboard the tests mean, and
// whether Shift is needed for it: what a real keyboard reports as the key's own character.
static uint32
UnshiftedChar(uint32 code, bool* shifted = nullptr)
{
	// The two strings pair up by index, so they must keep the same length and order: '!' at index
	// 1 becomes '1'.
	static const char kShifted[] = "~!@#$%^&*()_+{}|:\"<>?";
	static const char kPlain[] = "`1234567890-=[]\\;',./";
	uint32 plain = code;
	if (code >= 'A' && code <= 'Z')
		plain = code - 'A' + 'a';
	else if (code < 0x80 && code != 0) {
		// The range check above matters here: strchr() searches for a char, so 0x121 would be cut
		// to 0x21 and match '!', and 0 would match the terminator.
		if (const char* found = strchr(kShifted, static_cast<int>(code)))
			plain = static_cast<uint8>(kPlain[found - kShifted]);
	}
	// Shift is inferred from the character having changed, so anything outside the letters and the
	// table, such as an accented capital, counts as unshifted.
	if (shifted != nullptr)
		*shifted = plain != code;
	return plain;
}


// The size is in screen pixels. Both message builders and fScale start from the same clamped
// scale, and must stay equal for positions and frames to agree. In the surface members -1 means
// none, which no surface can match since ids start at 1.
HeadlessDisplay::HeadlessDisplay(int32 width, int32 height, int32 scale)
	:
	fInput(std::clamp<int32>(scale, 1, kMaxDisplayScale)),
	fWindowMessages(std::clamp<int32>(scale, 1, kMaxDisplayScale)),
	fNextId(1),
	fWidth(width),
	fHeight(height),
	fScale(std::clamp<int32>(scale, 1, kMaxDisplayScale)),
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
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = new Surface;
	// Ids count upwards and are not handed out again, so a call with the id of a destroyed surface
	// finds nothing.
	surface->id = fNextId++;
	surface->owner = owner;
	surface->spec = spec;
	// Scaled after counting whole units: 100 units at left 10 and scale 2 become 200 pixels, from
	// 20 to 219.
	int32 width = PixelCount(spec.frame.Width()) * fScale;
	int32 height = PixelCount(spec.frame.Height()) * fScale;
	surface->frame.left = spec.frame.left * fScale;
	surface->frame.top = spec.frame.top * fScale;
	surface->frame.right = surface->frame.left + width - 1;
	surface->frame.bottom = surface->frame.top + height - 1;
	surface->image.Resize(width, height);
	// New surfaces go on top of the stack, but stay out of hit tests and screen grabs until
	// ShowSurface makes them visible.
	fSurfaces.push_back(surface);
	return surface->id;
}


// Unlike HideSurface, this passes the focus to no other window; it stays empty until something is
// activated or pressed.
void
HeadlessDisplay::DestroySurface(surface_id id)
{
	std::lock_guard<std::mutex> lock(fLock);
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
	// _Find has just returned this surface under the same lock, so the search cannot come up
	// empty.
	fSurfaces.erase(std::find(fSurfaces.begin(), fSurfaces.end(), surface));
	delete surface;
}


void
HeadlessDisplay::SetSurfaceTitle(surface_id id, const char* title)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (Surface* surface = _Find(id))
		surface->spec.title = title != nullptr ? title : "";
}


// Takes units and posts nothing, as the move is the program's own; WindowManagerMove is the one
// that reports back.
void
HeadlessDisplay::MoveSurface(surface_id id, BPoint leftTop)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (Surface* surface = _Find(id))
		surface->frame.OffsetTo(leftTop.x * fScale, leftTop.y * fScale);
}


void
HeadlessDisplay::ResizeSurface(surface_id id, int32 width, int32 height)
{
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _Find(id);
	if (surface == nullptr)
		return;
	// The caller counts in units, the frame and image in pixels.
	width *= fScale;
	height *= fScale;
	surface->frame.right = surface->frame.left + width - 1;
	surface->frame.bottom = surface->frame.top + height - 1;
	// The new size counts for input at once, before the window presents at that size.
	if (width > 0 && height > 0)
		surface->image.Resize(width, height);
}


void
HeadlessDisplay::ShowSurface(surface_id id)
{
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _Find(id);
	if (surface == nullptr)
		return;
	surface->visible = true;
	// Showing raises the surface without focusing it; that takes ActivateSurface or a press.
	_Raise(surface);
}


void
HeadlessDisplay::HideSurface(surface_id id)
{
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _Find(id);
	if (surface == nullptr || !surface->visible)
		return;
	// Cleared before the search below, so the surface cannot be chosen as its own successor.
	surface->visible = false;
	// A press held by this surface ends here, so later moves go to whatever lies under the
	// pointer.
	if (fPointerSurface == id)
		fPointerSurface = -1;
	if (fHoverSurface == id)
		fHoverSurface = -1;
	if (fFocusSurface != id)
		return;

	// Like a window manager, hand the focus to the topmost remaining window.
	Surface* next = nullptr;
	// Backwards, because the topmost surface is last.
	for (auto it = fSurfaces.rbegin(); it != fSurfaces.rend(); ++it) {
		if ((*it)->visible && (*it)->spec.kind != SURFACE_POPUP) {
			next = *it;
			break;
		}
	}
	// With no window left next is null, which clears the focus. The hidden surface is still in the
	// list, so its owner hears that it was deactivated.
	_Focus(next);
}


void
HeadlessDisplay::ActivateSurface(surface_id id)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (Surface* surface = _Find(id))
		_Activate(surface);
}


void
HeadlessDisplay::Present(surface_id id, const uint8* bits, int32 width, int32 height,
	int32 bytesPerRow, const BRect* rects, int32 count)
{
	_Take(id, bits, width, height, bytesPerRow, rects, count, false);
}


// A band is shown as it comes: what a test grabs is what was handed over.
void
HeadlessDisplay::_Take(surface_id id, const uint8* bits, int32 width, int32 height,
	int32 bytesPerRow, const BRect* rects, int32 count, bool band)
{
	// Rejected before anything is counted, so an empty picture changes neither counter.
	if (bits == nullptr || width <= 0 || height <= 0)
		return;

	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _Find(id);
	if (surface == nullptr)
		return;

	// Copied under the lock, so a grab sees a present either whole or not at all.
	surface->image.CopyFrom(bits, width, height, bytesPerRow, rects, count);
	if (band)
		surface->bands++;
	else
		surface->presents++;
}


int64
HeadlessDisplay::BandPixels()
{
	std::lock_guard<std::mutex> lock(fLock);
	return fBandPixels;
}


void
HeadlessDisplay::SetBandPixels(int64 pixels)
{
	std::lock_guard<std::mutex> lock(fLock);
	fBandPixels = std::max<int64>(pixels, 0);
}


void
HeadlessDisplay::PresentBand(surface_id id, const uint8* bits, int32 width, int32 height,
	int32 bytesPerRow, const BRect* rects, int32 count)
{
	_Take(id, bits, width, height, bytesPerRow, rects, count, true);
}


BRect
HeadlessDisplay::ScreenFrame()
{
	std::lock_guard<std::mutex> lock(fLock);
	return _UnitFrame();
}


int32
HeadlessDisplay::Scale()
{
	return fScale;
}


bool
HeadlessDisplay::LowerScaleToFit(int32 width, int32 height)
{
	std::lock_guard<std::mutex> lock(fLock);
	// The scale can change only while there are no surfaces, because existing frames and images
	// were already laid out in pixels at the old one.
	int32 scale = LargestFittingScale(fScale, fWidth, fHeight, width, height);
	if (!fSurfaces.empty() || scale == fScale)
		return false;
	// These three change together, or messages would be converted at another scale than the
	// frames.
	fScale = scale;
	fInput.SetScale(scale);
	fWindowMessages.SetScale(scale);
	return true;
}


BRect
HeadlessDisplay::_UnitFrame() const
{
	// Integer division drops an incomplete unit at the edge: 1025 pixels at scale 2 are 512 units,
	// so right is 511.
	return BRect(0, 0, fWidth / fScale - 1, fHeight / fScale - 1);
}


BString
HeadlessDisplay::ClipboardText()
{
	std::lock_guard<std::mutex> lock(fLock);
	return fClipboard;
}


void
HeadlessDisplay::SetClipboardText(const char* text)
{
	std::lock_guard<std::mutex> lock(fLock);
	fClipboard = text != nullptr ? text : "";
}


// #pragma mark - test API


void
HeadlessDisplay::SetScreenSize(int32 width, int32 height)
{
	std::lock_guard<std::mutex> lock(fLock);
	fWidth = std::max<int32>(width, 1);
	fHeight = std::max<int32>(height, 1);
	// Posted once per surface, so an owner of several surfaces hears it several times.
	BMessage message = fWindowMessages.ScreenChanged(_UnitFrame());
	for (Surface* surface : fSurfaces)
		surface->owner->PostMessage(&message);
}


void
HeadlessDisplay::MouseDown(BPoint screenPoint, uint32 buttons, uint32 mods, int32 clicks)
{
	std::lock_guard<std::mutex> lock(fLock);
	_MouseDown(screenPoint, buttons, mods, clicks);
}


void
HeadlessDisplay::MouseMove(BPoint screenPoint)
{
	std::lock_guard<std::mutex> lock(fLock);
	_MouseMove(screenPoint);
}


void
HeadlessDisplay::MouseUp(BPoint screenPoint)
{
	std::lock_guard<std::mutex> lock(fLock);
	_MouseUp(screenPoint);
}


void
HeadlessDisplay::Click(BPoint screenPoint, uint32 buttons, uint32 mods)
{
	// Press and release share one lock, so no other input comes between them. The helpers are used
	// because a std::mutex must not be locked again by the thread holding it.
	std::lock_guard<std::mutex> lock(fLock);
	_MouseDown(screenPoint, buttons, mods, 1);
	_MouseUp(screenPoint);
}


void
HeadlessDisplay::Wheel(BPoint screenPoint, float deltaX, float deltaY)
{
	std::lock_guard<std::mutex> lock(fLock);
	// While a button is held the wheel, like the pointer, belongs to the pressed surface.
	Surface* target = fPointerSurface >= 0 ? _Find(fPointerSurface) : _TopAt(screenPoint);
	if (target == nullptr)
		return;
	// The wheel carries the modifiers last set; it neither changes them nor moves the pointer.
	BMessage message = fInput.Wheel(target->id, deltaX, deltaY, modifiers());
	target->owner->PostMessage(&message);
}


void
HeadlessDisplay::KeyDown(const char* bytes, int32 key, uint32 mods)
{
	std::lock_guard<std::mutex> lock(fLock);
	_Key(B_KEY_DOWN, bytes, key, mods);
}


void
HeadlessDisplay::KeyUp(const char* bytes, int32 key, uint32 mods)
{
	std::lock_guard<std::mutex> lock(fLock);
	_Key(B_KEY_UP, bytes, key, mods);
}


void
HeadlessDisplay::PressKey(const char* bytes, int32 key, uint32 mods)
{
	std::lock_guard<std::mutex> lock(fLock);
	_Key(B_KEY_DOWN, bytes, key, mods);
	_Key(B_KEY_UP, bytes, key, mods);
}


// Takes no lock itself, since the overload it calls does. A zero byte makes an empty string, which
// _PostKey ignores.
void
HeadlessDisplay::PressKey(char byte, uint32 mods)
{
	char bytes[2] = {byte, '\0'};
	PressKey(bytes, 0, mods);
}


void
HeadlessDisplay::TypeText(const char* text)
{
	std::lock_guard<std::mutex> lock(fLock);
	// One key per character, with Shift where the keyboard needs it.
	Utf8::ForEachChar(text, [this](const BString& character, uint32 code) {
		bool shifted = false;
		// For 'A' the key is 'a', so Shift is added while the bytes stay "A"; for 'a' nothing is
		// added.
		UnshiftedChar(code, &shifted);
		uint32 mods = shifted ? B_SHIFT_KEY : 0;
		_Key(B_KEY_DOWN, character.String(), 0, mods);
		_Key(B_KEY_UP, character.String(), 0, mods);
	});
}


void
HeadlessDisplay::SetHeldModifiers(uint32 mods)
{
	std::lock_guard<std::mutex> lock(fLock);
	// Joined to the modifiers of every later press and key until replaced; 0 lets them go.
	fHeldModifiers = mods;
	SetModifiers(mods);
}


void
HeadlessDisplay::ActivateWindow(BWindow* window)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (Surface* surface = _FindByOwner(window))
		_Activate(surface);
}


// The point is in screen pixels, unlike MoveSurface's. At scale 2 a left of 101 is kept as 101 in
// the frame and reported to the owner as 50.
void
HeadlessDisplay::WindowManagerMove(BLooper* owner, BPoint screenPoint)
{
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _FindByOwner(owner);
	if (surface == nullptr)
		return;
	int32 left = static_cast<int32>(std::floor(screenPoint.x));
	int32 top = static_cast<int32>(std::floor(screenPoint.y));
	surface->frame.OffsetTo(left, top);
	BMessage message = fWindowMessages.Moved(left, top);
	surface->owner->PostMessage(&message);
}


// Also in pixels: at scale 2 a width of 200 makes a 200 pixel image and is reported as 99, the
// Width() of 100 units.
void
HeadlessDisplay::WindowManagerResize(BLooper* owner, int32 width, int32 height)
{
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _FindByOwner(owner);
	if (surface == nullptr || width <= 0 || height <= 0)
		return;
	surface->frame.right = surface->frame.left + width - 1;
	surface->frame.bottom = surface->frame.top + height - 1;
	surface->image.Resize(width, height);
	BMessage message = fWindowMessages.Resized(width, height);
	surface->owner->PostMessage(&message);
}


// Only asks: the surface stays until its owner destroys it.
void
HeadlessDisplay::WindowManagerClose(BLooper* owner)
{
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _FindByOwner(owner);
	if (surface == nullptr || !surface->spec.closable)
		return;
	BMessage message = fWindowMessages.QuitRequested();
	surface->owner->PostMessage(&message);
}


// Returns a new bitmap that the caller must delete, or null if there is nothing to copy. Hidden
// and covered windows can be grabbed too, as this reads the surface's own image.
BBitmap*
HeadlessDisplay::GrabWindow(BWindow* window)
{
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _FindByOwner(window);
	if (surface == nullptr || surface->image.Width() <= 0 || surface->image.Height() <= 0)
		return nullptr;
	const PresentedImage& image = surface->image;
	BBitmap* bitmap = new BBitmap(BRect(0, 0, image.Width() - 1, image.Height() - 1),
		B_RGBA32);
	uint8* bits = static_cast<uint8*>(bitmap->Bits());
	for (int32 y = 0; y < image.Height(); y++) {
		// Row by row, since the bitmap may pad its rows differently from the image.
		memcpy(bits + static_cast<size_t>(y) * bitmap->BytesPerRow(), image.Row(y),
			static_cast<size_t>(image.BytesPerRow()));
	}
	return bitmap;
}


BBitmap*
HeadlessDisplay::GrabScreen()
{
	std::lock_guard<std::mutex> lock(fLock);
	BBitmap* bitmap = new BBitmap(BRect(0, 0, fWidth - 1, fHeight - 1), B_RGBA32);
	uint8* bits = static_cast<uint8*>(bitmap->Bits());
	int32 bpr = bitmap->BytesPerRow();
	for (int32 y = 0; y < fHeight; y++) {
		uint8* row = bits + static_cast<size_t>(y) * bpr;
		for (int32 x = 0; x < fWidth; x++) {
			// Opaque black wherever no surface lies.
			row[x * 4 + 0] = 0;
			row[x * 4 + 1] = 0;
			row[x * 4 + 2] = 0;
			row[x * 4 + 3] = 255;
		}
	}
	// Painted from back to front, so higher surfaces overwrite lower ones; pixels are replaced,
	// not blended.
	for (Surface* surface : fSurfaces) {
		if (!surface->visible)
			continue;
		const PresentedImage& image = surface->image;
		int32 originX = static_cast<int32>(std::lround(surface->frame.left));
		int32 originY = static_cast<int32>(std::lround(surface->frame.top));
		// Clipped to the screen: an image 100 wide at -10 fills columns 0 to 89, read from its own
		// column 10.
		int32 left = std::max<int32>(0, originX);
		int32 right = std::min<int32>(fWidth, originX + image.Width());
		// Also keeps the copy length below from going negative, which would turn into a huge
		// size_t.
		if (left >= right)
			continue;
		for (int32 y = std::max<int32>(0, originY);
				y < std::min<int32>(fHeight, originY + image.Height()); y++) {
			memcpy(bits + static_cast<size_t>(y) * bpr + static_cast<size_t>(left) * 4,
				image.Row(y - originY) + static_cast<size_t>(left - originX) * 4,
				static_cast<size_t>(right - left) * 4);
		}
	}
	return bitmap;
}


BWindow*
HeadlessDisplay::WindowAt(BPoint screenPoint)
{
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _TopAt(screenPoint);
	// An owner need not be a window, and then the result is null just as for an empty spot.
	return surface != nullptr ? dynamic_cast<BWindow*>(surface->owner) : nullptr;
}


bool
HeadlessDisplay::GetSurfaceInfo(BWindow* window, HeadlessSurfaceInfo* info)
{
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _FindByOwner(window);
	// On false, info is left untouched.
	if (surface == nullptr || info == nullptr)
		return false;
	info->id = surface->id;
	info->frame = surface->frame;
	info->title = surface->spec.title;
	info->kind = surface->spec.kind;
	info->visible = surface->visible;
	info->focused = fFocusSurface == surface->id;
	info->modal = surface->spec.modal;
	info->transientFor = surface->spec.transientFor;
	info->presents = surface->presents;
	info->bands = surface->bands;
	return true;
}


// Lists the surfaces from back to front, as copies that outlive the surfaces themselves.
std::vector<HeadlessSurfaceInfo>
HeadlessDisplay::Surfaces()
{
	std::lock_guard<std::mutex> lock(fLock);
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
		info.transientFor = surface->spec.transientFor;
		info.presents = surface->presents;
		info.bands = surface->bands;
		list.push_back(info);
	}
	return list;
}


BWindow*
HeadlessDisplay::FocusedWindow()
{
	std::lock_guard<std::mutex> lock(fLock);
	Surface* surface = _Find(fFocusSurface);
	return surface != nullptr ? dynamic_cast<BWindow*>(surface->owner) : nullptr;
}


// #pragma mark - private


std::vector<BLooper*>
HeadlessDisplay::_Owners()
{
	// Locks for itself and returns a copy, so WaitUntilIdle can wait for the owners without
	// holding fLock, which they need in order to present. Must not be called with the lock held.
	std::lock_guard<std::mutex> lock(fLock);
	std::vector<BLooper*> owners;
	for (Surface* surface : fSurfaces)
		owners.push_back(surface->owner);
	return owners;
}


// The caller holds fLock, and the pointer is good only that long, as DestroySurface may free the
// surface afterwards.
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
	// A window's own surface: the popups it owns are its menus.
	for (Surface* surface : fSurfaces) {
		if (surface->owner == owner && surface->spec.kind != SURFACE_POPUP)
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
			// The first pass takes only popups, the second only the others.
			if (!surface->visible || (surface->spec.kind == SURFACE_POPUP) != (pass == 0))
				continue;
			// Measured by the image size, not the inclusive right edge: from left 10, 100 pixels
			// reach up to but not including 110, so 109.5 still hits.
			BRect frame = surface->frame;
			// Whole pixels: the frame's right/bottom edges are inside.
			if (point.x >= frame.left && point.x < frame.left + surface->image.Width()
				&& point.y >= frame.top && point.y < frame.top + surface->image.Height())
				return surface;
		}
	}
	return nullptr;
}


// Changes fSurfaces, so it must not be called while walking the list. The others keep their order.
void
HeadlessDisplay::_Raise(Surface* surface)
{
	auto it = std::find(fSurfaces.begin(), fSurfaces.end(), surface);
	if (it == fSurfaces.end())
		return;
	fSurfaces.erase(it);
	fSurfaces.push_back(surface);
}


// Popups and hidden surfaces are raised but get no focus.
void
HeadlessDisplay::_Activate(Surface* surface)
{
	_Raise(surface);
	if (surface->spec.kind != SURFACE_POPUP && surface->visible)
		_Focus(surface);
}


// Null clears the focus. The old window hears of its loss before the new one hears of its gain,
// and focusing the same window again posts nothing.
void
HeadlessDisplay::_Focus(Surface* surface)
{
	surface_id id = surface != nullptr ? surface->id : -1;
	if (id == fFocusSurface)
		return;
	if (Surface* old = _Find(fFocusSurface)) {
		BMessage message = fWindowMessages.Activated(false);
		old->owner->PostMessage(&message);
	}
	fFocusSurface = id;
	if (surface != nullptr) {
		BMessage message = fWindowMessages.Activated(true);
		surface->owner->PostMessage(&message);
	}
}


void
HeadlessDisplay::_MouseDown(BPoint screenPoint, uint32 buttons, uint32 mods, int32 clicks)
{
	// Set first, because _PostMouse reads the modifiers back through modifiers().
	SetModifiers(fHeldModifiers | mods);
	if (fPointerSurface < 0)
		_MouseMove(screenPoint);

	// While a button is down, further presses go to the surface that got the first, wherever the
	// pointer is.
	Surface* target = fPointerSurface >= 0 ? _Find(fPointerSurface) : _TopAt(screenPoint);
	fPointer = screenPoint;
	// Buttons add up: 1 held and then 2 pressed reports 3. They are recorded even if no surface is
	// hit.
	fButtons |= buttons;
	if (target == nullptr)
		return;
	// A press on a window brings it forward and focuses it, as a window manager does.
	if (fPointerSurface < 0) {
		_Raise(target);
		if (target->spec.kind != SURFACE_POPUP)
			_Focus(target);
	}
	// From here this surface gets all pointer input until _MouseUp, or until it is hidden or
	// destroyed.
	fPointerSurface = target->id;
	_PostMouse(target, B_MOUSE_DOWN, screenPoint, fButtons, clicks);
}


void
HeadlessDisplay::_MouseMove(BPoint screenPoint)
{
	fPointer = screenPoint;
	// The pressed surface hears moves even outside its frame, and the hover surface stays
	// unchanged meanwhile.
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
HeadlessDisplay::_MouseUp(BPoint screenPoint)
{
	// Moves first, while the press is still held, so the pressed surface sees the pointer arrive
	// before the release.
	if (fPointer != screenPoint)
		_MouseMove(screenPoint);
	// Looked up before the press is cleared, so the release reaches the surface that was pressed.
	Surface* target = fPointerSurface >= 0 ? _Find(fPointerSurface) : _TopAt(screenPoint);
	// One release lets go of all buttons, however many were pressed.
	fButtons = 0;
	fPointerSurface = -1;
	if (target != nullptr)
		_PostMouse(target, B_MOUSE_UP, screenPoint, 0, 0);
	// Only noted: the surface now under the pointer hears nothing until the next move.
	Surface* top = _TopAt(screenPoint);
	fHoverSurface = top != nullptr ? top->id : -1;
}


void
HeadlessDisplay::_Key(uint32 what, const char* bytes, int32 key, uint32 mods)
{
	// Sets the global modifiers to the same value the message carries; they stay so after the key.
	SetModifiers(fHeldModifiers | mods);
	_PostKey(what, bytes, key, fHeldModifiers | mods);
}


void
HeadlessDisplay::_PostMouse(Surface* surface, uint32 what, BPoint screenPoint,
	uint32 buttons, int32 clicks)
{
	// Both the point and the corner are in screen pixels; the builder does the scaling.
	BMessage message = fInput.Mouse(what, surface->id, screenPoint, surface->frame.LeftTop(),
		buttons, modifiers(), clicks);
	surface->owner->PostMessage(&message);
}


void
HeadlessDisplay::_PostKey(uint32 what, const char* bytes, int32 key, uint32 mods)
{
	if (bytes == nullptr || bytes[0] == '\0')
		return;
	// Popups never take the focus, but an open one gets the keys, as on a real screen.
	Surface* target = nullptr;
	// Stops at the topmost visible popup; without one the focused window gets the key.
	for (auto it = fSurfaces.rbegin(); it != fSurfaces.rend() && target == nullptr; ++it) {
		if ((*it)->visible && (*it)->spec.kind == SURFACE_POPUP)
			target = *it;
	}
	if (target == nullptr)
		target = _Find(fFocusSurface);
	if (target == nullptr)
		return;
	// A key without a character of its own (Enter, the arrows) is known by its byte.
	const char* cursor = bytes;
	// Only the first character decides the raw character, though the message carries all the
	// bytes.
	uint32 first = Utf8::Decode(cursor, bytes + strlen(bytes));
	// "A" gives 'a' and "!" gives '1', while a line feed stays 10.
	int32 rawChar = static_cast<int32>(first < 0x20 || first == 0x7f
		? first : UnshiftedChar(first));
	BMessage message = fInput.Key(what, target->id, bytes, rawChar, key, mods);
	target->owner->PostMessage(&message);
}


// Null when the display in use is another backend.
HeadlessDisplay*
Headless()
{
	return dynamic_cast<HeadlessDisplay*>(Display());
}


DisplayBackend*
CreateHeadlessDisplay()
{
	// The size is in pixels, so at scale 2 programs see a screen of 512 by 384 units.
	return new HeadlessDisplay(1024, 768, DisplayScaleFromEnvironment(nullptr));
}

}	// namespace BPrivate

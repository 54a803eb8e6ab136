#include <Window.h>

#include <Bitmap.h>
#include <View.h>

#include <DisplayBackend.h>
#include <Painter.h>
#include <PixelCount.h>
#include <ViewPrivate.h>
#include <WindowPrivate.h>

#include <algorithm>
#include <cstring>

using BPrivate::Display;
using BPrivate::IncludeRect;
using BPrivate::kUpdateMessage;
using BPrivate::PixelAlign;
using BPrivate::PixelCount;
using BPrivate::ViewAccess;

namespace {

// More bands cost more walks over the views for little more overlap.
const int64 kMaxUpdateBands = 8;

// The clip list for drawing inside visible (window coordinates, whole pixels): the parts
// of the region that fall inside it. Returns their bounding box (invalid when none).
BRect
BuildClip(const BRect* region, size_t count, BRect visible,
	std::vector<BPrivate::IntRect>& clip)
{
	BRect area;
	for (size_t i = 0; i < count; i++) {
		BRect part = region[i] & visible;
		if (!part.IsValid())
			continue;
		clip.push_back({static_cast<int32>(part.left), static_cast<int32>(part.top),
			static_cast<int32>(part.right), static_cast<int32>(part.bottom)});
		area = area.IsValid() ? (area | part) : part;
	}
	return area;
}


// The parts of clip outside every visible one of children that fills itself with a view
// colour (window coordinates). Such a child copies its colour over all of its visible area that
// is being updated, so whatever the parent would put there first is thrown away.
std::vector<BPrivate::IntRect>
OutsideFilledChildren(const std::vector<BPrivate::IntRect>& clip,
	const std::vector<BView*>& children)
{
	std::vector<BPrivate::IntRect> parts = clip;
	for (const BView* child : children) {
		if (child->ViewColor() == B_TRANSPARENT_COLOR)
			continue;
		BRect visible = ViewAccess::VisibleRect(child);
		if (!visible.IsValid())
			continue;
		BPrivate::IntRect hole = {static_cast<int32>(visible.left),
			static_cast<int32>(visible.top), static_cast<int32>(visible.right),
			static_cast<int32>(visible.bottom)};
		BPrivate::CutOut(parts, hole);
		if (parts.empty())
			break;
	}
	return parts;
}

}	// namespace


// #pragma mark - updates


void
BWindow::UpdateIfNeeded()
{
	_Update();
}


bool
BWindow::NeedsUpdate() const
{
	return !fDirty.empty();
}


void
BWindow::DisableUpdates()
{
	fUpdatesDisabled++;
}


void
BWindow::EnableUpdates()
{
	if (fUpdatesDisabled > 0 && --fUpdatesDisabled == 0 && !fDispatching)
		_Update();
}


void
BWindow::BeginViewTransaction()
{
	DisableUpdates();
}


void
BWindow::EndViewTransaction()
{
	EnableUpdates();
}


void
BWindow::Flush() const
{
	const_cast<BWindow*>(this)->_PresentPending();
}


void
BWindow::Sync() const
{
	const_cast<BWindow*>(this)->_PresentPending();
}


void
BWindow::_Invalidate(BRect windowRect)
{
	BRect rect = PixelAlign(windowRect) & Bounds();
	if (!rect.IsValid())
		return;
	IncludeRect(fDirty, rect);
	if (!fDispatching && fRunning && !fUpdatePosted && !fQuitting) {
		// Invalidated from another thread holding the lock: let the window's thread
		// repaint.
		fUpdatePosted = true;
		PostMessage(kUpdateMessage);
	}
}


void
BWindow::_Update()
{
	if (fInUpdate)
		return;
	if (fDirty.empty() || fUpdatesDisabled > 0 || fShowLevel > 0 || fBackingStore == NULL) {
		_PresentPending();
		return;
	}
	fUpdateRegion.swap(fDirty);
	fDirty.clear();
	std::vector<BRect> bands = _UpdateBands(fUpdateRegion);
	if (bands.empty())
		_DrawUpdateRegion(false);
	else {
		std::vector<BRect> region;
		region.swap(fUpdateRegion);
		for (size_t i = 0; i < bands.size(); i++) {
			fUpdateRegion.clear();
			for (const BRect& rect : region) {
				BRect part = rect & bands[i];
				if (part.IsValid())
					fUpdateRegion.push_back(part);
			}
			if (!fUpdateRegion.empty())
				_DrawUpdateRegion(i + 1 < bands.size());
		}
	}
	fUpdateRegion.clear();
	_PresentPending();

	if (!fDirty.empty() && !fUpdatePosted && fRunning && !fQuitting) {
		// Something was invalidated while drawing: another round after this message.
		fUpdatePosted = true;
		PostMessage(kUpdateMessage);
	}
}


// Draws fUpdateRegion and hands it to the display (moreToCome: a band of a larger update).
void
BWindow::_DrawUpdateRegion(bool moreToCome)
{
	fInUpdate = true;
	_DrawView(fTopView);
	fInUpdate = false;
	_ForgetPainterView();
	for (const BRect& rect : fUpdateRegion)
		IncludeRect(fPending, rect);
	_PresentPending(moreToCome);
}


// A large update, for a display that takes bands, is drawn in horizontal bands from the
// top, each handed over once drawn: the display copies it while the next is drawn, and
// shows them all with the last. Empty: draw it whole.
std::vector<BRect>
BWindow::_UpdateBands(const std::vector<BRect>& region) const
{
	int64 bandPixels = Display()->BandPixels();
	if (bandPixels <= 0)
		return {};
	BRect frame = BPrivate::RegionFrame(region);
	if (!frame.IsValid())
		return {};
	int64 scale = fPainter != NULL ? fPainter->Scale() : 1;
	int64 pixels = 0;
	for (const BRect& rect : region)
		pixels += int64(rect.IntegerWidth() + 1) * (rect.IntegerHeight() + 1) * scale * scale;
	int64 rows = frame.IntegerHeight() + 1;
	int64 count = std::min({ pixels / bandPixels, rows, kMaxUpdateBands });
	if (count < 2)
		return {};
	std::vector<BRect> bands;
	for (int64 i = 0; i < count; i++) {
		bands.push_back(BRect(frame.left, frame.top + float(rows * i / count), frame.right,
			frame.top + float(rows * (i + 1) / count - 1)));
	}
	return bands;
}


void
BWindow::_DrawView(BView* view)
{
	if (view->fHiddenLevel > 0)
		return;
	BRect visible = ViewAccess::VisibleRect(view);
	if (!visible.IsValid())
		return;
	std::vector<BPrivate::IntRect> clip;
	BRect area = BuildClip(fUpdateRegion.data(), fUpdateRegion.size(), visible, clip);
	if (clip.empty())
		return;

	// Set up once for the view colour and the whole Draw().
	BPoint offset = ViewAccess::WindowOffset(view);
	_ForgetPainterView();
	_SetUpPainter(view, offset, clip);
	if (view->fViewColor != B_TRANSPARENT_COLOR) {
		// Not under children that fill themselves. Should Draw() hide or move one of them,
		// that invalidates what it uncovers, and the next round fills it.
		std::vector<BPrivate::IntRect> fillClip = OutsideFilledChildren(clip,
			view->fChildren);
		if (!fillClip.empty()) {
			// Laid once Draw() is done with it, less what Draw() copied over.
			fPainter->SetClipping(fillClip);
			fPainter->DeferFill(visible.OffsetByCopy(-offset.x, -offset.y), view->fViewColor);
			fPainter->SetClipping(clip);
		}
	}

	BRect updateRect = area.OffsetByCopy(-offset.x, -offset.y);
	bool draws = (view->fFlags & B_WILL_DRAW) != 0 && view != fTopView;
	if (draws) {
		fPainterView = view;
		fPainterOffset = offset;
		fPainterVisible = visible;
		view->Draw(updateRect);
		_ForgetPainterView();
	}
	if (fPainter != NULL)
		fPainter->LayDeferredFill();

	// A Draw() may remove views; walk a copy.
	std::vector<BView*> children = view->fChildren;
	for (BView* child : children) {
		if (child->fParent == view && child->fWindow == this)
			_DrawView(child);
	}

	if (draws && (view->fFlags & B_DRAW_ON_CHILDREN) != 0 && view->fWindow == this) {
		// Set up again by its first call: the children may have moved things.
		view->DrawAfterChildren(updateRect);
		_ForgetPainterView();
	}
}


BPrivate::Painter*
BWindow::_BeginDrawing(BView* view)
{
	if (fPainter == NULL || view->fWindow != this)
		return NULL;
	if (view == fPainterView)
		return fPainter;
	BRect visible = ViewAccess::VisibleRect(view);
	if (!visible.IsValid())
		return NULL;

	BPoint offset = ViewAccess::WindowOffset(view);
	std::vector<BPrivate::IntRect> clip;
	if (fInUpdate)
		BuildClip(fUpdateRegion.data(), fUpdateRegion.size(), visible, clip);
	else
		BuildClip(&visible, 1, visible, clip);
	if (fPainterView != NULL) {
		// A view draws while another one is set up (inside its Draw(), or outside an
		// update): only for this call, then the other one's state comes back.
		fPainter->Save();
		fInterruptedView = fPainterView;
	} else {
		// Until the view, its parents or the window change, the painter stays set up for
		// it: its later calls only pass on the state it changes.
		fPainterView = view;
		fPainterOffset = offset;
		fPainterVisible = visible;
	}
	_SetUpPainter(view, offset, clip);
	return fPainter;
}


// The one place that maps a view onto the backing store: origin, clipping and the view's
// drawing state.
void
BWindow::_SetUpPainter(BView* view, BPoint offset,
	const std::vector<BPrivate::IntRect>& clip)
{
	fPainter->SetOrigin(offset);
	fPainter->SetClipping(clip);
	fPainter->SetHighColor(view->fHighColor);
	fPainter->SetLowColor(view->fLowColor);
	fPainter->SetDrawingMode(view->fDrawingMode);
	fPainter->SetPenSize(view->fPenSize);
}


void
BWindow::_ForgetPainterView()
{
	fPainterView = NULL;
}


void
BWindow::_EndDrawing(BView* view, BRect area)
{
	if (fInterruptedView != NULL) {
		fPainter->Restore();
		fInterruptedView = NULL;
	}
	if (fInUpdate)
		return;
	BRect painted;
	if (view == fPainterView)
		painted = PixelAlign(area.OffsetByCopy(fPainterOffset)) & fPainterVisible;
	else {
		painted = PixelAlign(area.OffsetByCopy(ViewAccess::WindowOffset(view)))
			& ViewAccess::VisibleRect(view);
	}
	if (!painted.IsValid())
		return;
	IncludeRect(fPending, painted);
	// Views that draw themselves outside an update (a counter that repaints at once, say)
	// are seen at once.
	_PresentPending();
}


// moreToCome: a band of a larger update, shown with its last part.
void
BWindow::_PresentPending(bool moreToCome)
{
	if (fPending.empty() || fBackingStore == NULL)
		return;
	if (fShowLevel <= 0) {
		BRect bounds = fBackingStore->Bounds();
		int32 scale = fPainter != NULL ? fPainter->Scale() : 1;
		if (scale != 1) {
			// The region is in units; the backing store has scale x scale pixels for each.
			for (BRect& rect : fPending) {
				rect.Set(rect.left * scale, rect.top * scale, (rect.right + 1) * scale - 1,
					(rect.bottom + 1) * scale - 1);
			}
		}
		const uint8* bits = static_cast<const uint8*>(fBackingStore->Bits());
		int32 width = PixelCount(bounds.Width());
		int32 height = PixelCount(bounds.Height());
		int32 count = static_cast<int32>(fPending.size());
		if (moreToCome) {
			Display()->PresentBand(fSurface, bits, width, height,
				fBackingStore->BytesPerRow(), fPending.data(), count);
		} else {
			Display()->Present(fSurface, bits, width, height, fBackingStore->BytesPerRow(),
				fPending.data(), count);
		}
	}
	fPending.clear();
}


void
BWindow::_ResizeBackingStore()
{
	BRect frame = Frame();
	// Drawn at the screen's resolution: scale x scale pixels for each unit.
	int32 scale = Display()->Scale();
	// A frame that is not a number still gets a pixel.
	int32 width = std::max<int32>(1, PixelCount(frame.Width())) * scale;
	int32 height = std::max<int32>(1, PixelCount(frame.Height())) * scale;
	if (fBackingStore != NULL) {
		BRect bounds = fBackingStore->Bounds();
		if (PixelCount(bounds.Width()) == width && PixelCount(bounds.Height()) == height)
			return;
	}
	_ForgetPainterView();
	delete fPainter;
	fPainter = NULL;
	delete fBackingStore;
	fBackingStore = new BBitmap(BRect(0, 0, width - 1, height - 1), B_RGBA32);
	if (!fBackingStore->IsValid()) {
		delete fBackingStore;
		fBackingStore = NULL;
		return;
	}
	memset(fBackingStore->Bits(), 0xff, static_cast<size_t>(fBackingStore->BitsLength()));
	fPainter = new BPrivate::Painter(static_cast<uint8*>(fBackingStore->Bits()), width,
		height, fBackingStore->BytesPerRow(), scale);
	fPending.clear();
}

/*
 * Implements the view tree, its geometry and its drawing calls. A view that moves or resizes on
 * screen marks its old area, announces the change, alters its frame and marks the new area, so
 * both places are repainted. Drawing methods work out the area they may touch, borrow a painter,
 * draw and hand the area back; without a painter nothing is drawn. Most overloads only convert
 * their arguments and end in one full form, so a change in behaviour belongs there.
 */
#include <View.h>

#include <Bitmap.h>
#include <Debug.h>
#include <Message.h>
#include <Window.h>

#include <Painter.h>
#include <ViewPrivate.h>
#include <WindowPrivate.h>

#include <algorithm>
#include <cstring>

using BPrivate::Painter;


// Copies be_plain_font, so that global must exist before the first view is built. The view starts
// detached and visible.
BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	:
	BHandler(name),
	fWindow(NULL),
	fParent(NULL),
	fFrame(frame),
	fResizingMode(resizingMode),
	fFlags(flags),
	fHiddenLevel(0),
	fViewColor(make_color(255, 255, 255)),
	fHighColor(make_color(0, 0, 0)),
	fLowColor(make_color(255, 255, 255)),
	fDrawingMode(B_OP_COPY),
	fPenSize(1.0f),
	fPenLocation(0, 0),
	fFont(*be_plain_font),
	fEventMask(0),
	fEventOptions(0),
	fMouseEventMask(0),
	fMouseEventOptions(0),
	fMouseInside(false)
{
}


// Leaves the parent first, so the tree never points at a half-destroyed view. Each child is
// unlinked before it is deleted; otherwise its own destructor would call back into this list.
// Hooks reached from here run BView's versions, as the subclass part is already gone.
BView::~BView()
{
	if (fParent != NULL)
		fParent->RemoveChild(this);
	while (!fChildren.empty()) {
		BView* child = fChildren.back();
		RemoveChild(child);
		delete child;
	}
}


// #pragma mark - hooks


void BView::AttachedToWindow() {}
void BView::AllAttached() {}
void BView::DetachedFromWindow() {}
void BView::AllDetached() {}
void BView::Draw(BRect) {}
void BView::DrawAfterChildren(BRect) {}
void BView::MouseDown(BPoint) {}
void BView::MouseUp(BPoint) {}
void BView::MouseMoved(BPoint, uint32, const BMessage*) {}
void BView::KeyUp(const char*, int32) {}
void BView::Pulse() {}
void BView::FrameMoved(BPoint) {}
void BView::FrameResized(float, float) {}
void BView::WindowActivated(bool) {}


void
BView::KeyDown(const char* bytes, int32 numBytes)
{
	// A view that does not take Enter leaves it to the window's default button.
	if (fWindow == NULL || numBytes != 1 || bytes[0] != B_ENTER)
		return;
	// The comparison with this stops the default button from passing Enter to itself without end
	// when it uses this method.
	BView* button = fWindow->fDefaultButton;
	if (button != NULL && button != this)
		button->KeyDown(bytes, numBytes);
}


void
BView::MakeFocus(bool focus)
{
	if (fWindow == NULL)
		return;
	if (focus) {
		if (fWindow->fFocus == this)
			return;
		BView* old = fWindow->fFocus;
		// The new focus is stored before the old view is told. Its MakeFocus(false) then finds
		// that it is no longer the focus and leaves the pointer alone.
		fWindow->fFocus = this;
		if (old != NULL)
			old->MakeFocus(false);
	} else if (fWindow->fFocus == this) {
		fWindow->fFocus = NULL;
	}
}


void
BView::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}


// #pragma mark - tree


void
BView::AddChild(BView* child, BView* before)
{
	if (child == NULL)
		return;
	if (child->fParent != NULL) {
		debugger("AddChild(): the view already has a parent");
		return;
	}
	// If before is not among the children, find() gives the end and the child is appended, just as
	// with null.
	auto position = std::find(fChildren.begin(), fChildren.end(), before);
	fChildren.insert(before != NULL ? position : fChildren.end(), child);
	// The link is made before attaching, so the child already has its place in the tree when the
	// window learns of it.
	child->fParent = this;
	if (fWindow != NULL) {
		BPrivate::ViewAccess::Attach(child, fWindow);
		child->Invalidate();
	}
}


bool
BView::RemoveChild(BView* child)
{
	if (child == NULL || child->fParent != this)
		return false;
	// Both calls come before the child is unlinked, while its position in the window can still be
	// worked out from its parents.
	if (fWindow != NULL) {
		// The area it covered shows the parent again.
		BPrivate::ViewAccess::InvalidateInWindow(child, child->Bounds());
		BPrivate::ViewAccess::Detach(child);
	}
	fChildren.erase(std::find(fChildren.begin(), fChildren.end(), child));
	child->fParent = NULL;
	return true;
}


bool
BView::RemoveSelf()
{
	if (fParent == NULL)
		return false;
	return fParent->RemoveChild(this);
}


int32
BView::CountChildren() const
{
	return static_cast<int32>(fChildren.size());
}


BView*
BView::ChildAt(int32 index) const
{
	if (index < 0 || index >= CountChildren())
		return NULL;
	return fChildren[index];
}


// Goes by fParent instead of Parent(), so top-level views find their siblings although Parent()
// gives them null.
BView*
BView::NextSibling() const
{
	if (fParent == NULL)
		return NULL;
	const std::vector<BView*>& siblings = fParent->fChildren;
	auto it = std::find(siblings.begin(), siblings.end(), this);
	if (it == siblings.end() || ++it == siblings.end())
		return NULL;
	return *it;
}


BView*
BView::PreviousSibling() const
{
	if (fParent == NULL)
		return NULL;
	const std::vector<BView*>& siblings = fParent->fChildren;
	auto it = std::find(siblings.begin(), siblings.end(), this);
	if (it == siblings.end() || it == siblings.begin())
		return NULL;
	return *(it - 1);
}


BView*
BView::Parent() const
{
	// The window's own top view stays hidden, as top-level views have no parent.
	if (fParent != NULL && fWindow != NULL && fParent == fWindow->fTopView)
		return NULL;
	return fParent;
}


// Searches depth first, beginning with this view, so with duplicate names the first one in child
// order wins. Views without a name are skipped but their children are still searched.
BView*
BView::FindView(const char* name) const
{
	if (name == NULL)
		return NULL;
	if (Name() != NULL && strcmp(Name(), name) == 0)
		return const_cast<BView*>(this);
	for (BView* child : fChildren) {
		if (BView* found = child->FindView(name))
			return found;
	}
	return NULL;
}


BWindow*
BView::Window() const
{
	return fWindow;
}


void
BView::SetName(const char* name)
{
	BHandler::SetName(name);
}


// #pragma mark - geometry


BRect
BView::Frame() const
{
	return fFrame;
}


BRect
BView::Bounds() const
{
	return BRect(0, 0, fFrame.Width(), fFrame.Height());
}


// Turned into a distance so that MoveBy() does all the work: from a left top of (10, 5),
// MoveTo(30, 5) becomes MoveBy(20, 0).
void
BView::MoveTo(BPoint where)
{
	MoveBy(where.x - fFrame.left, where.y - fFrame.top);
}


void
BView::MoveTo(float x, float y)
{
	MoveTo(BPoint(x, y));
}


// The children need no change, since their frames are relative to this view. A move by nothing
// returns early and causes neither repainting nor a hook call.
void
BView::MoveBy(float dx, float dy)
{
	if (dx == 0 && dy == 0)
		return;
	if (fWindow != NULL) {
		BPrivate::ViewAccess::InvalidateInWindow(this, Bounds());
		BPrivate::ViewAccess::GeometryChanged(this);
	}
	fFrame.OffsetBy(dx, dy);
	if (fWindow != NULL) {
		// The frame has changed by now, so this marks the new place; the call before the change
		// marked the old one.
		BPrivate::ViewAccess::InvalidateInWindow(this, Bounds());
		if ((fFlags & B_FRAME_EVENTS) != 0)
			FrameMoved(fFrame.LeftTop());
	}
}


void
BView::ResizeTo(float width, float height)
{
	ResizeBy(width - fFrame.Width(), height - fFrame.Height());
}


void
BView::ResizeBy(float dw, float dh)
{
	if (dw == 0 && dh == 0)
		return;
	if (fWindow != NULL) {
		BPrivate::ViewAccess::InvalidateInWindow(this, Bounds());
		BPrivate::ViewAccess::GeometryChanged(this);
	}
	fFrame.right += dw;
	fFrame.bottom += dh;
	// Children adapt after this view has its new size but before FrameResized() runs, so an
	// override of that hook sees them already laid out.
	for (BView* child : fChildren)
		BPrivate::ViewAccess::FollowParent(child, dw, dh);
	if (fWindow != NULL) {
		BPrivate::ViewAccess::InvalidateInWindow(this, Bounds());
		if ((fFlags & B_FRAME_EVENTS) != 0)
			FrameResized(fFrame.Width(), fFrame.Height());
	}
}


// The current size goes in as the starting value, so a dimension that an override leaves untouched
// stays as it is.
void
BView::ResizeToPreferred()
{
	float width = fFrame.Width();
	float height = fFrame.Height();
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}


void
BView::GetPreferredSize(float* width, float* height)
{
	if (width != NULL)
		*width = fFrame.Width();
	if (height != NULL)
		*height = fFrame.Height();
}


// Adds the frame's left top: in a view at (20, 30), the point (5, 5) becomes (25, 35). The point
// must not be null.
void
BView::ConvertToParent(BPoint* point) const
{
	point->x += fFrame.left;
	point->y += fFrame.top;
}


BPoint
BView::ConvertToParent(BPoint point) const
{
	ConvertToParent(&point);
	return point;
}


void
BView::ConvertFromParent(BPoint* point) const
{
	point->x -= fFrame.left;
	point->y -= fFrame.top;
}


BPoint
BView::ConvertFromParent(BPoint point) const
{
	ConvertFromParent(&point);
	return point;
}


void
BView::ConvertToParent(BRect* rect) const
{
	rect->OffsetBy(fFrame.left, fFrame.top);
}


BRect
BView::ConvertToParent(BRect rect) const
{
	ConvertToParent(&rect);
	return rect;
}


void
BView::ConvertFromParent(BRect* rect) const
{
	rect->OffsetBy(-fFrame.left, -fFrame.top);
}


BRect
BView::ConvertFromParent(BRect rect) const
{
	ConvertFromParent(&rect);
	return rect;
}


// Goes through window coordinates and from there to the screen. In a detached view the second step
// is left out, and the result is relative to the root of its tree.
void
BView::ConvertToScreen(BPoint* point) const
{
	*point += BPrivate::ViewAccess::WindowOffset(this);
	if (fWindow != NULL)
		fWindow->ConvertToScreen(point);
}


BPoint
BView::ConvertToScreen(BPoint point) const
{
	ConvertToScreen(&point);
	return point;
}


// Undoes ConvertToScreen() in the opposite order: first screen to window, then window to view.
void
BView::ConvertFromScreen(BPoint* point) const
{
	if (fWindow != NULL)
		fWindow->ConvertFromScreen(point);
	*point -= BPrivate::ViewAccess::WindowOffset(this);
}


BPoint
BView::ConvertFromScreen(BPoint point) const
{
	ConvertFromScreen(&point);
	return point;
}


// Converting is a pure shift, so moving the left top corner is enough and the size is kept.
void
BView::ConvertToScreen(BRect* rect) const
{
	BPoint leftTop = ConvertToScreen(rect->LeftTop());
	rect->OffsetTo(leftTop);
}


BRect
BView::ConvertToScreen(BRect rect) const
{
	ConvertToScreen(&rect);
	return rect;
}


void
BView::ConvertFromScreen(BRect* rect) const
{
	BPoint leftTop = ConvertFromScreen(rect->LeftTop());
	rect->OffsetTo(leftTop);
}


BRect
BView::ConvertFromScreen(BRect rect) const
{
	ConvertFromScreen(&rect);
	return rect;
}


// #pragma mark - state


uint32
BView::Flags() const
{
	return fFlags;
}


void
BView::SetFlags(uint32 flags)
{
	// XOR leaves just the bits that differ, so the window is bothered only when the need for
	// pulses really changes.
	uint32 changed = fFlags ^ flags;
	fFlags = flags;
	if (fWindow != NULL && (changed & B_PULSE_NEEDED) != 0)
		BPrivate::ViewAccess::PulseNeedChanged(fWindow);
}


uint32
BView::ResizingMode() const
{
	return fResizingMode;
}


void
BView::SetResizingMode(uint32 mode)
{
	fResizingMode = mode;
}


bool
BView::IsFocus() const
{
	return fWindow != NULL && fWindow->fFocus == this;
}


// Undoes one Hide(): after two of them, the first Show() changes nothing visible and the second
// repaints. Surplus calls are ignored, so the level cannot fall below 0.
void
BView::Show()
{
	if (fHiddenLevel <= 0)
		return;
	if (--fHiddenLevel == 0 && fWindow != NULL) {
		BPrivate::ViewAccess::GeometryChanged(this);
		BPrivate::ViewAccess::InvalidateInWindow(this, Bounds());
	}
}


void
BView::Hide()
{
	if (fHiddenLevel++ == 0 && fWindow != NULL) {
		BPrivate::ViewAccess::GeometryChanged(this);
		// The level returns to 0 around this call so that the view still counts as visible while
		// its area is marked for repainting. Keep the two adjustments paired.
		fHiddenLevel--;
		BPrivate::ViewAccess::InvalidateInWindow(this, Bounds());
		fHiddenLevel++;
	}
}


bool
BView::IsHidden(const BView* looking) const
{
	for (const BView* view = this; view != NULL; view = view->fParent) {
		// The level is tested before the end condition, so the ancestor looked from counts too if
		// it is hidden itself.
		if (view->fHiddenLevel > 0)
			return true;
		if (view == looking)
			break;
	}
	if (looking == NULL && fWindow != NULL)
		return fWindow->IsHidden();
	return false;
}


bool
BView::IsHidden() const
{
	return IsHidden(NULL);
}


// #pragma mark - input


void
BView::GetMouse(BPoint* location, uint32* buttons, bool /*checkMessageQueue*/)
{
	// The state as of the pointer message being handled (or the last one): that is what
	// the press or drag in progress saw.
	BPoint where(0, 0);
	// These defaults are what a detached view reports: (0, 0) with no button held. Otherwise the
	// window's point is shifted into the view: (50, 40) in a view offset by (20, 10) gives (30,
	// 30).
	uint32 held = 0;
	if (fWindow != NULL) {
		where = fWindow->fMousePoint - BPrivate::ViewAccess::WindowOffset(this);
		held = fWindow->fMouseButtons;
	}
	if (location != NULL)
		*location = where;
	if (buttons != NULL)
		*buttons = held;
}


// Fails on a detached view. A mask without B_POINTER_EVENTS is stored but does not make this the
// view that holds the pointer.
status_t
BView::SetMouseEventMask(uint32 mask, uint32 options)
{
	if (fWindow == NULL)
		return B_ERROR;
	// Only meaningful while a button is held; it lapses at the release.
	if (fWindow->fMouseButtons == 0)
		return B_ERROR;
	fMouseEventMask = mask;
	fMouseEventOptions = options;
	if ((mask & B_POINTER_EVENTS) != 0)
		fWindow->fMaskView = this;
	return B_OK;
}


// Needs no window, unlike SetMouseEventMask(), so it can be called before the view is attached.
status_t
BView::SetEventMask(uint32 mask, uint32 options)
{
	fEventMask = mask;
	fEventOptions = options;
	return B_OK;
}


uint32
BView::EventMask()
{
	return fEventMask | fMouseEventMask;
}


// #pragma mark - drawing state


void
BView::SetViewColor(rgb_color color)
{
	// The view colour fills the background, so a change needs a repaint; an equal colour returns
	// here and avoids one. The high and low colours affect just later drawing and do not
	// invalidate.
	if (fViewColor == color)
		return;
	fViewColor = color;
	if (fWindow != NULL)
		Invalidate();
}


void
BView::SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a)
{
	SetViewColor(make_color(r, g, b, a));
}


rgb_color
BView::ViewColor() const
{
	return fViewColor;
}


void
BView::SetHighColor(rgb_color color)
{
	fHighColor = color;
	// The stored colour alone would not reach a painter already prepared for this view, and the
	// rest of the current drawing would go on with the old one. The low colour, mode and pen size
	// do the same.
	if (Painter* painter = BPrivate::ViewAccess::PainterSetUpFor(this))
		painter->SetHighColor(color);
}


void
BView::SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a)
{
	SetHighColor(make_color(r, g, b, a));
}


rgb_color
BView::HighColor() const
{
	return fHighColor;
}


void
BView::SetLowColor(rgb_color color)
{
	fLowColor = color;
	if (Painter* painter = BPrivate::ViewAccess::PainterSetUpFor(this))
		painter->SetLowColor(color);
}


void
BView::SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a)
{
	SetLowColor(make_color(r, g, b, a));
}


rgb_color
BView::LowColor() const
{
	return fLowColor;
}


void
BView::SetDrawingMode(drawing_mode mode)
{
	fDrawingMode = mode;
	if (Painter* painter = BPrivate::ViewAccess::PainterSetUpFor(this))
		painter->SetDrawingMode(mode);
}


drawing_mode
BView::DrawingMode() const
{
	return fDrawingMode;
}


void
BView::SetBlendingMode(source_alpha, alpha_function)
{
	// Alpha mode always blends by the source pixel's alpha.
}


void
BView::SetPenSize(float size)
{
	fPenSize = size;
	if (Painter* painter = BPrivate::ViewAccess::PainterSetUpFor(this))
		painter->SetPenSize(size);
}


float
BView::PenSize() const
{
	return fPenSize;
}


void
BView::MovePenTo(BPoint point)
{
	fPenLocation = point;
}


void
BView::MovePenTo(float x, float y)
{
	fPenLocation.Set(x, y);
}


void
BView::MovePenBy(float x, float y)
{
	fPenLocation.x += x;
	fPenLocation.y += y;
}


BPoint
BView::PenLocation() const
{
	return fPenLocation;
}


// No painter is told about the change, because DrawString() passes fFont along with each call.
void
BView::SetFont(const BFont* font, uint32 mask)
{
	if (font == NULL)
		return;
	// A full mask copies the whole font in one go; a partial one takes over just the chosen
	// attributes, with family and style going together.
	if ((mask & B_FONT_ALL) == B_FONT_ALL) {
		fFont = *font;
		return;
	}
	if ((mask & B_FONT_FAMILY_AND_STYLE) != 0) {
		font_family family;
		font_style style;
		font->GetFamilyAndStyle(&family, &style);
		fFont.SetFamilyAndStyle(family, style);
	}
	if ((mask & B_FONT_SIZE) != 0)
		fFont.SetSize(font->Size());
	if ((mask & B_FONT_SHEAR) != 0)
		fFont.SetShear(font->Shear());
	if ((mask & B_FONT_ROTATION) != 0)
		fFont.SetRotation(font->Rotation());
	if ((mask & B_FONT_SPACING) != 0)
		fFont.SetSpacing(font->Spacing());
	if ((mask & B_FONT_ENCODING) != 0)
		fFont.SetEncoding(font->Encoding());
	if ((mask & B_FONT_FACE) != 0)
		fFont.SetFace(font->Face());
	if ((mask & B_FONT_FLAGS) != 0)
		fFont.SetFlags(font->Flags());
}


void
BView::GetFont(BFont* font) const
{
	if (font != NULL)
		*font = fFont;
}


void
BView::SetFontSize(float size)
{
	fFont.SetSize(size);
}


float
BView::StringWidth(const char* string) const
{
	return string != NULL ? fFont.StringWidth(string) : 0.0f;
}


float
BView::StringWidth(const char* string, int32 length) const
{
	return string != NULL ? fFont.StringWidth(string, length) : 0.0f;
}


void
BView::GetFontHeight(font_height* height) const
{
	if (height != NULL)
		fFont.GetHeight(height);
}


// #pragma mark - drawing


#define DRAW_WITH_PAINTER(area, call) \
	do { \
		Painter* painter = BPrivate::ViewAccess::BeginDrawing(this); \
		if (painter == NULL) \
			return; \
		painter->call; \
		BPrivate::ViewAccess::EndDrawing(this, area); \
	} while (false)


// Half the pen lies outside the outline, and one more pixel allows for rounding. A pen of 4 grows
// the area by 3 on each side, so (10, 10, 20, 20) becomes (7, 7, 23, 23). Pens thinner than 1
// count as 1.
static BRect
PenArea(BRect rect, float penSize)
{
	float grow = std::max(penSize, 1.0f) / 2 + 1;
	return rect.InsetByCopy(-grow, -grow);
}


// The macro returns from this method itself if there is no painter, so whatever must happen
// regardless has to come before it. A fill stays inside its rectangle and reports it without a pen
// margin.
void
BView::FillRect(BRect rect, pattern p)
{
	DRAW_WITH_PAINTER(rect, FillRect(rect, p));
}


void
BView::StrokeRect(BRect rect, pattern p)
{
	DRAW_WITH_PAINTER(PenArea(rect, fPenSize), StrokeRect(rect, p));
}


void
BView::StrokeLine(BPoint to, pattern p)
{
	StrokeLine(fPenLocation, to, p);
}


void
BView::StrokeLine(BPoint from, BPoint to, pattern p)
{
	// Done first so that the pen moves even when nothing can be drawn. The one-argument form
	// passes the old position by value, so it is not lost here.
	fPenLocation = to;
	// Sorting the coordinates gives a valid rectangle for lines that run up or left: (30, 5) to
	// (10, 20) covers (10, 5, 30, 20).
	BRect area(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
		std::max(from.y, to.y));
	DRAW_WITH_PAINTER(PenArea(area, fPenSize), StrokeLine(from, to, p));
}


void
BView::FillEllipse(BRect rect, pattern p)
{
	DRAW_WITH_PAINTER(rect, FillEllipse(rect, p));
}


// Centre (50, 50) with radii 10 and 5 becomes the rectangle (40, 45, 60, 55).
void
BView::FillEllipse(BPoint center, float xRadius, float yRadius, pattern p)
{
	FillEllipse(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius,
		center.y + yRadius), p);
}


void
BView::StrokeEllipse(BRect rect, pattern p)
{
	DRAW_WITH_PAINTER(PenArea(rect, fPenSize), StrokeEllipse(rect, p));
}


void
BView::StrokeEllipse(BPoint center, float xRadius, float yRadius, pattern p)
{
	StrokeEllipse(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius,
		center.y + yRadius), p);
}


void
BView::FillRoundRect(BRect rect, float xRadius, float yRadius, pattern p)
{
	DRAW_WITH_PAINTER(rect, FillRoundRect(rect, xRadius, yRadius, p));
}


void
BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius, pattern p)
{
	DRAW_WITH_PAINTER(PenArea(rect, fPenSize), StrokeRoundRect(rect, xRadius, yRadius, p));
}


void
BView::FillTriangle(BPoint a, BPoint b, BPoint c, pattern p)
{
	BRect area(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
		std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}));
	DRAW_WITH_PAINTER(area, FillTriangle(a, b, c, p));
}


// Three separate lines, so the pen ends up back at a. FillTriangle() leaves it where it was.
void
BView::StrokeTriangle(BPoint a, BPoint b, BPoint c, pattern p)
{
	StrokeLine(a, b, p);
	StrokeLine(b, c, p);
	StrokeLine(c, a, p);
}


void
BView::DrawBitmap(const BBitmap* bitmap)
{
	DrawBitmap(bitmap, fPenLocation);
}


void
BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	if (bitmap == NULL)
		return;
	BRect source = bitmap->Bounds();
	// The destination has the size of the source, so the image is drawn unscaled with its left top
	// at the given point.
	DrawBitmap(bitmap, source, source.OffsetToCopy(where));
}


void
BView::DrawBitmap(const BBitmap* bitmap, BRect destination)
{
	if (bitmap == NULL)
		return;
	DrawBitmap(bitmap, bitmap->Bounds(), destination);
}


void
BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination)
{
	// The other overloads and the asynchronous forms end here, so this check covers them too. A
	// bitmap whose allocation failed is skipped.
	if (bitmap == NULL || !bitmap->IsValid() || !source.IsValid() || !destination.IsValid())
		return;
	DRAW_WITH_PAINTER(destination, DrawBitmap(bitmap, source, destination));
}


void
BView::DrawBitmapAsync(const BBitmap* bitmap)
{
	DrawBitmap(bitmap);
}


void
BView::DrawBitmapAsync(const BBitmap* bitmap, BPoint where)
{
	DrawBitmap(bitmap, where);
}


void
BView::DrawBitmapAsync(const BBitmap* bitmap, BRect destination)
{
	DrawBitmap(bitmap, destination);
}


void
BView::DrawBitmapAsync(const BBitmap* bitmap, BRect source, BRect destination)
{
	DrawBitmap(bitmap, source, destination);
}


void
BView::DrawString(const char* string)
{
	DrawString(string, fPenLocation);
}


void
BView::DrawString(const char* string, BPoint location)
{
	if (string == NULL)
		return;
	DrawString(string, static_cast<int32>(strlen(string)), location);
}


void
BView::DrawString(const char* string, int32 length)
{
	DrawString(string, length, fPenLocation);
}


void
BView::DrawString(const char* string, int32 length, BPoint location)
{
	if (string == NULL || length <= 0)
		return;
	// The length is an upper limit: a string that ends sooner is cut at its terminator, so passing
	// too large a count does not read past it.
	length = static_cast<int32>(strnlen(string, static_cast<size_t>(length)));
	Painter* painter = BPrivate::ViewAccess::BeginDrawing(this);
	// The pen still advances by the measured width, so code that lays out text from the pen
	// position gets on without a painter.
	if (painter == NULL) {
		fPenLocation = location + BPoint(StringWidth(string, length), 0);
		return;
	}
	float advance = painter->DrawString(string, length, location, fFont);
	fPenLocation = location + BPoint(advance, 0);

	font_height height;
	fFont.GetHeight(&height);
	// Glyphs may overhang their advance a little on either side.
	float slack = fFont.Size();
	// The location is on the baseline, with the ascent above it and the descent below. At (10,
	// 50), with size 12, ascent 9, descent 3 and advance 40, the area is (-2, 39, 62, 55).
	BRect area(location.x - slack, location.y - height.ascent - 2, location.x + advance + slack,
		location.y + height.descent + 2);
	BPrivate::ViewAccess::EndDrawing(this, area);
}


void
BView::Invalidate()
{
	Invalidate(Bounds());
}


// Takes view coordinates and marks the area for a later repaint; Draw() is not called from here.
// Nothing needs marking while the view is detached.
void
BView::Invalidate(BRect rect)
{
	if (fWindow == NULL)
		return;
	BPrivate::ViewAccess::InvalidateInWindow(this, rect);
}


void
BView::Flush() const
{
	if (fWindow != NULL)
		fWindow->Flush();
}


void
BView::Sync() const
{
	if (fWindow != NULL)
		fWindow->Sync();
}

/*
 * Paints the button faces and entry boxes of the controls and works out their sizes. DrawButton
 * and DrawEntryBox first turn the state into colours, then lay a fill and an outline over each
 * other; DrawRoundBox and StrokeRoundBox do this work for the button. Rounded corners are made of
 * single pixels mixed from the border and the surrounding colour, so callers must pass the colour
 * that really lies around the box. Sizes follow BRect, whose width and height are one less than
 * the pixels covered.
 */
#include "ControlLook.h"

#include <InterfaceDefs.h>
#include <View.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace BPrivate {
namespace ControlLook {

namespace {

// Fills the pixels from (x0, y0) to (x1, y1) inclusive; nothing when the span runs backwards.
void
Span(BView* view, int32 x0, int32 y0, int32 x1, int32 y1, rgb_color color)
{
	if (x1 < x0 || y1 < y0)
		return;
	view->SetHighColor(color);
	view->FillRect(BRect(x0, y0, x1, y1));
}

void
Pixel(BView* view, int32 x, int32 y, rgb_color color)
{
	Span(view, x, y, x, y, color);
}

void
HLine(BView* view, int32 x0, int32 x1, int32 y, rgb_color color)
{
	Span(view, x0, y, x1, y, color);
}

void
VLine(BView* view, int32 x, int32 y0, int32 y1, rgb_color color)
{
	Span(view, x, y0, x, y1, color);
}

}	// namespace


rgb_color
Mix(rgb_color a, rgb_color b, float amountOfB)
{
	// An amount outside 0 to 1 would push a channel beyond its two end values.
	amountOfB = std::clamp(amountOfB, 0.0f, 1.0f);
	auto channel = [amountOfB](uint8 x, uint8 y) {
		// The uint8 values are widened to int, so y - x may be negative: from 200 to 100 with an
		// amount of 0.25 gives 200 - 25 = 175.
		return static_cast<uint8>(std::lround(x + (y - x) * amountOfB));
	};
	return make_color(channel(a.red, b.red), channel(a.green, b.green),
		channel(a.blue, b.blue), channel(a.alpha, b.alpha));
}


void
SetParentBackground(BView* view)
{
	BView* parent = view->Parent();
	rgb_color color = parent != NULL ? parent->ViewColor()
		: ui_color(B_PANEL_BACKGROUND_COLOR);
	// A transparent colour is no real colour to paint or mix with, so the panel colour takes its
	// place.
	if (color == B_TRANSPARENT_COLOR)
		color = ui_color(B_PANEL_BACKGROUND_COLOR);
	view->SetViewColor(color);
	view->SetLowColor(color);
}


void
StrokeRoundBox(BView* view, BRect rect, rgb_color border, rgb_color background)
{
	int32 l = static_cast<int32>(std::lround(rect.left));
	int32 t = static_cast<int32>(std::lround(rect.top));
	int32 r = static_cast<int32>(std::lround(rect.right));
	int32 b = static_cast<int32>(std::lround(rect.bottom));
	// With four pixels or fewer on a side there is no room for the corner pattern, so the outline
	// is a plain rectangle.
	if (r - l < 4 || b - t < 4) {
		view->SetHighColor(border);
		view->StrokeRect(BRect(l, t, r, b));
		return;
	}
	// The straight edges stop two pixels short of each corner, and one pixel set diagonally
	// inwards joins them. For l = t = 0 and r = 9, the top edge covers x = 2 to 7 and the joining
	// pixels lie at (1, 1) and (8, 1). The outermost corner pixels are left unpainted.
	HLine(view, l + 2, r - 2, t, border);
	HLine(view, l + 2, r - 2, b, border);
	VLine(view, l, t + 2, b - 2, border);
	VLine(view, r, t + 2, b - 2, border);
	Pixel(view, l + 1, t + 1, border);
	Pixel(view, r - 1, t + 1, border);
	Pixel(view, l + 1, b - 1, border);
	Pixel(view, r - 1, b - 1, border);
	// Half-covered pixels round the corners off softly.
	rgb_color soft = Mix(background, border, 0.45f);
	// These pixels lie beside the empty corner ones. A border channel of 100 on a background of
	// 200 gives 200 - 45 = 155 here.
	Pixel(view, l + 1, t, soft);
	Pixel(view, l, t + 1, soft);
	Pixel(view, r - 1, t, soft);
	Pixel(view, r, t + 1, soft);
	Pixel(view, l + 1, b, soft);
	Pixel(view, l, b - 1, soft);
	Pixel(view, r - 1, b, soft);
	Pixel(view, r, b - 1, soft);
}


void
DrawRoundBox(BView* view, BRect rect, rgb_color border, rgb_color top, rgb_color bottom,
	rgb_color background)
{
	int32 l = static_cast<int32>(std::lround(rect.left));
	int32 t = static_cast<int32>(std::lround(rect.top));
	int32 r = static_cast<int32>(std::lround(rect.right));
	int32 b = static_cast<int32>(std::lround(rect.bottom));
	if (r - l < 4 || b - t < 4) {
		view->SetHighColor(Mix(top, bottom, 0.5f));
		view->FillRect(BRect(l, t, r, b));
		StrokeRoundBox(view, rect, border, background);
		return;
	}
	// Counts the rows between the two border rows. With t = 0 and b = 10 there are 9: row 1 gets
	// the amount 0 and row 9 gets 8 / 8 = 1, so both end colours appear in full.
	int32 rows = b - t - 1;
	for (int32 y = t + 1; y <= b - 1; y++) {
		float amount = rows > 1 ? float(y - t - 1) / float(rows - 1) : 0.0f;
		rgb_color color = Mix(top, bottom, amount);
		// The first and last inner rows start one pixel further in, because the diagonal corner
		// pixels of the outline belong there.
		int32 inset = (y == t + 1 || y == b - 1) ? 2 : 1;
		HLine(view, l + inset, r - inset, y, color);
	}
	// Drawn after the fill, so the outline lies on top.
	StrokeRoundBox(view, rect, border, background);
}


void
DrawEntryBox(BView* view, BRect rect, bool focused, bool enabled, rgb_color background)
{
	rgb_color fill = enabled ? ui_color(B_DOCUMENT_BACKGROUND_COLOR)
		: Mix(ui_color(B_DOCUMENT_BACKGROUND_COLOR), background, 0.6f);
	rgb_color border = ui_color(B_CONTROL_BORDER_COLOR);
	if (!enabled)
		border = Mix(border, background, 0.5f);
	// Comes after the disabled case, so the focus colour replaces any other border colour.
	if (focused)
		border = ui_color(B_KEYBOARD_NAVIGATION_COLOR);

	view->SetHighColor(fill);
	view->FillRect(rect.InsetByCopy(1, 1));
	// The outline has to follow the fill, since its diagonal corner pixels lie inside the filled
	// area.
	StrokeRoundBox(view, rect, border, background);

	BRect inner = rect.InsetByCopy(1, 1);
	if (focused) {
		// A second, lighter ring makes the focus easy to see without looking heavy.
		rgb_color ring = Mix(ui_color(B_KEYBOARD_NAVIGATION_COLOR), fill, 0.55f);
		view->SetHighColor(ring);
		view->StrokeRect(inner);
	} else if (enabled) {
		// A faint inner shadow along the top makes the box read as sunken.
		HLine(view, static_cast<int32>(inner.left), static_cast<int32>(inner.right),
			static_cast<int32>(inner.top), Mix(fill, border, 0.30f));
	}
}


float
LineHeight(const BFont& font)
{
	font_height height;
	font.GetHeight(&height);
	// Rounded up to whole pixels so that no part of a line is cut off.
	return std::ceil(height.ascent + height.descent + height.leading);
}


float
Baseline(BRect rect, const BFont& font)
{
	font_height height;
	font.GetHeight(&height);
	float textHeight = height.ascent + height.descent;
	// BRect::Height() is bottom minus top, one less than the rows covered.
	float boxHeight = rect.Height() + 1;
	// Leading is left out, so only the glyphs are centred. With rect.top = 0, a box of 24 rows,
	// ascent 10 and descent 3, this is floor(5.5 + 10 + 0.5) = 16.
	return std::floor(rect.top + (boxHeight - textHeight) / 2 + height.ascent + 0.5f);
}


void
ButtonSize(const BFont& font, const char* label, float* width, float* height)
{
	float labelWidth = label != NULL ? font.StringWidth(label) : 0;
	// Leaves 14 pixels on each side of the label. Labels up to 47 pixels wide get the minimum of
	// 75, returned as 74; a label of 60.3 gives 61 + 28 = 89, returned as 88.
	float w = std::ceil(labelWidth) + 28;
	if (w < 75)
		w = 75;
	if (width != NULL)
		*width = w - 1;
	// A line height of 15 gives 26 rows, returned as 25; the least is 24 rows, returned as 23.
	if (height != NULL)
		*height = std::max(LineHeight(font) + 11, 24.0f) - 1;
}


float
EntryHeight(const BFont& font)
{
	return std::max(LineHeight(font) + 8, 22.0f);
}


void
DrawButton(BView* view, BRect bounds, const char* label, uint32 flags, rgb_color background)
{
	bool pressed = (flags & BUTTON_PRESSED) != 0;
	bool disabled = (flags & BUTTON_DISABLED) != 0;
	// Disabled rules out the focus and hover looks, and a press rules out hover, whatever flags
	// the caller passes.
	bool focused = (flags & BUTTON_FOCUSED) != 0 && !disabled;
	bool isDefault = (flags & BUTTON_DEFAULT) != 0;
	bool hover = (flags & BUTTON_HOVER) != 0 && !disabled && !pressed;

	rgb_color navigation = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
	// The outer pixel is kept free on every button, so the face does not move or change size when
	// the default ring comes or goes.
	BRect face = bounds.InsetByCopy(1, 1);

	if (isDefault) {
		// The default button wears a darker ring in the outer pixel.
		StrokeRoundBox(view, bounds, Mix(background, make_color(70, 70, 70),
			disabled ? 0.35f : 0.75f), background);
	}

	rgb_color border = ui_color(B_CONTROL_BORDER_COLOR);
	rgb_color top = make_color(253, 253, 253);
	rgb_color bottom = make_color(226, 226, 226);
	if (hover) {
		top = make_color(255, 255, 255);
		bottom = make_color(234, 236, 240);
	}
	// The order of these cases matters: a press replaces the plain colours, disabled then fades
	// whatever was chosen, and focus has the last word on the border.
	if (pressed) {
		top = make_color(196, 198, 202);
		bottom = make_color(214, 216, 220);
		border = make_color(120, 120, 124);
	}
	if (disabled) {
		top = Mix(top, background, 0.5f);
		bottom = Mix(bottom, background, 0.5f);
		border = Mix(border, background, 0.5f);
	}
	if (isDefault && !disabled)
		border = Mix(border, make_color(70, 70, 70), 0.5f);
	if (focused)
		border = navigation;

	// The corners of the face touch the default ring when there is one, so they are softened
	// towards a darker colour.
	rgb_color around = isDefault ? Mix(background, make_color(70, 70, 70), 0.4f) : background;
	DrawRoundBox(view, face, border, top, bottom, around);
	if (focused) {
		rgb_color ring = Mix(navigation, top, 0.6f);
		BRect inner = face.InsetByCopy(1, 1);
		view->SetHighColor(ring);
		// Each line stops one pixel short of the inner corners, which keeps the focus ring clear
		// of the rounded border.
		view->StrokeLine(BPoint(inner.left + 1, inner.top), BPoint(inner.right - 1, inner.top));
		view->StrokeLine(BPoint(inner.left + 1, inner.bottom),
			BPoint(inner.right - 1, inner.bottom));
		view->StrokeLine(BPoint(inner.left, inner.top + 1),
			BPoint(inner.left, inner.bottom - 1));
		view->StrokeLine(BPoint(inner.right, inner.top + 1),
			BPoint(inner.right, inner.bottom - 1));
	}

	if (label == NULL || label[0] == '\0')
		return;
	BFont font;
	view->GetFont(&font);
	float textWidth = font.StringWidth(label);
	// Centres the label to the nearest whole pixel. A face from 1 to 73 is 73 pixels wide, so a
	// text of 40 starts at floor(1 + 16.5 + 0.5) = 18.
	float x = std::floor(face.left + (face.Width() + 1 - textWidth) / 2 + 0.5f);
	float y = Baseline(face, font);
	// The label moves with the face, down and to the right, so the button seems to sink.
	if (pressed) {
		x += 1;
		y += 1;
	}
	rgb_color text = ui_color(B_CONTROL_TEXT_COLOR);
	if (disabled)
		text = Mix(text, background, 0.55f);
	view->SetHighColor(text);
	view->SetLowColor(Mix(top, bottom, 0.5f));
	view->DrawString(label, BPoint(x, y));
}

}	// namespace ControlLook
}	// namespace BPrivate

/*
 * Shows a line of text that the user cannot edit, placed by its alignment within the view's
 * bounds. The setters redraw only when the value really changes, and nothing is measured ahead:
 * Draw and GetPreferredSize ask the current font each time.
 */
#include <StringView.h>

#include <cmath>

#include "ControlLook.h"

using namespace BPrivate;


BStringView::BStringView(BRect frame, const char* name, const char* text,
	uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags),
	fText(text != NULL ? text : ""),
	fAlign(B_ALIGN_LEFT)
{
}


BStringView::~BStringView()
{
}


void
BStringView::SetText(const char* text)
{
	if (text == NULL)
		text = "";
	// Setting the same text again costs no redraw, so callers may refresh a view often.
	if (fText == text)
		return;
	fText = text;
	Invalidate();
}


const char*
BStringView::Text() const
{
	return fText.String();
}


void
BStringView::SetAlignment(alignment flag)
{
	if (flag == fAlign)
		return;
	fAlign = flag;
	Invalidate();
}


alignment
BStringView::Alignment() const
{
	return fAlign;
}


void
BStringView::AttachedToWindow()
{
	ControlLook::SetParentBackground(this);
	BView::AttachedToWindow();
}


void
BStringView::Draw(BRect)
{
	if (fText.IsEmpty())
		return;
	BFont font;
	GetFont(&font);
	BRect bounds = Bounds();
	float width = font.StringWidth(fText.String());
	// The right edge of bounds is itself a pixel, hence the + 1: in bounds from 0 to 99, text 40
	// wide starts at 60 when right-aligned and at 30 when centred.
	float x = bounds.left;
	if (fAlign == B_ALIGN_RIGHT)
		x = bounds.right + 1 - width;
	else if (fAlign == B_ALIGN_CENTER)
		x = bounds.left + (bounds.Width() + 1 - width) / 2;
	SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
	DrawString(fText.String(), BPoint(std::floor(x + 0.5f), ControlLook::Baseline(bounds, font)));
}


void
BStringView::GetPreferredSize(float* width, float* height)
{
	BFont font;
	GetFont(&font);
	font_height metrics;
	font.GetHeight(&metrics);
	if (width != NULL)
		*width = std::ceil(font.StringWidth(fText.String()));
	if (height != NULL)
		*height = std::ceil(metrics.ascent + metrics.descent + metrics.leading);
}


void
BStringView::ResizeToPreferred()
{
	BView::ResizeToPreferred();
}

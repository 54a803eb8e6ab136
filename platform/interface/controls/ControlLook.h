#ifndef _CONTROL_LOOK_H
#define _CONTROL_LOOK_H

#include <Font.h>
#include <GraphicsDefs.h>
#include <Rect.h>

class BView;

namespace BPrivate {

// The one look shared by every control: colours and the few shapes they are built from.
namespace ControlLook {

rgb_color	Mix(rgb_color a, rgb_color b, float amountOfB);

// Gives a view its parent's background as view and low colour (the panel colour
// without a parent or under a transparent one).
void		SetParentBackground(BView* view);

// A rounded box with a 1-pixel border and a vertical gradient from top to bottom.
// background is what lies around it, used to soften the corners.
void		DrawRoundBox(BView* view, BRect rect, rgb_color border, rgb_color top,
				rgb_color bottom, rgb_color background);

// Only the rounded 1-pixel outline of such a box.
void		StrokeRoundBox(BView* view, BRect rect, rgb_color border, rgb_color background);

// The white entry box of a text field, sunken, with the focus mark when focused.
void		DrawEntryBox(BView* view, BRect rect, bool focused, bool enabled,
				rgb_color background);

// The push button face, with its label centred.
enum {
	BUTTON_PRESSED	= 0x01,
	BUTTON_DISABLED	= 0x02,
	BUTTON_FOCUSED	= 0x04,
	BUTTON_DEFAULT	= 0x08,
	BUTTON_HOVER	= 0x10
};
void		DrawButton(BView* view, BRect bounds, const char* label, uint32 flags,
				rgb_color background);

// Baseline that centres one line of font vertically in rect.
float		Baseline(BRect rect, const BFont& font);
float		LineHeight(const BFont& font);

// Preferred button size for a label (the values passed to ResizeTo()).
void		ButtonSize(const BFont& font, const char* label, float* width, float* height);
// Height of a one-line entry box (the ResizeTo() value).
float		EntryHeight(const BFont& font);

}	// namespace ControlLook

}	// namespace BPrivate

#endif	// _CONTROL_LOOK_H

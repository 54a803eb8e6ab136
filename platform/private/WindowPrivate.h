#ifndef _PRIVATE_WINDOW_PRIVATE_H
#define _PRIVATE_WINDOW_PRIVATE_H

#include <Rect.h>
#include <SupportDefs.h>

#include <vector>

class BMessage;
class BView;
class BWindow;

namespace BPrivate {

// Reaches into a window for the platform's own widgets and tests.
class WindowAccess {
public:
	// The display surface of the window (-1 before it has one).
	static	int32			Surface(const BWindow* window);

	// Hands a B_KEY_DOWN message to the default button as if Enter had been pressed on it
	// (a text field calls this after it took Enter itself). False without a default button.
	static	bool			PressDefaultButton(BWindow* window, BMessage* keyMessage);

	// Makes any view the default button, and reads it back (tests; real buttons use
	// SetDefaultButton() and DefaultButton(), which are the controls kit's).
	static	void			SetDefaultButtonView(BWindow* window, BView* view);
	static	BView*			DefaultButtonView(BWindow* window);
};

// Shared by the window's own source files (lifecycle, input routing, update cycle).

// Asks the window's thread to run the update cycle (posted when something was invalidated
// from outside a dispatch, and at Show()).
const uint32 kUpdateMessage = '_UPD';

// Modal-app windows now on screen: they take the input of every other window.
void AddShownModal(BWindow* window);
void RemoveShownModal(BWindow* window);

// Dirty regions are lists of disjoint rectangles on whole pixels (inclusive edges).

// Rounds a rectangle out to the whole pixels it touches.
BRect PixelAlign(BRect rect);

// Adds rect (already pixel-aligned) to the region, keeping the rectangles disjoint and
// joining neighbours that form a rectangle; a region grown too fragmented becomes its
// bounding box.
void IncludeRect(std::vector<BRect>& region, BRect rect);

// The part of a rectangle outside another, as up to four disjoint rectangles appended
// to out (pixel-aligned input).
void SubtractRect(BRect from, BRect minus, std::vector<BRect>& out);

// The bounding box of a region (an invalid rectangle when empty).
BRect RegionFrame(const std::vector<BRect>& region);

}	// namespace BPrivate

#endif	// _PRIVATE_WINDOW_PRIVATE_H

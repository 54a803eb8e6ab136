#ifndef WINDOW_TEST_SUPPORT_H
#define WINDOW_TEST_SUPPORT_H

// The window tests' own pieces on top of the test kit: an application that is never run
// (windows have their own threads), a view that fills itself, and test colours.

#include "TestKit.h"

#include <Application.h>
#include <View.h>

#include <gtest/gtest.h>

namespace WindowTest {

using namespace TestKit;

inline BApplication*
App()
{
	return TestKit::Application();
}

// A view that fills its bounds (or a chosen rectangle) with a colour in Draw().
class FillView : public BView {
public:
	FillView(BRect frame, const char* name, rgb_color color,
			uint32 mode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW)
		:
		BView(frame, name, mode, flags),
		color(color)
	{
		SetViewColor(B_TRANSPARENT_COLOR);
	}

	virtual void Draw(BRect updateRect)
	{
		draws++;
		lastUpdate = updateRect;
		SetHighColor(color);
		FillRect(fill.IsValid() ? fill : Bounds());
	}

	rgb_color color;
	BRect fill;			// invalid: the bounds
	int32 draws = 0;
	BRect lastUpdate;
};

inline const rgb_color kWhite = make_color(255, 255, 255);
inline const rgb_color kRed = make_color(220, 20, 30);
inline const rgb_color kGreen = make_color(20, 200, 40);
inline const rgb_color kBlue = make_color(30, 40, 210);

}	// namespace WindowTest

#endif	// WINDOW_TEST_SUPPORT_H

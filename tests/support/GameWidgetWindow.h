#ifndef GAME_WIDGET_WINDOW_H
#define GAME_WIDGET_WINDOW_H

#include "TestKit.h"

// A plain window that holds one widget under test and runs test code in its own thread,
// where the game would call the widget (see TestKit::Window::Call).
class GameWidgetWindow : public TestKit::Window {
public:
	GameWidgetWindow(BRect frame = BRect(50, 50, 249, 149))
		:
		TestKit::Window(frame, "widget", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
			B_NOT_RESIZABLE)
	{
	}
};

#endif	// GAME_WIDGET_WINDOW_H

/*
 * Hands out MainWindow's own view pointers and its face value, without taking a lock or checking
 * for a null window. GameHarness builds its field, counter, timer, face and menu helpers on these.
 */
#ifndef GAME_TEST_ACCESS_H
#define GAME_TEST_ACCESS_H

#include "MainWindow.h"

// Declarations suffice for returning pointers; code that uses the views includes their headers.
class BMenuBar;
class BitmapButton;
class CounterView;
class FieldView;
class TimerView;

// Reaches the main window's views for tests; callers hold the window's lock.
class GameTestAccess {
public:
	static FieldView* Field(MainWindow* window) { return window->fFieldView; }
	static TimerView* Timer(MainWindow* window) { return window->fTimerView; }
	static CounterView* Counter(MainWindow* window) { return window->fCounterView; }
	static BitmapButton* Face(MainWindow* window) { return window->fFaceButton; }
	static BMenuBar* MenuBar(MainWindow* window) { return window->fMenuBar; }
	static BMenu* ThemeMenu(MainWindow* window) { return window->fThemeMenu; }
	static uint8 FaceValue(MainWindow* window) { return window->fFace; }
};

#endif	// GAME_TEST_ACCESS_H

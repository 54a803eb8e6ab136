/*
 * Gives dialogs a background view for their controls and keeps their windows within reach on the
 * main screen. Both constructors run ZWindowInit, so a derived constructor can add to the
 * background view at once. Centring waits for Show, when the derived class has set its final size.
 * fScreenFrame is a stored copy, which WorkspaceActivated and ScreenChanged renew before they call
 * ConstrainToScreen.
 */
#include "ZWindow.h"

#include <InterfaceDefs.h>
#include <Screen.h>
#include <View.h>

#include <algorithm>

namespace {

// How much of a dialog stays reachable after the screen changed under it.
const float kTopMargin = 25;
const float kRightMargin = 35;
const float kLeftMargin = 25;

BRect
MainScreenFrame()
{
	return BScreen(B_MAIN_SCREEN_ID).Frame();
}

}	// namespace

ZWindow::ZWindow(BRect frame, const char* title, window_type type, uint32 flags,
	uint32 workspace)
	:
	BWindow(frame, title, type, flags | B_ASYNCHRONOUS_CONTROLS, workspace),
	fScreenFrame(MainScreenFrame()),
	fCenterOnShow(false),
	fBackgroundView(nullptr)
{
	ZWindowInit();
}

ZWindow::ZWindow(BRect frame, const char* title, window_look look, window_feel feel,
	uint32 flags, uint32 workspace)
	:
	BWindow(frame, title, look, feel, flags | B_ASYNCHRONOUS_CONTROLS, workspace),
	fScreenFrame(MainScreenFrame()),
	fCenterOnShow(false),
	fBackgroundView(nullptr)
{
	ZWindowInit();
}

ZWindow::~ZWindow()
{
}

void
ZWindow::ZWindowInit()
{
	// B_FOLLOW_ALL keeps the view as large as the window when a dialog resizes itself.
	fBackgroundView = new BView(Bounds(), "background_view", B_FOLLOW_ALL, B_WILL_DRAW);
	AddChild(fBackgroundView);
	fBackgroundView->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

BView*
ZWindow::GetBackgroundView()
{
	return fBackgroundView;
}

void
ZWindow::SetBackgroundColor(uint8 red, uint8 green, uint8 blue)
{
	SetBackgroundColor(make_color(red, green, blue, 255));
}

void
ZWindow::SetBackgroundColor(const rgb_color& color)
{
	fBackgroundView->SetViewColor(color);
	// Setting the view colour does not repaint what is already on screen.
	fBackgroundView->Invalidate();
}

rgb_color
ZWindow::GetBackgroundColor() const
{
	return fBackgroundView->ViewColor();
}

void
ZWindow::MakeCenteredOnShow(bool value)
{
	fCenterOnShow = value;
}

bool
ZWindow::IsCenteredOnShow() const
{
	return fCenterOnShow;
}

void
ZWindow::Show()
{
	if (fCenterOnShow)
		MoveToCenter();
	BWindow::Show();
}

void
ZWindow::MoveToCenter()
{
	BRect frame = Frame();
	// With the screen's right edge at 1023, a window 300 wide gets x = 361.5; one 1200 wide gets
	// -88.5, which is raised to the screen's left edge below.
	float x = (fScreenFrame.right - (frame.right - frame.left)) * 0.5f;
	float y = (fScreenFrame.bottom - (frame.bottom - frame.top)) * 0.5f;
	// A window larger than the screen keeps its title and top-left controls on it.
	MoveTo(std::max(fScreenFrame.left, x), std::max(fScreenFrame.top, y));
}

void
ZWindow::ConstrainToScreen()
{
	BRect frame = Frame();

	float top = frame.top;
	if (top < kTopMargin) {
		MoveTo(frame.left, kTopMargin);
		top = kTopMargin;
	} else if (top > fScreenFrame.bottom) {
		// Fallen below the screen: lift it so that a strip as tall as the top margin shows
		// and can be grabbed again.
		top = fScreenFrame.bottom - kTopMargin;
		if (top < kTopMargin)
			top = kTopMargin;
		MoveTo(frame.left, top);
	}

	// frame still holds the position from before any move above, so the sideways moves pass top
	// instead of frame.top, which would undo the vertical correction. A window 300 wide at left
	// -290 shows only 10 of its width and moves to -275, where 25 show.
	float left = frame.left;
	float width = frame.right - frame.left;
	if (left > fScreenFrame.right - kRightMargin)
		MoveTo(fScreenFrame.right - kRightMargin, top);
	else if (left < 0 && left + width < kLeftMargin)
		MoveTo(kLeftMargin - width, top);
}

void
ZWindow::WorkspaceActivated(int32, bool active)
{
	if (!active)
		return;
	fScreenFrame = MainScreenFrame();
	ConstrainToScreen();
}

void
ZWindow::ScreenChanged(BRect, color_space)
{
	fScreenFrame = MainScreenFrame();
	ConstrainToScreen();
}

void
ZWindow::Zoom(BPoint origin, float width, float height)
{
	BWindow::Zoom(origin, width, height);
}

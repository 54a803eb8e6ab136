#ifndef ZWINDOW_H
#define ZWINDOW_H

#include <Window.h>

class BView;

// Base of the game's dialogs: a panel-coloured background view for the controls, centring
// on show, and pulling the window back on screen when the screen or workspace changes.
class ZWindow : public BWindow {
public:
							ZWindow(BRect frame, const char* title, window_type type,
								uint32 flags, uint32 workspace = B_CURRENT_WORKSPACE);
							ZWindow(BRect frame, const char* title, window_look look,
								window_feel feel, uint32 flags,
								uint32 workspace = B_CURRENT_WORKSPACE);
	virtual					~ZWindow();

	virtual	void			WorkspaceActivated(int32 workspace, bool active);
	virtual	void			Zoom(BPoint origin, float width, float height);
	virtual	void			ScreenChanged(BRect frame, color_space mode);
	virtual	void			Show();

			BView*			GetBackgroundView();
			void			SetBackgroundColor(uint8 red, uint8 green, uint8 blue);
			void			SetBackgroundColor(const rgb_color& color);
			rgb_color		GetBackgroundColor() const;

			void			MakeCenteredOnShow(bool value);
			bool			IsCenteredOnShow() const;

			void			MoveToCenter();
			void			ConstrainToScreen();

private:
			void			ZWindowInit();

			BRect			fScreenFrame;
			bool			fCenterOnShow;
			BView*			fBackgroundView;
};

#endif	// ZWINDOW_H

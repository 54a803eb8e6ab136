#ifndef MAIN_WINDOW_H
#define MAIN_WINDOW_H

#include <Window.h>

#include "GameStyle.h"

class BMenu;
class BMenuBar;
class BitmapButton;
class CounterView;
class FieldView;
class TimerView;

// The game's one main window: menus, mine counter, face button, timer and play field.
class MainWindow : public BWindow {
public:
							MainWindow(BRect frame);
	virtual					~MainWindow();

	virtual	void			MessageReceived(BMessage* message);
	virtual	bool			QuitRequested();
	virtual	void			WindowActivated(bool active);

			void			SetFace(int32 face);
			void			HighScoreCheck();
			void			SetTheme(const char* name);
			void			ResetLayout();
			void			SetupGame();

	// Usable without a window too: main() saves once more after the last window closed.
	static	void			LoadSettings();
	static	void			SaveSettings();

private:
	friend class GameTestAccess;

			void			_BuildMenus();
			void			_FitToField();
			bool			_FitBoardToScreen();
			bool			_FitBoardTile(const GameStyle::Metrics& metrics, BRect* tile);
			void			_ShowStyleSprites();
			void			_TogglePause();
			void			_SetDifficulty(int32 level);
			void			_SonarPenalty();

			BitmapButton*	fFaceButton;
			uint8			fFace;
			TimerView*		fTimerView;
			FieldView*		fFieldView;
			CounterView*	fCounterView;
			BMenuBar*		fMenuBar;
			BMenu*			fThemeMenu;
};

#endif	// MAIN_WINDOW_H

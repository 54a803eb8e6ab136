#include "MainWindow.h"

#include <Application.h>
#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <Screen.h>

#include "AboutWindow.h"
#include "BitmapButton.h"
#include "BoardFit.h"
#include "CounterView.h"
#include "CustomWindow.h"
#include "FieldView.h"
#include "GameStyle.h"
#include "Globals.h"
#include "NewScoreWindow.h"
#include "ScoreWindow.h"
#include "Settings.h"
#include "TimerView.h"

#include <algorithm>
#include <cmath>

namespace {

// The face button's up and down images for a face value; any other value shows the smiley.
void
FaceSprites(int32 face, BBitmap** up, BBitmap** down)
{
	switch (face) {
		case FACE_WORRY:
			*up = gGameStyle->Worry();
			*down = gGameStyle->SmileyDown();
			break;
		case FACE_WIN:
			*up = gGameStyle->WinUp();
			*down = gGameStyle->WinDown();
			break;
		case FACE_LOSE:
			*up = gGameStyle->LoseUp();
			*down = gGameStyle->LoseDown();
			break;
		default:
			*up = gGameStyle->SmileyUp();
			*down = gGameStyle->SmileyDown();
			break;
	}
}

}	// namespace


MainWindow::MainWindow(BRect frame)
	:
	BWindow(frame, "Talvane", B_TITLED_WINDOW, B_NOT_RESIZABLE, B_CURRENT_WORKSPACE),
	fFaceButton(NULL),
	fFace(FACE_SMILEY),
	fTimerView(NULL),
	fFieldView(NULL),
	fCounterView(NULL),
	fMenuBar(NULL),
	fThemeMenu(NULL)
{
	LoadSettings();

	BView* back = new BView(Bounds(), "back", B_FOLLOW_ALL, B_WILL_DRAW);
	back->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(back);

	BRect barFrame = Bounds();
	barFrame.bottom = 20.0;
	fMenuBar = new BMenuBar(barFrame, "menubar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
		B_ITEMS_IN_ROW, true);
	_BuildMenus();
	back->AddChild(fMenuBar);

	fCounterView = new CounterView();
	fCounterView->MoveTo(10, fMenuBar->Frame().bottom + 5);
	back->AddChild(fCounterView);

	BBitmap* smiley = gGameStyle->SmileyUp();
	fFaceButton = new BitmapButton(smiley != NULL ? smiley->Bounds() : BRect(0, 0, 23, 23),
		"smiley", smiley, gGameStyle->SmileyDown(), new BMessage(M_NEW_GAME), false,
		B_FOLLOW_TOP | B_FOLLOW_H_CENTER, B_WILL_DRAW | B_NAVIGABLE);
	back->AddChild(fFaceButton);

	fTimerView = new TimerView();
	fTimerView->SetResizingMode(B_FOLLOW_RIGHT | B_FOLLOW_TOP);
	back->AddChild(fTimerView);

	fFieldView = new FieldView(gDifficulty);
	back->AddChild(fFieldView);
	fFieldView->MakeFocus(true);

	fCounterView->SetCount(fFieldView->MineCount());

	ResetLayout();
}


MainWindow::~MainWindow()
{
}


void
MainWindow::_BuildMenus()
{
	BMenu* game = new BMenu("Game", B_ITEMS_IN_COLUMN);
	game->AddItem(new BMenuItem("New", new BMessage(M_NEW_GAME), 'N'));
	game->AddSeparatorItem();
	game->AddItem(new BMenuItem("Pause Game", new BMessage(M_PAUSE_GAME), 'P',
		B_COMMAND_KEY));
	game->AddSeparatorItem();
	game->AddItem(new BMenuItem("High Scores…", new BMessage(M_SHOW_SCORES)));
	game->AddSeparatorItem();
	game->AddItem(new BMenuItem("About Talvane…", new BMessage(B_ABOUT_REQUESTED)));
	fMenuBar->AddItem(game);

	BMenu* settings = new BMenu("Settings", B_ITEMS_IN_COLUMN);

	BMenu* difficulty = new BMenu("Difficulty", B_ITEMS_IN_COLUMN);
	static const char* kLevels[3] = {"Beginner", "Intermediate", "Expert"};
	for (int32 level = 0; level < 3; level++) {
		BMessage* message = new BMessage(M_SET_DIFFICULTY);
		message->AddInt32("level", level);
		difficulty->AddItem(new BMenuItem(kLevels[level], message));
	}
	difficulty->AddItem(new BMenuItem("Custom…", new BMessage(M_SHOW_CUSTOM)));
	BMenuItem* marked = difficulty->ItemAt(gDifficulty);
	if (marked != NULL)
		marked->SetMarked(true);
	settings->AddItem(difficulty);

	fThemeMenu = new BMenu("Theme", B_ITEMS_IN_COLUMN);
	for (int32 i = 0; i < gGameStyle->CountStyles(); i++) {
		const char* name = gGameStyle->StyleAt(i);
		BMessage* message = new BMessage(M_SET_THEME);
		message->AddString("name", name);
		fThemeMenu->AddItem(new BMenuItem(name, message));
	}
	fThemeMenu->SetRadioMode(true);
	BMenuItem* current = fThemeMenu->FindItem(gGameStyle->StyleName());
	if (current != NULL)
		current->SetMarked(true);
	settings->AddItem(fThemeMenu);

	settings->AddSeparatorItem();
	BMenuItem* sounds = new BMenuItem("Play Sounds", new BMessage(M_TOGGLE_SOUNDS));
	sounds->SetMarked(gPlaySounds);
	settings->AddItem(sounds);
	fMenuBar->AddItem(settings);
}


void
MainWindow::ResetLayout()
{
	_FitBoardToScreen();

	BRect bounds = Bounds();
	BRect smiley = gGameStyle->SmileyUp() != NULL
		? gGameStyle->SmileyUp()->Bounds() : fFaceButton->Bounds();

	fTimerView->MoveTo(bounds.right - 10 - fTimerView->Bounds().Width(),
		fCounterView->Frame().top);

	fFaceButton->ResizeTo(smiley.Width(), smiley.Height());
	fFaceButton->MoveTo((bounds.Width() - smiley.Width()) * 0.5f, fCounterView->Frame().top);

	float bottom = fFaceButton->Frame().bottom < fCounterView->Frame().bottom
		? fCounterView->Frame().bottom : fFaceButton->Frame().bottom;
	fFieldView->MoveTo(10, bottom + 10);

	_FitToField();
}


// The tile a board laid out with these images is drawn with so that the window fits the
// screen; false when even the smallest tile does not.
bool
MainWindow::_FitBoardTile(const GameStyle::Metrics& metrics, BRect* tile)
{
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	// The layout of ResetLayout: the status row 5 under the menu bar, the field 10 under
	// the row's taller widget, 10-unit margins around the field.
	float fieldTop = fMenuBar->Frame().bottom + 5
		+ std::max(metrics.digit.Height(), metrics.face.Height()) + 10;
	int32 roomWidth = static_cast<int32>(screen.Width() + 1) - 20;
	int32 roomHeight = static_cast<int32>(std::floor(screen.Height() + 1 - fieldTop)) - 10;
	return FitBoardTile(metrics.tile, fFieldView->Columns(), fFieldView->Rows(), roomWidth,
		roomHeight, tile);
}


// A board that does not fit the screen at the theme's tile size is drawn with smaller
// tiles; one that would need tiles too small for the theme's images shows the built-in
// images, which fit more (their faces and digits are small) and stay readable when
// shrunk. A board that fits is drawn as the theme has it. True when the sprites changed.
bool
MainWindow::_FitBoardToScreen()
{
	BRect tile;
	bool themeFits = _FitBoardTile(gGameStyle->ThemeMetrics(), &tile);
	bool replaced = gGameStyle->ShowThemeImages(themeFits);
	if (replaced)
		_ShowStyleSprites();
	if (!gGameStyle->ShowsThemeImages())
		_FitBoardTile(gGameStyle->ShownMetrics(), &tile);
	if (tile != gGameStyle->TileSize()) {
		gGameStyle->SetBoardTileSize(tile);
		fFieldView->TileSizeChanged();
	}
	return replaced;
}


// The counter, the timer and the face button take the current sprites.
void
MainWindow::_ShowStyleSprites()
{
	fCounterView->StyleChanged();
	fTimerView->StyleChanged();

	// A worried face belongs to a press that the theme switch has ended: show the smiley.
	BBitmap* up;
	BBitmap* down;
	FaceSprites(fFace == FACE_WORRY ? static_cast<int32>(FACE_SMILEY) : fFace, &up, &down);
	fFaceButton->SetBitmaps(up, down);
	// The button no longer holds any face of the previous theme.
	gGameStyle->ReleaseRetiredFaces();
}


// The window fits the field with a 10-unit margin, but is never narrower than its menus (a
// theme of tiny tiles would hide "Settings"); the field then stays on the left and the
// counter, face and timer follow the width by their resizing modes. A window that no
// longer fits the screen where it is moves left and up just enough, never past the
// screen's top-left corner, so the menu bar always stays on screen.
void
MainWindow::_FitToField()
{
	float menusWidth;
	fMenuBar->GetPreferredSize(&menusWidth, NULL);
	float width = std::max(fFieldView->Frame().right + 10, menusWidth);
	ResizeTo(width, fFieldView->Frame().bottom + 10);

	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	BRect frame = Frame();
	float left = frame.left;
	float top = frame.top;
	if (frame.right > screen.right)
		left = std::max(screen.left, left - (frame.right - screen.right));
	if (frame.bottom > screen.bottom)
		top = std::max(screen.top, top - (frame.bottom - screen.bottom));
	if (left != frame.left || top != frame.top)
		MoveTo(left, top);
}


void
MainWindow::SetFace(int32 face)
{
	BBitmap* up;
	BBitmap* down;
	FaceSprites(face, &up, &down);
	fFaceButton->SetBitmaps(up, down);
	if (face == FACE_WIN) {
		fTimerView->SetState(TIMER_STOP);
		HighScoreCheck();
	} else if (face == FACE_LOSE)
		fTimerView->SetState(TIMER_STOP);
	fFace = static_cast<uint8>(face & 0xff);
}


void
MainWindow::HighScoreCheck()
{
	uint16 time = fTimerView->GetTime();
	int32 level = gDifficulty;
	// Records exist for the three fixed levels only.
	if (level < DIFFICULTY_BEGINNER || level > DIFFICULTY_EXPERT)
		return;
	if (time >= gBestTimes[level].Time())
		return;
	if (gCheatMode)
		return;
	(new NewScoreWindow(time, level))->Show();
}


void
MainWindow::SetTheme(const char* name)
{
	gGameStyle->SetStyle(name);

	fFieldView->StyleChanged();
	_ShowStyleSprites();
	ResetLayout();

	// Only the Theme menu: a theme named like another item must not mark that item.
	BMenuItem* item = fThemeMenu->FindItem(gGameStyle->StyleName());
	if (item != NULL)
		item->SetMarked(true);
}


void
MainWindow::SetupGame()
{
	BMenuItem* pause = fMenuBar->FindItem(M_PAUSE_GAME);
	if (pause != NULL)
		pause->SetMarked(false);
	fFieldView->SetPauseMode(false);

	fTimerView->SetState(TIMER_RESET);
	fFieldView->SetDifficulty(static_cast<uint8>(gDifficulty & 0xff));
	fCounterView->SetCount(fFieldView->MineCount());
}


void
MainWindow::_TogglePause()
{
	BMenuItem* item = fMenuBar->FindItem(M_PAUSE_GAME);
	if (fTimerView->GetState() == TIMER_START) {
		fTimerView->SetState(TIMER_STOP);
		if (item != NULL)
			item->SetMarked(true);
		fFieldView->SetPauseMode(true);
	} else if (item == NULL || !item->IsMarked()) {
		// A game that is not running cannot be paused.
	} else {
		fTimerView->SetState(TIMER_START);
		item->SetMarked(false);
		fFieldView->SetPauseMode(false);
	}
}


void
MainWindow::_SetDifficulty(int32 level)
{
	BMenuItem* beginner = fMenuBar->FindItem("Beginner");
	BMenu* menu = beginner != NULL ? beginner->Menu() : NULL;
	if (menu != NULL) {
		BMenuItem* marked = menu->FindMarked();
		if (marked != NULL)
			marked->SetMarked(false);
		BMenuItem* item = menu->ItemAt(level);
		if (item != NULL)
			item->SetMarked(true);
	}
	gDifficulty = level;
	SetupGame();
}


void
MainWindow::_SonarPenalty()
{
	fTimerView->SetState(TIMER_STOP);
	uint16 time = fTimerView->GetTime();
	fTimerView->SetTime(time > 978 ? 999 : time + 20);
	fTimerView->SetState(TIMER_START);
}


void
MainWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case M_NEW_GAME:
			SetFace(FACE_SMILEY);
			SetupGame();
			break;

		case M_PAUSE_GAME:
			_TogglePause();
			break;

		case M_SHOW_SCORES:
			(new ScoreWindow())->Show();
			break;

		case M_SHOW_CUSTOM:
			(new CustomWindow())->Show();
			break;

		case B_ABOUT_REQUESTED:
			(new AboutWindow())->Show();
			break;

		case M_SET_DIFFICULTY:
		{
			int32 level;
			if (message->FindInt32("level", &level) != B_OK)
				break;
			// No sender of ours asks for another level; a stray one would lay no board.
			if (level < DIFFICULTY_BEGINNER || level > DIFFICULTY_CUSTOM)
				break;
			_SetDifficulty(level);
			break;
		}

		case M_SET_THEME:
		{
			const char* name;
			if (message->FindString("name", &name) == B_OK)
				SetTheme(name != NULL ? name : "");
			break;
		}

		case M_TOGGLE_SOUNDS:
		{
			gPlaySounds = !gPlaySounds;
			BMenuItem* item = fMenuBar->FindItem(M_TOGGLE_SOUNDS);
			if (item != NULL)
				item->SetMarked(!item->IsMarked());
			break;
		}

		case M_SONAR_PENALTY:
			_SonarPenalty();
			break;

		case M_START_TIMER:
			// Only the first press of a board starts it. A release queued right behind that
			// press (a tap) may already have won or lost the game, and a finished game stays
			// finished; a second press made before this arrived changes nothing either.
			if (gGameState != GAME_NOT_STARTED)
				break;
			fTimerView->SetState(TIMER_RESET);
			fTimerView->SetState(TIMER_START);
			gGameState = GAME_IN_PROGRESS;
			break;

		case M_SIZE_CHANGED:
			// A new board may need other tiles, and with them other faces and digits.
			if (_FitBoardToScreen())
				ResetLayout();
			else
				_FitToField();
			break;

		case M_UPDATE_COUNT:
			fCounterView->SetCount(
				static_cast<uint16>(fFieldView->MineCount() - fFieldView->FlagCount()));
			break;

		default:
			BWindow::MessageReceived(message);
			break;
	}
}


void
MainWindow::WindowActivated(bool)
{
	if (fFieldView->GetGameState() != GAME_IN_PROGRESS)
		return;
	BMenuItem* item = fMenuBar->FindItem(M_PAUSE_GAME);
	if (item == NULL || !item->IsMarked())
		PostMessage(M_PAUSE_GAME);
}


bool
MainWindow::QuitRequested()
{
	SaveSettings();
	// Through a messenger: the application may be gone before a plain post returns.
	be_app_messenger.SendMessage(B_QUIT_REQUESTED);
	return true;
}


void
MainWindow::LoadSettings()
{
	LoadGameSettings();
}


void
MainWindow::SaveSettings()
{
	SaveGameSettings();
}

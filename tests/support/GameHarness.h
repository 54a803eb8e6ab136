#ifndef GAME_HARNESS_H
#define GAME_HARNESS_H

// Runs the real game (App and MainWindow) on the headless display for a test: the
// application loop on its own thread, a manual timer clock, a fresh settings folder, and
// helpers that press tiles as a player would and read back what the game shows.

#include <AppPrivate.h>
#include <Application.h>
#include <Autolock.h>
#include <Bitmap.h>
#include <HeadlessDisplay.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Messenger.h>
#include <Window.h>
#include <SoundRecorder.h>
#include <TimerClock.h>

#include "App.h"
#include "BitmapButton.h"
#include "CounterView.h"
#include "FieldView.h"
#include "FieldViewTestAccess.h"
#include "GameStyle.h"
#include "GameTestAccess.h"
#include "Globals.h"
#include "MainWindow.h"
#include "TestEnvironment.h"
#include "TestKit.h"
#include "TimerView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

class GameHarness {
public:
	// A settings folder of its own for this test; returns it.
	std::string FreshSettingsFolder()
	{
		fConfigDir = TestEnvironment::MakeTempDir("config");
		setenv("XDG_CONFIG_HOME", fConfigDir.c_str(), 1);
		return fConfigDir;
	}

	std::string SettingsFile() const { return fConfigDir + "/Talvane"; }

	// Starts the game as main() does (without the final save). The settings folder must
	// have been chosen already if the test cares about it.
	void Start()
	{
		if (fConfigDir.empty())
			FreshSettingsFolder();
		BPrivate::SetTimerClock(&fClock);
		fMain = NULL;
		std::promise<void> ready;
		fThread = std::thread([this, &ready]() {
			fApp = new App();
			fAppMessenger = BMessenger(fApp);
			// The only window yet, and nothing closes now: safe to look into.
			for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
				if (MainWindow* main = dynamic_cast<MainWindow*>(window))
					fMain = main;
			}
			ready.set_value();
			fApp->Run();
			delete fApp;
			fApp = NULL;
		});
		ready.get_future().wait();
		ASSERT_TRUE(Idle());
	}

	// An application with the theme but without the main window, for widget tests.
	void StartBare()
	{
		if (fConfigDir.empty())
			FreshSettingsFolder();
		BPrivate::SetTimerClock(&fClock);
		std::promise<void> ready;
		fThread = std::thread([this, &ready]() {
			fApp = new BApplication("application/x-vnd.zq-Talvane");
			gGameStyle = new GameStyle(NULL);
			fAppMessenger = BMessenger(fApp);
			ready.set_value();
			fApp->Run();
			delete fApp;
			fApp = NULL;
		});
		ready.get_future().wait();
	}

	void Stop()
	{
		if (fThread.joinable()) {
			// A messenger, not the looper itself: the application deletes itself on its
			// own thread once it has quit, possibly before a plain post has returned.
			fAppMessenger.SendMessage(B_QUIT_REQUESTED);
			fThread.join();
		}
		delete gGameStyle;
		gGameStyle = NULL;
		BPrivate::SetTimerClock(NULL);
	}

	// Closes the main window as the player does; the application follows and its loop
	// ends. The theme object stays, as it does in main() for the final save.
	void CloseMainWindow()
	{
		if (!fThread.joinable())
			return;
		BMessenger(Main()).SendMessage(B_QUIT_REQUESTED);
		fThread.join();
	}

	bool Running() const { return fThread.joinable(); }

	~GameHarness()
	{
		Stop();
	}

	bool Idle() { return TestKit::Idle(); }

	BPrivate::HeadlessDisplay* Display() { return BPrivate::Headless(); }
	BPrivate::ManualTimerClock& Clock() { return fClock; }

	// Moves the timer's clock on by whole seconds and lets the ticks arrive.
	void Seconds(int count)
	{
		for (int i = 0; i < count; i++)
			fClock.Advance(1000000);
		Idle();
	}

	// The main window while it is open. Other windows close on their own threads at any
	// moment, so the window list is only compared against, never looked into.
	MainWindow* Main()
	{
		if (fMain == NULL)
			return NULL;
		for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
			if (window == fMain)
				return fMain;
		}
		return NULL;
	}

	FieldView* Field() { return GameTestAccess::Field(Main()); }

	// Lays a known board into the current game (see FieldViewTestAccess::Lay).
	void Lay(const std::vector<std::string>& rows)
	{
		{
			BAutolock lock(Main());
			FieldViewTestAccess::Lay(Field(), rows);
		}
		Idle();
	}

	std::vector<std::string> Picture()
	{
		BAutolock lock(Main());
		return FieldViewTestAccess::Picture(Field());
	}

	// The screen point at the centre of a tile (or of any point in field coordinates).
	BPoint FieldPoint(BPoint fieldPoint)
	{
		BAutolock lock(Main());
		return Field()->ConvertToScreen(fieldPoint);
	}

	BPoint Tile(int32 x, int32 y)
	{
		BRect rect;
		{
			BAutolock lock(Main());
			rect = gGameStyle->TileRect(x, y);
		}
		return FieldPoint(BPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
	}

	// A click as a player makes it: press, release, with keys held throughout.
	void Click(int32 x, int32 y, uint32 buttons = B_PRIMARY_MOUSE_BUTTON, uint32 keys = 0)
	{
		BPoint point = Tile(x, y);
		Display()->SetHeldModifiers(keys);
		Display()->MouseDown(point, buttons, keys);
		Idle();
		Display()->MouseUp(point);
		Idle();
		Display()->SetHeldModifiers(0);
	}

	void Post(uint32 what)
	{
		Main()->PostMessage(what);
		Idle();
	}

	void Post(BMessage* message)
	{
		Main()->PostMessage(message);
		Idle();
	}

	uint16 Count()
	{
		BAutolock lock(Main());
		return GameTestAccess::Counter(Main())->GetCount();
	}

	uint16 Time()
	{
		BAutolock lock(Main());
		return GameTestAccess::Timer(Main())->GetTime();
	}

	TimerState Timer()
	{
		BAutolock lock(Main());
		return GameTestAccess::Timer(Main())->GetState();
	}

	uint8 Face()
	{
		BAutolock lock(Main());
		return GameTestAccess::FaceValue(Main());
	}

	BBitmap* FaceUpBitmap()
	{
		BAutolock lock(Main());
		return GameTestAccess::Face(Main())->UpBitmap();
	}

	uint16 Flags()
	{
		BAutolock lock(Main());
		return Field()->FlagCount();
	}

	bool Marked(uint32 command)
	{
		BAutolock lock(Main());
		BMenuItem* item = GameTestAccess::MenuBar(Main())->FindItem(command);
		return item != NULL && item->IsMarked();
	}

	bool Marked(const char* label)
	{
		BAutolock lock(Main());
		BMenuItem* item = GameTestAccess::MenuBar(Main())->FindItem(label);
		return item != NULL && item->IsMarked();
	}

	// Windows other than the main window that the application has open.
	std::vector<BWindow*> OtherWindows()
	{
		std::vector<BWindow*> windows;
		for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
			if (window != fMain)
				windows.push_back(window);
		}
		return windows;
	}

	// The other windows of one kind. Each is looked into under its lock, taken without
	// touching a window that is gone or going; so a window blocked in a synchronous alert
	// holds this up. The pointers stay good while those windows stay open.
	template<class T>
	std::vector<T*> OtherWindowsOfKind()
	{
		std::vector<T*> windows;
		for (BWindow* window : OtherWindows()) {
			if (!BPrivate::LockListedWindow(window))
				continue;
			if (T* match = dynamic_cast<T*>(window))
				windows.push_back(match);
			window->Unlock();
		}
		return windows;
	}

	// Waits (without a timer clock: the window shows up on its own) for a window other than
	// the main one to be shown, up to about two seconds.
	BWindow* WaitForOtherWindow()
	{
		BWindow* shown = NULL;
		TestKit::WaitFor([this, &shown] {
			for (BWindow* window : OtherWindows()) {
				BPrivate::HeadlessSurfaceInfo info;
				if (Display()->GetSurfaceInfo(window, &info) && info.visible) {
					shown = window;
					return true;
				}
			}
			return false;
		}, 2000000);
		return shown;
	}

	// The presented pixels of the main window, owned by the caller.
	BBitmap* Grab()
	{
		Idle();
		return Display()->GrabWindow(Main());
	}

private:
	BPrivate::ManualTimerClock fClock;
	std::thread fThread;
	BApplication* fApp = NULL;
	MainWindow* fMain = NULL;
	BMessenger fAppMessenger;
	std::string fConfigDir;
};

// A test with the game on its own settings folder, from globals at their start values but
// for the sounds, which are off unless kSoundsOn asks for a new player's sounds on. The game
// starts before each test, or with kStartLater when the test calls fGame.Start() itself,
// once it has laid out what the game should find (settings, themes).
class GameTest : public testing::Test {
protected:
	enum StartMode { kStartAtSetUp, kStartLater };
	enum SoundMode { kSoundsOff, kSoundsOn };

	explicit GameTest(StartMode mode = kStartAtSetUp, SoundMode sounds = kSoundsOff)
		:
		fStartMode(mode),
		fSounds(sounds)
	{
	}

	void SetUp() override
	{
		ResetGlobals();
		gPlaySounds = fSounds == kSoundsOn;
		BPrivate::ClearRecordedSounds();
		if (fStartMode == kStartAtSetUp)
			fGame.Start();
	}

	void TearDown() override
	{
		fGame.Stop();
		ResetGlobals();
	}

	GameHarness fGame;

private:
	StartMode fStartMode;
	SoundMode fSounds;
};

// A beginner board with one mine in the top-left and one in the bottom-right corner:
// flagging both wins.
inline const std::vector<std::string> kCornerMines = {
	"*.......",
	"........",
	"........",
	"........",
	"........",
	"........",
	"........",
	".......*",
};

// The game tests' name for the kit's pixel helpers, and the game's own.
namespace GamePixels {

using TestKit::Shows;

inline rgb_color
At(const BBitmap* bitmap, int32 x, int32 y)
{
	return TestKit::PixelAt(bitmap, x, y);
}

// True when the pixels from (left, top) show three LED digits of the current theme as a
// counter draws them: each digit's last column lies under the next one, but the third's.
inline bool
ShowsDigits(const BBitmap* picture, int32 left, int32 top, const char* digits)
{
	BBitmap** leds = gGameStyle->LEDSprites();
	int32 step = leds[0]->Bounds().IntegerWidth();
	for (int i = 0; i < 3; i++) {
		int32 columns = i < 2 ? step : step + 1;
		if (!Shows(picture, left + i * step, top, leds[digits[i] - '0'], columns))
			return false;
	}
	return true;
}

}	// namespace GamePixels

#endif	// GAME_HARNESS_H

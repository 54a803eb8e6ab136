// Quitting the game while alerts are up, through the application and the real windows: the
// quit never waits for an alert's answer, and the settings are written all the same.
#include "CustomWindow.h"
#include "DialogTestSupport.h"
#include "GameHarness.h"
#include "NewScoreWindow.h"

#include <File.h>
#include <TextControl.h>

#include <cctype>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>

using Rows = std::vector<std::string>;

namespace {

// Ten flags on the beginner board: the next flag asks for the flag-limit alert.
const Rows kTenFlags = {
	"ffffffff",
	"f*F.....",
	"........",
	"........",
	"........",
	"........",
	"........",
	"........",
};

// Two mines in the top corners, for a quick win.
const Rows kTwoMines = {
	"*......*",
	"........",
	"........",
	"........",
	"........",
	"........",
	"........",
	"........",
};


enum AlertSource {
	CUSTOM_WIDTH,		// the custom dialog's thread waits in the width alert
	CUSTOM_BOTH_SIDES,	// the same, with a height alert still to come
	FLAG_LIMIT,			// the main window's own thread waits
	FLAG_LIMIT_WITH_BEST_TIME	// the same, with the best-time dialog open
};

enum QuitPath {
	CLOSE_MAIN_WINDOW,
	APPLICATION_QUIT
};

struct QuitCase {
	const char*	name;
	AlertSource	source;
	QuitPath	path;
};

}	// namespace


class QuitTest : public GameTest, public testing::WithParamInterface<QuitCase> {
protected:
	QuitTest() : GameTest(kStartLater) {}

	CustomWindow* OpenCustomDialog()
	{
		fGame.Post(M_SHOW_CUSTOM);
		for (int i = 0; i < 1000; i++) {
			std::vector<CustomWindow*> open = fGame.OtherWindowsOfKind<CustomWindow>();
			if (!open.empty()) {
				fGame.Idle();
				return open.front();
			}
			snooze(2000);
		}
		return NULL;
	}

	void WinWithBestTime()
	{
		fGame.Post(M_NEW_GAME);
		fGame.Lay(kTwoMines);
		fGame.Click(0, 0, B_SECONDARY_MOUSE_BUTTON);
		fGame.Seconds(4);
		fGame.Click(7, 0, B_SECONDARY_MOUSE_BUTTON);
		ASSERT_EQ(gGameState, GAME_OVER);
		for (int i = 0; i < 1000 && fGame.OtherWindowsOfKind<NewScoreWindow>().empty(); i++)
			snooze(2000);
		ASSERT_EQ(fGame.OtherWindowsOfKind<NewScoreWindow>().size(), 1u);
	}

	// Flags one more tile than there are mines; the main window's thread stays in the alert.
	void AskForTooManyFlags()
	{
		fGame.Post(M_NEW_GAME);
		fGame.Lay(kTenFlags);
		BPoint point = fGame.Tile(4, 4);
		fGame.Display()->MouseDown(point, B_SECONDARY_MOUSE_BUTTON);
		fGame.Idle();
		fGame.Display()->MouseUp(point);
	}

	// Runs the quit and waits for the application's loop to end; a quit that hangs ends
	// the test program rather than the test run.
	bool EndsWithin(const std::function<void()>& quit, int seconds)
	{
		auto ended = std::make_shared<std::promise<void>>();
		std::thread([quit, ended] {
			quit();
			ended->set_value();
		}).detach();
		if (ended->get_future().wait_for(std::chrono::seconds(seconds))
				== std::future_status::ready)
			return true;
		fprintf(stderr, "the quit did not end within %d s\n", seconds);
		fflush(stderr);
		std::_Exit(1);
	}
};


TEST_P(QuitTest, QuitEndsTheGameWhileAnAlertWaits)
{
	const QuitCase& which = GetParam();
	fGame.Start();
	switch (which.source) {
		case CUSTOM_WIDTH:
		case CUSTOM_BOTH_SIDES:
		{
			CustomWindow* dialog = OpenCustomDialog();
			ASSERT_NE(dialog, nullptr);
			{
				BAutolock lock(dialog);
				static_cast<BTextControl*>(dialog->FindView("width"))->SetText("999");
				if (which.source == CUSTOM_BOTH_SIDES)
					static_cast<BTextControl*>(dialog->FindView("height"))->SetText("999");
			}
			dialog->PostMessage(which.source == CUSTOM_WIDTH ? M_CHECK_VALUE : M_SET_CUSTOM);
			break;
		}
		case FLAG_LIMIT_WITH_BEST_TIME:
			WinWithBestTime();
			AskForTooManyFlags();
			break;
		case FLAG_LIMIT:
			AskForTooManyFlags();
			break;
	}
	ASSERT_NE(DialogTest::WaitForAlert(), nullptr);

	GameHarness& game = fGame;
	if (which.path == CLOSE_MAIN_WINDOW)
		EXPECT_TRUE(EndsWithin([&game] { game.CloseMainWindow(); }, 10)) << which.name;
	else
		EXPECT_TRUE(EndsWithin([&game] { game.Stop(); }, 10)) << which.name;
	EXPECT_FALSE(fGame.Running());

	// The settings reached the file, the best time with them.
	BFile file(fGame.SettingsFile().c_str(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	BMessage settings;
	ASSERT_EQ(settings.Unflatten(&file), B_OK);
	if (which.source == FLAG_LIMIT_WITH_BEST_TIME) {
		EXPECT_EQ(settings.GetInt16("begbest", 0), 4);
	}
}

INSTANTIATE_TEST_SUITE_P(Alerts, QuitTest, testing::Values(
	QuitCase{"custom width, main window closed", CUSTOM_WIDTH, CLOSE_MAIN_WINDOW},
	QuitCase{"custom width, application quit", CUSTOM_WIDTH, APPLICATION_QUIT},
	QuitCase{"custom sides, main window closed", CUSTOM_BOTH_SIDES, CLOSE_MAIN_WINDOW},
	QuitCase{"custom sides, application quit", CUSTOM_BOTH_SIDES, APPLICATION_QUIT},
	QuitCase{"flag limit, main window closed", FLAG_LIMIT, CLOSE_MAIN_WINDOW},
	QuitCase{"flag limit, application quit", FLAG_LIMIT, APPLICATION_QUIT},
	QuitCase{"flag limit with best time, main window closed", FLAG_LIMIT_WITH_BEST_TIME,
		CLOSE_MAIN_WINDOW},
	QuitCase{"flag limit with best time, application quit", FLAG_LIMIT_WITH_BEST_TIME,
		APPLICATION_QUIT}),
	[](const testing::TestParamInfo<QuitCase>& param) {
		std::string name(param.param.name);
		for (char& c : name) {
			if (!std::isalnum(static_cast<unsigned char>(c)))
				c = '_';
		}
		return name;
	});


class AlertWaitTest : public GameTest {
protected:
	AlertWaitTest() : GameTest(kStartLater) {}
};


TEST_F(AlertWaitTest, TheFaceShownDuringTheFlagLimitAlertIsTheSmiley)
{
	fGame.Start();
	fGame.Post(M_NEW_GAME);
	fGame.Lay(kTenFlags);
	BPoint face;
	std::unique_ptr<BBitmap> smiley;
	std::unique_ptr<BBitmap> worry;
	{
		BAutolock lock(fGame.Main());
		face = fGame.Main()->ConvertFromScreen(
			GameTestAccess::Face(fGame.Main())->ConvertToScreen(BPoint(0, 0)));
		smiley.reset(new BBitmap(gGameStyle->SmileyUp()));
		worry.reset(new BBitmap(gGameStyle->Worry()));
	}
	auto shows = [&](const BBitmap* sprite) {
		std::unique_ptr<BBitmap> grab(fGame.Display()->GrabWindow(fGame.Main()));
		return grab != nullptr && GamePixels::Shows(grab.get(), int32(face.x), int32(face.y),
			sprite);
	};

	BPoint point = fGame.Tile(4, 4);
	fGame.Display()->MouseDown(point, B_SECONDARY_MOUSE_BUTTON);
	fGame.Idle();
	ASSERT_TRUE(shows(worry.get()));
	fGame.Display()->MouseUp(point);
	BAlert* alert = DialogTest::WaitForAlert();
	ASSERT_NE(alert, nullptr);
	EXPECT_TRUE(shows(smiley.get()));

	DialogTest::DismissAlert(alert);
	EXPECT_TRUE(fGame.Idle());
	EXPECT_TRUE(shows(smiley.get()));
}


class SettingsOnTheWayOutTest : public AlertWaitTest {
protected:
	BMessage ReadSettings()
	{
		BMessage settings;
		BFile file(fGame.SettingsFile().c_str(), B_READ_ONLY);
		if (file.InitCheck() == B_OK)
			settings.Unflatten(&file);
		return settings;
	}
};


TEST_F(SettingsOnTheWayOutTest, SigtermQuitsThroughTheNormalPathAndWritesTheNewLevel)
{
	fGame.Start();
	BMessenger application(be_app);
	BMessage level(M_SET_DIFFICULTY);
	level.AddInt32("level", DIFFICULTY_EXPERT);
	fGame.Post(&level);
	ASSERT_EQ(gDifficulty, DIFFICULTY_EXPERT);

	raise(SIGTERM);
	// The application goes by itself, asked as the player's quit would ask it.
	EXPECT_TRUE(DialogTest::WaitFor([&application] { return !application.IsValid(); }));
	EXPECT_EQ(ReadSettings().GetInt32("level", -1), DIFFICULTY_EXPERT);
}


TEST_F(SettingsOnTheWayOutTest, ANewBestTimeIsInTheFileOnceItsDialogCloses)
{
	fGame.Start();
	fGame.Post(M_NEW_GAME);
	fGame.Lay(kTwoMines);
	fGame.Click(0, 0, B_SECONDARY_MOUSE_BUTTON);
	fGame.Seconds(7);
	fGame.Click(7, 0, B_SECONDARY_MOUSE_BUTTON);
	ASSERT_EQ(gGameState, GAME_OVER);
	std::vector<NewScoreWindow*> dialogs;
	ASSERT_TRUE(DialogTest::WaitFor([&] {
		dialogs = fGame.OtherWindowsOfKind<NewScoreWindow>();
		return !dialogs.empty();
	}));
	BMessenger dialog(dialogs.front());
	dialog.SendMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(DialogTest::WaitFor([&dialog] { return !dialog.IsValid(); }));

	// The game still runs: nothing has quit, and the record is on disk all the same.
	ASSERT_TRUE(fGame.Running());
	BMessage settings = ReadSettings();
	EXPECT_EQ(settings.GetInt16("begbest", 0), 7);
	EXPECT_STREQ(settings.GetString("begname", ""), "Anonymous");
}

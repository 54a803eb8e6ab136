/*
 * Runs BAlert on a headless screen and checks which button index an answer produces, how the alert
 * is laid out, and what happens to a window that waits for one. Go() blocks until the alert is
 * answered, so it runs either on an AsyncGo thread or inside a window's message handler while the
 * test thread waits for the alert, then clicks or presses a key. The exception is Go() with an
 * invoker, which returns at once and sends the answer as a message. Waiting results start at -2,
 * which is no button index. Both fixtures fail a test that leaves an alert open.
 */
#include "ControlsTestSupport.h"

#include <Alert.h>
#include <Bitmap.h>
#include <Button.h>
#include <Invoker.h>
#include <Messenger.h>
#include <Screen.h>
#include <TextView.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

using namespace ControlsTest;

namespace {

const uint32 kAnswer = 'Tans';

// Runs Go() on a thread of its own, as a dialog's thread would.
class AsyncGo {
public:
	// The thread starts here, so Go() may already be running when the constructor returns. Set the
	// alert up before this, and lock it for access afterwards.
	AsyncGo(BAlert* alert)
		:
		fResult(-2),
		fThread([this, alert] { fResult = alert->Go(); })
	{
	}

	// A failed ASSERT can leave a test before Result() is called, and destroying a joinable
	// std::thread ends the program. The join lasts until the alert is answered.
	~AsyncGo()
	{
		if (fThread.joinable())
			fThread.join();
	}

	bool Returned() const { return fResult != -2; }
	// Blocks until Go() returns. Call it once only: a second join on the same thread throws.
	int32 Result()
	{
		fThread.join();
		return fResult;
	}

private:
	// Must stay declared before fThread. Members are initialised in this order, and the thread
	// writes here as soon as Go() returns; the other way round, the -2 could overwrite a real
	// answer.
	std::atomic<int32> fResult;
	std::thread fThread;
};


class AlertTest : public testing::Test {
protected:
	void SetUp() override { EnsureApplication(); }
	void TearDown() override { EXPECT_TRUE(NoAlertsLeft()); }
};


TEST_F(AlertTest, GoReturnsTheClickedButtonAndNotBefore)
{
	BAlert* alert = new BAlert("Talvane", "Pick one.", "Cancel", "Maybe", "OK");
	AsyncGo go(alert);
	ASSERT_EQ(WaitForAlert(), alert);
	Idle();
	// Showing the alert must not be enough to end Go(); it has to wait for a button.
	EXPECT_FALSE(go.Returned());

	BButton* maybe;
	{
		// The lock covers only the look at the button. Held during the click, it would keep the
		// alert's thread from handling it.
		BAutolock lock(alert);
		maybe = alert->ButtonAt(1);
		EXPECT_STREQ(maybe->Label(), "Maybe");
	}
	ClickView(maybe);
	EXPECT_EQ(go.Result(), 1);
	// The pointer serves only to identify the window here, since the alert may already be deleted.
	EXPECT_TRUE(WaitUntilGone(alert));
}


struct KeyCase {
	const char* name;
	char key;
	// Selects the one-button or the two-button alert; expected is the index of the button that the
	// key should choose.
	int32 buttons;
	int32 expected;
};

class AlertKeyTest : public testing::TestWithParam<KeyCase> {
protected:
	void SetUp() override { EnsureApplication(); }
	void TearDown() override { EXPECT_TRUE(NoAlertsLeft()); }
};

TEST_P(AlertKeyTest, KeyAnswersTheAlert)
{
	const KeyCase& key = GetParam();
	BAlert* alert = key.buttons == 1
		? new BAlert("Talvane", "Only one way out.", "OK")
		: new BAlert("Talvane", "Two ways out.", "Cancel", "OK");
	AsyncGo go(alert);
	ASSERT_EQ(WaitForAlert(), alert);
	Screen()->PressKey(key.key);
	EXPECT_EQ(go.Result(), key.expected) << key.name;
	EXPECT_TRUE(WaitUntilGone(alert));
}

// Enter takes the rightmost button, index 0 of one and 1 of two. Escape gives 0 in both cases,
// which with two buttons is "Cancel".
INSTANTIATE_TEST_SUITE_P(Keys, AlertKeyTest, testing::Values(
	KeyCase{"enter, one button", B_ENTER, 1, 0},
	KeyCase{"escape, one button", B_ESCAPE, 1, 0},
	KeyCase{"enter, two buttons", B_ENTER, 2, 1},
	KeyCase{"escape, two buttons", B_ESCAPE, 2, 0}));


TEST_F(AlertTest, ShortcutKeysChooseTheirButton)
{
	BAlert* alert = new BAlert("Talvane", "Save changes?", "Discard", "Cancel", "Save");
	alert->SetShortcut(1, B_ESCAPE);
	alert->SetShortcut(0, 'd');
	EXPECT_EQ(alert->Shortcut(0), 'd');
	AsyncGo go(alert);
	ASSERT_EQ(WaitForAlert(), alert);
	// The shortcut was set as 'd' and the key arrives as 'D', so matching must ignore case.
	Screen()->PressKey('D');
	EXPECT_EQ(go.Result(), 0);
	// The first alert has to be gone before the second is shown, or WaitForAlert() could find the
	// wrong one.
	ASSERT_TRUE(NoAlertsLeft());

	BAlert* second = new BAlert("Talvane", "Save changes?", "Discard", "Cancel", "Save");
	second->SetShortcut(1, B_ESCAPE);
	AsyncGo again(second);
	ASSERT_EQ(WaitForAlert(), second);
	Screen()->PressKey(B_ESCAPE);
	// The shortcut sends Escape to the middle button, index 1.
	EXPECT_EQ(again.Result(), 1);
}


TEST_F(AlertTest, GoFromAWindowThreadKeepsThatWindowDrawn)
{
	// A window whose handler runs an alert, as the custom level dialog does.
	class Asker : public RecordingWindow {
	public:
		Asker() : RecordingWindow(BRect(50, 50, 249, 149), "Asker") {}
		// Written by the window's thread and read by the test's, hence atomic.
		std::atomic<int32> answer{-2};
		virtual void MessageReceived(BMessage* message)
		{
			if (message->what == 'Task') {
				// Go() is called on the window's own thread, so this handler does not return until
				// the alert is answered.
				answer = (new BAlert("Talvane", "Sure?", "No", "Yes"))->Go();
				return;
			}
			RecordingWindow::MessageReceived(message);
		}
	};
	Asker* asker = new Asker();
	ShowAndActivate(asker);
	BPrivate::HeadlessSurfaceInfo before;
	ASSERT_TRUE(Screen()->GetSurfaceInfo(asker, &before));

	asker->PostMessage('Task');
	BAlert* alert = WaitForAlert();
	ASSERT_NE(alert, nullptr);
	BPrivate::HeadlessSurfaceInfo during;
	ASSERT_TRUE(Screen()->GetSurfaceInfo(asker, &during));
	EXPECT_TRUE(during.visible);
	// Still -2: the handler is waiting inside Go() while its window stays visible.
	EXPECT_EQ(asker->answer.load(), -2);

	BButton* yes;
	{
		BAutolock lock(alert);
		yes = alert->ButtonAt(1);
	}
	Screen()->Click(ScreenCenter(yes));
	EXPECT_TRUE(WaitFor([asker] { return asker->answer.load() != -2; }));
	EXPECT_EQ(asker->answer.load(), 1);
	// The answer is a member of the window, so it has to be read before the window is closed.
	Close(asker);
}


TEST_F(AlertTest, AsynchronousGoTellsTheInvoker)
{
	RecordingWindow* window = new RecordingWindow(BRect(50, 50, 249, 149), "Owner");
	window->Watch(kAnswer);
	window->Show();
	BAlert* alert = new BAlert("Talvane", "Later.", "Cancel", "OK");
	// With an invoker Go() does not wait, so no second thread is needed. The answer arrives as a
	// kAnswer message to the window.
	EXPECT_EQ(alert->Go(new BInvoker(new BMessage(kAnswer), window)), B_OK);
	ASSERT_EQ(WaitForAlert(), alert);
	Screen()->PressKey(B_ENTER);
	EXPECT_TRUE(WaitFor([window] { return window->Count(kAnswer) == 1; }));
	std::vector<BMessage> sent = window->Received(kAnswer);
	ASSERT_EQ(sent.size(), 1u);
	// The button index travels in "which": Enter chose "OK", index 1.
	EXPECT_EQ(sent[0].GetInt32("which", -1), 1);
	Close(window);
}


TEST_F(AlertTest, LayoutIsCentredModalWithButtonsRightAligned)
{
	BAlert* alert = new BAlert("Talvane",
		"For your chosen width and height, you can't have more than 1079 mines.", "OK",
		NULL, NULL, B_WIDTH_AS_USUAL, B_INFO_ALERT);
	{
		// The layout is complete before Go(), so it can be measured here without showing the
		// alert.
		BAutolock lock(alert);
		EXPECT_STREQ(alert->Title(), "Talvane");
		EXPECT_EQ(alert->Feel(), B_MODAL_APP_WINDOW_FEEL);
		EXPECT_STREQ(alert->TextView()->Text(),
			"For your chosen width and height, you can't have more than 1079 mines.");
		EXPECT_FALSE(alert->TextView()->IsEditable());
		EXPECT_EQ(alert->ButtonAt(1), nullptr);
		EXPECT_TRUE(alert->ButtonAt(0)->IsDefault());

		BRect bounds = alert->Bounds();
		BRect button = alert->ButtonAt(0)->Frame();
		// The button sits 12 pixels from the right and bottom edges, give or take one for
		// rounding.
		EXPECT_NEAR(bounds.right - button.right, 12, 1);
		EXPECT_NEAR(bounds.bottom - button.bottom, 12, 1);
		// The wrapped text stays inside the window.
		BRect text = alert->TextView()->Frame();
		EXPECT_LE(text.right, bounds.right);
		EXPECT_LT(text.bottom, button.top);
		EXPECT_GE(alert->TextView()->TextHeight(0, 100), alert->TextView()->LineHeight());

		BRect screen = BScreen().Frame();
		BRect frame = alert->Frame();
		// Compares the middle of the alert with the middle of the screen, so the check holds for
		// any alert size.
		EXPECT_NEAR(frame.left + frame.Width() / 2, screen.Width() / 2, 1);
		EXPECT_NEAR(frame.top + frame.Height() / 2, screen.Height() / 2, 1);
	}
	// The alert is also run and answered, which shows that its surface is modal and lets it go
	// away before TearDown() looks for leftovers.
	AsyncGo go(alert);
	ASSERT_EQ(WaitForAlert(), alert);
	BPrivate::HeadlessSurfaceInfo info;
	ASSERT_TRUE(Screen()->GetSurfaceInfo(alert, &info));
	EXPECT_TRUE(info.modal);
	Screen()->PressKey(B_ENTER);
	EXPECT_EQ(go.Result(), 0);
}


TEST_F(AlertTest, WidthFromWidestMakesButtonsEqual)
{
	BAlert* alert = new BAlert("Talvane", "Text", "A much longer label here", "No", NULL,
		B_WIDTH_FROM_WIDEST);
	{
		BAutolock lock(alert);
		// The labels differ greatly in length, so equal widths can only come from sizing both
		// buttons to the wider one.
		EXPECT_FLOAT_EQ(alert->ButtonAt(0)->Frame().Width(), alert->ButtonAt(1)->Frame().Width());
		EXPECT_LT(alert->ButtonAt(0)->Frame().right, alert->ButtonAt(1)->Frame().left);
	}
	AsyncGo go(alert);
	ASSERT_EQ(WaitForAlert(), alert);
	Screen()->PressKey(B_ESCAPE);
	EXPECT_EQ(go.Result(), 0);
}

// A window whose handler asks an alert, as the game's dialogs do; the answer outlives it.
class AskingWindow : public RecordingWindow {
public:
	static const uint32 kAsk = 'Task';

	AskingWindow(std::shared_ptr<std::atomic<int32>> answer, rgb_color paintFirst)
		:
		RecordingWindow(BRect(50, 50, 249, 149), "Asker"),
		fAnswer(answer),
		fPaintFirst(paintFirst)
	{
	}

	virtual void MessageReceived(BMessage* message)
	{
		if (message->what == kAsk) {
			// Drawn just before asking: the window must show it while it waits.
			Background()->SetViewColor(fPaintFirst);
			// Invalidate() only asks for a redraw. This thread then enters Go(), so the new colour
			// appears only if drawing goes on while the handler waits.
			Background()->Invalidate();
			*fAnswer = (new BAlert("Talvane", "Sure?", "No", "Yes"))->Go();
			return;
		}
		RecordingWindow::MessageReceived(message);
	}

private:
	// Shared with the test, which can go on reading the answer after the window has been deleted.
	std::shared_ptr<std::atomic<int32>> fAnswer;
	rgb_color fPaintFirst;
};


const rgb_color kAskedColour = {200, 40, 40, 255};


// Tells whether the pixel at (10, 10) of the window has the given colour; false too when the
// window cannot be grabbed.
bool
WindowShows(BWindow* window, rgb_color colour)
{
	std::unique_ptr<BBitmap> grab(Screen()->GrabWindow(window));
	if (grab == nullptr)
		return false;
	// Ten whole rows down, then ten pixels of four bytes across. The bytes of a pixel lie in the
	// order blue, green, red, so red is read from index 2.
	const uint8* pixel = static_cast<const uint8*>(grab->Bits()) + 10 * grab->BytesPerRow()
		+ 10 * 4;
	return pixel[2] == colour.red && pixel[1] == colour.green && pixel[0] == colour.blue;
}


TEST_F(AlertTest, TheWindowWaitingForAnAlertShowsWhatItDrewBeforeAsking)
{
	auto answer = std::make_shared<std::atomic<int32>>(-2);
	AskingWindow* asker = new AskingWindow(answer, kAskedColour);
	ShowAndActivate(asker);
	// Rules out that the colour was there from the start, which would make the later check
	// meaningless.
	EXPECT_FALSE(WindowShows(asker, kAskedColour));

	asker->PostMessage(AskingWindow::kAsk);
	BAlert* alert = WaitForAlert();
	ASSERT_NE(alert, nullptr);
	EXPECT_TRUE(WindowShows(asker, kAskedColour));
	EXPECT_EQ(answer->load(), -2);

	Screen()->PressKey(B_ENTER);
	EXPECT_TRUE(WaitFor([answer] { return answer->load() == 1; }));
	Close(asker);
}


TEST_F(AlertTest, AQuitRequestToTheWaitingWindowAnswersAsEscapeAndCloses)
{
	auto answer = std::make_shared<std::atomic<int32>>(-2);
	AskingWindow* asker = new AskingWindow(answer, kAskedColour);
	ShowAndActivate(asker);
	asker->PostMessage(AskingWindow::kAsk);
	BAlert* alert = WaitForAlert();
	ASSERT_NE(alert, nullptr);

	// As the close box does.
	BMessenger(asker).SendMessage(B_QUIT_REQUESTED);
	EXPECT_TRUE(WaitFor([answer] { return answer->load() != -2; }));
	// 0 is "No", the same answer Escape gives with two buttons.
	EXPECT_EQ(answer->load(), 0);
	// The quit request closes the window once its handler has returned, so this test does not call
	// Close(). The pointer is only compared with existing windows.
	EXPECT_TRUE(WaitFor([asker] { return !WindowExists(asker); }));
	EXPECT_TRUE(WaitFor([alert] { return !WindowExists(alert); }));
}


TEST_F(AlertTest, AnAlertAskedWithAQuitRequestQueuedAnswersAtOnceUnseen)
{
	auto answer = std::make_shared<std::atomic<int32>>(-2);
	AskingWindow* asker = new AskingWindow(answer, kAskedColour);
	ShowAndActivate(asker);
	// The asker is already counted here, so one window fewer at the end means that it closed and
	// no alert stayed behind.
	int32 windowsBefore = be_app->CountWindows();
	{
		// Both queued before the window gets to either.
		BAutolock lock(asker);
		// Holding the lock keeps the window from handling the first message before the second is
		// queued, so the quit request is already waiting when Go() is called.
		asker->PostMessage(AskingWindow::kAsk);
		asker->PostMessage(B_QUIT_REQUESTED);
	}
	EXPECT_TRUE(WaitFor([answer] { return answer->load() != -2; }));
	EXPECT_EQ(answer->load(), 0);
	EXPECT_TRUE(WaitFor([asker] { return !WindowExists(asker); }));
	EXPECT_EQ(be_app->CountWindows(), windowsBefore - 1);
	// "Talvane" is the alert's title; the asking window is called "Asker".
	for (const BPrivate::HeadlessSurfaceInfo& info : Screen()->Surfaces())
		EXPECT_NE(info.title, "Talvane");
}

}	// namespace

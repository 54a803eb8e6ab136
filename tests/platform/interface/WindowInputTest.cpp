// Pointer and key input, from the headless screen through the window to its views.
#include "WindowTestSupport.h"

#include "MessageLog.h"

#include <WindowPrivate.h>

#include <mutex>
#include <string>
#include <vector>

using namespace WindowTest;

namespace {

// BRect edges are inclusive, so this window is 200 by 100 pixels and its own coordinates run from
// 0 to 199 across and 0 to 99 down.
const BRect kFrame(100, 100, 299, 199);

// One hook call as the view saw it. Fields that a hook does not supply keep their defaults.
struct Event {
	std::string	view;
	std::string	hook;
	BPoint		where;
	uint32		buttons = 0;
	uint32		transit = 0;
	std::string	bytes;
	BPoint		messageWhere;	// "where" of the current message
};

// Records every hook call; the log is read from the test thread after WaitUntilIdle.
class RecordingView : public BView {
public:
	// The log is borrowed and must outlive the view. Views of one window share a vector, so its
	// order is also the order of calls across views.
	RecordingView(BRect frame, const char* name, std::vector<Event>* log,
			uint32 flags = B_WILL_DRAW)
		:
		BView(frame, name, B_FOLLOW_NONE, flags),
		fLog(log)
	{
	}

	void MouseDown(BPoint where) override
	{
		Event event = _Event("down", where);
		GetMouse(&event.where, &event.buttons);
		// GetMouse has just overwritten event.where, so this compares it with the hook's argument.
		// On a mismatch the event gets another hook name, and a test that counts "down" events
		// fails.
		if (event.where != where)
			event.hook = "down (GetMouse disagrees)";
		fLog->push_back(event);
		// The two options act after the press is logged, so a "focus" event always follows the
		// "down" that caused it.
		if (captureOnDown)
			SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
		if (focusOnDown)
			MakeFocus(true);
	}

	void MouseMoved(BPoint where, uint32 transit, const BMessage*) override
	{
		Event event = _Event("moved", where);
		event.transit = transit;
		fLog->push_back(event);
	}

	void MouseUp(BPoint where) override { fLog->push_back(_Event("up", where)); }

	void KeyDown(const char* bytes, int32 numBytes) override
	{
		Event event = _Event("key", BPoint());
		event.bytes.assign(bytes, numBytes);
		fLog->push_back(event);
		// The base class is what lets an unhandled Enter travel on to the default button; without
		// this call the key ends here.
		if (passKeysOn)
			BView::KeyDown(bytes, numBytes);
	}

	void MakeFocus(bool focus = true) override
	{
		// Logged before the base call, while the focus has not changed yet. The view losing the
		// focus is told through this same hook with false.
		fLog->push_back(_Event(focus ? "focus" : "unfocus", BPoint()));
		BView::MakeFocus(focus);
	}

	void WindowActivated(bool active) override
	{
		fLog->push_back(_Event(active ? "activated" : "deactivated", BPoint()));
	}

	bool captureOnDown = false;
	bool focusOnDown = false;
	bool passKeysOn = false;

private:
	Event _Event(const char* hook, BPoint where)
	{
		Event event;
		event.view = Name();
		event.hook = hook;
		event.where = where;
		// Hooks can also run with no current message, so buttons and messageWhere are filled in
		// only when there is one. A message without "where" yields (-999, -999), which no test
		// point can match.
		if (BMessage* message = Window()->CurrentMessage()) {
			event.buttons = static_cast<uint32>(message->GetInt32("buttons", 0));
			event.messageWhere = message->GetPoint("where", BPoint(-999, -999));
		}
		return event;
	}

	std::vector<Event>* fLog;
};


class InputTest : public testing::Test {
protected:
	void SetUp() override
	{
		App();
		Screen()->SetHeldModifiers(0);
		// The window is built but not shown, so a test can still set flags and options or add
		// views before it calls Show.
		fWindow = new Window(kFrame);
		// Two views side by side, and one nested in the second.
		fLeft = new RecordingView(BRect(0, 0, 99, 99), "left", &fLog);
		fRight = new RecordingView(BRect(100, 0, 199, 99), "right", &fLog);
		// This frame is in the right view's coordinates. In window coordinates it covers 150 to
		// 179 across and 50 to 79 down.
		fInner = new RecordingView(BRect(50, 50, 79, 79), "inner", &fLog);
		fRight->AddChild(fInner);
		fWindow->AddChild(fLeft);
		fWindow->AddChild(fRight);
	}

	void TearDown() override { fShown.reset(); }

	// Ends with an empty log, so events caused by showing the window, such as its activation, do
	// not count in a test.
	void Show()
	{
		fShown = ShowWindow(fWindow);
		Clear();
	}

	void Clear()
	{
		// The views append to the log from the window's thread, so it may be touched only while
		// the window is locked.
		ASSERT_TRUE(fWindow->Lock());
		fLog.clear();
		fWindow->Unlock();
	}

	// The events of one hook, in order.
	std::vector<Event> Events(const char* hook)
	{
		// Returns a copy, which the caller can read without the lock. The check below is an EXPECT
		// because ASSERT needs a function returning void.
		std::vector<Event> events;
		EXPECT_TRUE(fWindow->Lock());
		for (const Event& event : fLog) {
			if (event.hook == hook)
				events.push_back(event);
		}
		fWindow->Unlock();
		return events;
	}

	// Turns window coordinates into the screen coordinates the input calls take: At(10, 10) is
	// (110, 110). Points outside the window are allowed.
	static BPoint At(float x, float y) { return BPoint(kFrame.left + x, kFrame.top + y); }

	// Plain pointers that own nothing: the views belong to the window, and all four are good only
	// until fShown is reset.
	Window* fWindow = nullptr;
	RecordingView* fLeft = nullptr;
	RecordingView* fRight = nullptr;
	RecordingView* fInner = nullptr;
	std::vector<Event> fLog;
	WindowPtr fShown;
};

}	// namespace


struct PressCase {
	BPoint windowPoint;
	uint32 buttons;
	const char* view;
	BPoint viewPoint;
};

class PressRoutingTest : public InputTest, public testing::WithParamInterface<PressCase> {};

TEST_P(PressRoutingTest, PressReachesTheViewUnderItInViewCoordinates)
{
	Show();
	const PressCase& c = GetParam();
	Screen()->MouseDown(At(c.windowPoint.x, c.windowPoint.y), c.buttons);
	Idle();
	std::vector<Event> downs = Events("down");
	ASSERT_EQ(downs.size(), 1u);
	EXPECT_EQ(downs[0].view, c.view);
	EXPECT_EQ(downs[0].where, c.viewPoint);
	// The message itself must carry view coordinates too, not only the hook's argument.
	EXPECT_EQ(downs[0].messageWhere, c.viewPoint);
	EXPECT_EQ(downs[0].buttons, c.buttons);
	Screen()->MouseUp(At(c.windowPoint.x, c.windowPoint.y));
	Idle();
}

// The points sit on the borders: (99, 99) is the left view's last pixel, (100, 0) the right view's
// first, and (149, 49) just misses the inner view's corner at (150, 50). For (160, 70) both
// parents' offsets come off: 160 - 100 - 50 = 10 and 70 - 0 - 50 = 20.
INSTANTIATE_TEST_SUITE_P(Points, PressRoutingTest, testing::Values(
	PressCase{BPoint(5, 7), B_PRIMARY_MOUSE_BUTTON, "left", BPoint(5, 7)},
	PressCase{BPoint(99, 99), B_SECONDARY_MOUSE_BUTTON, "left", BPoint(99, 99)},
	PressCase{BPoint(100, 0), B_TERTIARY_MOUSE_BUTTON, "right", BPoint(0, 0)},
	PressCase{BPoint(160, 70), B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON, "inner",
		BPoint(10, 20)},
	PressCase{BPoint(149, 49), B_PRIMARY_MOUSE_BUTTON, "right", BPoint(49, 49)}));


TEST_F(InputTest, ReleaseOutsideReachesTheViewHoldingTheEventMask)
{
	fLeft->captureOnDown = true;
	Show();
	Screen()->MouseDown(At(10, 10));
	Screen()->MouseMove(At(150, 20));	// over the right view
	Screen()->MouseMove(At(400, 300));	// off the window
	Screen()->MouseUp(At(400, 300));
	Idle();

	std::vector<Event> moves = Events("moved");
	// Only a lower bound, because the press may add a move of its own.
	ASSERT_GE(moves.size(), 2u);
	for (const Event& move : moves)
		EXPECT_EQ(move.view, "left");
	// The left view starts at the window's origin, so its coordinates equal the window's, even far
	// outside its bounds.
	EXPECT_EQ(moves.back().where, BPoint(400, 300));
	std::vector<Event> ups = Events("up");
	ASSERT_EQ(ups.size(), 1u);
	EXPECT_EQ(ups[0].view, "left");
	EXPECT_EQ(ups[0].where, BPoint(400, 300));

	// The mask ends with the release: the next press over the right view goes there.
	Clear();
	Screen()->Click(At(150, 20));
	Idle();
	std::vector<Event> downs = Events("down");
	ASSERT_EQ(downs.size(), 1u);
	EXPECT_EQ(downs[0].view, "right");
}


TEST_F(InputTest, AfterACapturedDragTheViewUnderThePointerIsEnteredOnce)
{
	fLeft->captureOnDown = true;
	Show();
	Screen()->MouseDown(At(10, 10));
	Screen()->MouseMove(At(150, 20));
	Screen()->MouseUp(At(150, 20));
	Idle();
	// Drops the drag, during which the left view already saw itself exited. What remains is the
	// first move after the capture, and it must be an entry to the right view with no second exit
	// for the left.
	Clear();
	Screen()->MouseMove(At(151, 20));
	Idle();
	std::vector<Event> moves = Events("moved");
	ASSERT_EQ(moves.size(), 1u);
	EXPECT_EQ(moves[0].view, "right");
	EXPECT_EQ(moves[0].transit, uint32(B_ENTERED_VIEW));
}


TEST_F(InputTest, WithoutAMaskTheReleaseGoesToTheViewUnderThePointer)
{
	Show();
	Screen()->MouseDown(At(10, 10));
	Screen()->MouseUp(At(150, 20));
	Idle();
	std::vector<Event> ups = Events("up");
	ASSERT_EQ(ups.size(), 1u);
	// The left view got the press but hears nothing of the release.
	EXPECT_EQ(ups[0].view, "right");
}


TEST_F(InputTest, MouseMovedReportsEnteringMovingInsideAndLeaving)
{
	Show();
	Screen()->MouseMove(At(10, 10));
	Screen()->MouseMove(At(20, 10));
	Screen()->MouseMove(At(120, 10));
	Screen()->MouseMove(At(500, 500));	// off the window
	Idle();

	std::vector<Event> moves = Events("moved");
	std::vector<std::pair<std::string, uint32>> seen;
	for (const Event& move : moves)
		seen.emplace_back(move.view, move.transit);
	// Four moves make five events: (120, 10) crosses the border and yields an exit from the left
	// view, then an entry to the right one.
	std::vector<std::pair<std::string, uint32>> expected{
		{"left", B_ENTERED_VIEW}, {"left", B_INSIDE_VIEW}, {"left", B_EXITED_VIEW},
		{"right", B_ENTERED_VIEW}, {"right", B_EXITED_VIEW}};
	EXPECT_EQ(seen, expected);
}


TEST_F(InputTest, ViewHoldingTheMaskSeesItselfLeftAndThenOutside)
{
	fLeft->captureOnDown = true;
	Show();
	Screen()->MouseDown(At(10, 10));
	Screen()->MouseMove(At(20, 10));
	Screen()->MouseMove(At(150, 10));
	Screen()->MouseMove(At(160, 10));
	Screen()->MouseMove(At(30, 10));
	Screen()->MouseUp(At(30, 10));
	Idle();
	std::vector<uint32> transits;
	for (const Event& move : Events("moved")) {
		EXPECT_EQ(move.view, "left");
		transits.push_back(move.transit);
	}
	// The press's own position came first (inside), then the drag.
	std::vector<uint32> expected{B_INSIDE_VIEW, B_EXITED_VIEW, B_OUTSIDE_VIEW,
		B_ENTERED_VIEW};
	// Also guards the next line, where a shorter vector would put the start iterator before
	// begin().
	ASSERT_GE(transits.size(), expected.size());
	// Only the last four are compared: (20, 10) is inside, (150, 10) exits, (160, 10) is still
	// outside and (30, 10) enters again.
	EXPECT_EQ(std::vector<uint32>(transits.end() - expected.size(), transits.end()), expected);
}


TEST_F(InputTest, PressDoesNotTakeTheFocusByItselfButMakeFocusDoes)
{
	fLeft->SetFlags(fLeft->Flags() | B_NAVIGABLE);
	fRight->SetFlags(fRight->Flags() | B_NAVIGABLE);
	fRight->focusOnDown = true;
	Show();
	fWindow->Call([&] { fLeft->MakeFocus(true); });
	Screen()->Click(At(10, 10));	// left does not ask for focus: keeps it anyway
	Idle();
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(fWindow->CurrentFocus(), fLeft);
	fWindow->Unlock();

	Screen()->Click(At(120, 10));	// right asks for it in MouseDown
	Idle();
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(fWindow->CurrentFocus(), fRight);
	EXPECT_TRUE(fRight->IsFocus());
	EXPECT_FALSE(fLeft->IsFocus());
	fWindow->Unlock();
	std::vector<Event> unfocused = Events("unfocus");
	// Exactly one: the first MakeFocus found no earlier focus view, and the click on the left view
	// changed nothing.
	ASSERT_EQ(unfocused.size(), 1u);
	EXPECT_EQ(unfocused[0].view, "left");
}


TEST_F(InputTest, KeysGoToTheFocusViewAndTabMovesFocusInTreeOrder)
{
	for (RecordingView* view : {fLeft, fRight, fInner})
		view->SetFlags(view->Flags() | B_NAVIGABLE);
	Show();
	fWindow->Call([&] { fLeft->MakeFocus(); });

	Screen()->TypeText("ab");
	Idle();
	std::vector<Event> keys = Events("key");
	ASSERT_EQ(keys.size(), 2u);
	EXPECT_EQ(keys[0].view, "left");
	EXPECT_EQ(keys[0].bytes, "a");
	EXPECT_EQ(keys[1].bytes, "b");

	const char tab[] = {B_TAB, '\0'};
	std::vector<std::string> order;
	for (int i = 0; i < 4; i++) {
		Screen()->PressKey(tab);
		// Each Tab must be handled before the focus is read, or the order would miss steps.
		Idle();
		ASSERT_TRUE(fWindow->Lock());
		order.push_back(fWindow->CurrentFocus()->Name());
		fWindow->Unlock();
	}
	// Tree order is left, right, inner, so a parent comes before its child, and after the last
	// view it wraps to the first.
	EXPECT_EQ(order, (std::vector<std::string>{"right", "inner", "left", "right"}));

	// The loop ended on the right view; Shift reverses the direction, back to the left one.
	Screen()->PressKey(tab, 0, B_SHIFT_KEY);
	Idle();
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_STREQ(fWindow->CurrentFocus()->Name(), "left");
	fWindow->Unlock();
	// The log was not cleared since "ab", so the count stays at those two keys if none of the five
	// Tabs was delivered as typing.
	EXPECT_TRUE(Events("key").size() == 2u) << "Tab is not typed into the focus view";
}


TEST_F(InputTest, TabSkipsViewsThatAreNotNavigableOrHidden)
{
	fLeft->SetFlags(fLeft->Flags() | B_NAVIGABLE);
	fInner->SetFlags(fInner->Flags() | B_NAVIGABLE);
	Show();
	fWindow->Call([&] { fLeft->MakeFocus(); });
	const char tab[] = {B_TAB, '\0'};
	Screen()->PressKey(tab);
	Idle();
	ASSERT_TRUE(fWindow->Lock());
	// The right view is not navigable but its child is: skipping a view does not skip what it
	// contains.
	EXPECT_EQ(fWindow->CurrentFocus(), fInner);
	fWindow->Unlock();

	fWindow->Call([&] { fInner->Hide(); });
	Screen()->PressKey(tab);
	Screen()->PressKey(tab);
	Idle();
	ASSERT_TRUE(fWindow->Lock());
	// With the inner view hidden, the left view is the only one Tab can still reach.
	EXPECT_EQ(fWindow->CurrentFocus(), fLeft);
	fWindow->Unlock();
}


TEST_F(InputTest, CommandKeyShortcutSendsItsMessageInsteadOfTypingIt)
{
	Show();
	fWindow->Call([&] {
		fLeft->MakeFocus();
		// The window takes over the message. Command is implied, so modifiers of 0 mean Command
		// alone, and B_SHIFT_KEY means Command and Shift together.
		fWindow->AddShortcut('n', 0, new BMessage('NEWG'));
		fWindow->AddShortcut('n', B_SHIFT_KEY, new BMessage('SHFT'));
		fWindow->AddShortcut('q', 0, new BMessage('VIEW'), fRight);
	});
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_TRUE(fWindow->HasShortcut('n', 0));
	// Found although it was added as 'n': the lookup ignores case.
	EXPECT_TRUE(fWindow->HasShortcut('N', B_SHIFT_KEY));
	EXPECT_FALSE(fWindow->HasShortcut('x', 0));
	// Empties the record, so the codes checked below come from the shortcuts alone.
	fWindow->received.Take();
	fWindow->Unlock();

	Screen()->PressKey("n", 0, B_COMMAND_KEY);
	Screen()->PressKey("n", 0, B_COMMAND_KEY | B_SHIFT_KEY);
	Screen()->PressKey("n");	// no Command: typed
	Idle();
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(fWindow->received.Codes(), (std::vector<uint32>{'NEWG', 'SHFT'}));
	fWindow->Unlock();
	std::vector<Event> keys = Events("key");
	ASSERT_EQ(keys.size(), 1u);
	EXPECT_EQ(keys[0].bytes, "n");

	// A shortcut aimed at a view reaches that view's MessageReceived, not the window's.
	struct Catcher : BView {
		Catcher() : BView(BRect(0, 0, 1, 1), "catcher", B_FOLLOW_NONE, 0) {}
		// Does not call the base class, so a message ends here. The log is filled in the window's
		// thread and read under its lock.
		void MessageReceived(BMessage* message) override { log.Add(message); }
		MessageLog log;
	};
	Catcher* catcher = new Catcher;
	fWindow->Call([&] {
		fWindow->AddChild(catcher);
		fWindow->AddShortcut('k', 0, new BMessage('CATC'), catcher);
		fWindow->RemoveShortcut('n', 0);
	});
	Screen()->PressKey("k", 0, B_COMMAND_KEY);
	Screen()->PressKey("n", 0, B_COMMAND_KEY);	// removed: goes to the focus view
	Idle();
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(catcher->log.Codes(), (std::vector<uint32>{'CATC'}));
	fWindow->Unlock();
	// The plain "n" from before and the Command-n whose shortcut is gone; the log was not cleared
	// in between.
	EXPECT_EQ(Events("key").size(), 2u);
}


TEST_F(InputTest, EnterGoesToTheDefaultButtonWhenTheFocusViewLeavesIt)
{
	// A stand-in for a button: the window only ever calls KeyDown on its default button.
	RecordingView* button = new RecordingView(BRect(0, 0, 9, 9), "default", &fLog);
	// Nested two levels down, so the default button need not be a direct child of the window.
	fInner->AddChild(button);
	fLeft->passKeysOn = true;
	Show();
	const char enter[] = {B_ENTER, '\0'};

	fWindow->Call([&] {
		BPrivate::WindowAccess::SetDefaultButtonView(fWindow, button);
	});
	Screen()->PressKey(enter);	// no focus view
	Idle();
	std::vector<Event> keys = Events("key");
	ASSERT_EQ(keys.size(), 1u);
	EXPECT_EQ(keys[0].view, "default");

	Clear();
	fWindow->Call([&] { fLeft->MakeFocus(); });
	Screen()->PressKey(enter);	// the focus view sees it first, then passes it on
	Screen()->PressKey("x");		// other keys are not passed on
	Idle();
	keys = Events("key");
	std::vector<std::string> seen;
	for (const Event& key : keys)
		seen.push_back(key.view + ":" + key.bytes);
	// The left view passes both keys to the base class, yet only Enter goes on to the button.
	EXPECT_EQ(seen, (std::vector<std::string>{"left:\n", "default:\n", "left:x"}));

	// Removing the button forgets it.
	fWindow->Call([&] {
		// Detaching comes first and hands ownership back, which makes the delete ours to do.
		button->RemoveSelf();
		delete button;
	});
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(BPrivate::WindowAccess::DefaultButtonView(fWindow), nullptr);
	fWindow->Unlock();
}


TEST_F(InputTest, ActivationReachesTheWindowAndEveryView)
{
	Window* other = new Window(BRect(400, 100, 499, 199), "other");
	Show();
	WindowPtr otherShown = ShowWindow(other);	// takes the focus
	Idle();
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_FALSE(fWindow->IsActive());
	fWindow->Unlock();
	EXPECT_TRUE(other->IsActive());
	std::vector<Event> deactivated = Events("deactivated");
	// One each for left, right and inner, so nested views are told as well.
	EXPECT_EQ(deactivated.size(), 3u);

	Clear();
	Screen()->Click(At(10, 10));	// clicking a window activates it
	Idle();
	EXPECT_TRUE(fWindow->IsActive());
	EXPECT_FALSE(other->IsActive());
	EXPECT_EQ(Events("activated").size(), 3u);
	EXPECT_EQ(Screen()->FocusedWindow(), fWindow);
}


TEST_F(InputTest, ModalAppWindowTakesTheInputOfTheOthersUntilItCloses)
{
	Show();
	Window* modal = new Window(BRect(400, 400, 499, 449), "modal", B_MODAL_WINDOW_LOOK,
		B_MODAL_APP_WINDOW_FEEL);
	// Declared before modalShown, so it is destroyed later and outlives the view that writes to
	// it.
	std::vector<Event> modalLog;
	modal->AddChild(new RecordingView(modal->Bounds(), "modalview", &modalLog));
	WindowPtr modalShown = ShowWindow(modal);

	Screen()->Click(At(10, 10));
	Idle();
	// The point lies in the first window, but none of its views may see the press.
	EXPECT_TRUE(Events("down").empty());
	EXPECT_EQ(Screen()->FocusedWindow(), modal) << "the click brought the modal forward";
	fWindow->Call([&] { fLeft->MakeFocus(); });
	// Even with a focus view set and the window activated explicitly, the key must not arrive.
	Screen()->ActivateWindow(fWindow);
	Screen()->PressKey("a");
	Idle();
	EXPECT_TRUE(Events("key").empty());

	// Plain screen coordinates, since At is relative to the other window; this is (10, 10) inside
	// the modal one.
	Screen()->Click(BPoint(410, 410));
	Idle();
	// This log is written in the modal window's thread, so it is that window's lock that protects
	// it.
	ASSERT_TRUE(modal->Lock());
	int32 modalDowns = 0;
	for (const Event& event : modalLog)
		modalDowns += event.hook == "down";
	modal->Unlock();
	EXPECT_EQ(modalDowns, 1);

	modalShown.reset();	// closes it
	Idle();
	Screen()->Click(At(10, 10));
	Idle();
	// Just this last click: the blocked one left no event, and the log was not cleared.
	EXPECT_EQ(Events("down").size(), 1u);
}


TEST_F(InputTest, GetMouseFollowsTheDrag)
{
	struct Tracker : BView {
		Tracker(BRect frame) : BView(frame, "tracker", B_FOLLOW_NONE, 0) {}
		// Without the mask, the move out of the tracker's frame would not come with further
		// pointer events to sample.
		void MouseDown(BPoint) override { SetMouseEventMask(B_POINTER_EVENTS); }
		void MouseMoved(BPoint, uint32, const BMessage*) override
		{
			BPoint where;
			uint32 buttons;
			GetMouse(&where, &buttons);
			samples.emplace_back(where, buttons);
		}
		std::vector<std::pair<BPoint, uint32>> samples;
	};
	Tracker* tracker = new Tracker(BRect(10, 10, 49, 49));
	fLeft->AddChild(tracker);
	Show();
	Screen()->MouseDown(At(20, 20), B_SECONDARY_MOUSE_BUTTON);
	Screen()->MouseMove(At(70, 5));
	Screen()->MouseUp(At(70, 5));
	Idle();
	ASSERT_TRUE(fWindow->Lock());
	ASSERT_FALSE(tracker->samples.empty());
	// The tracker's origin is at (10, 10) in the window, so (70, 5) becomes (60, -5): outside its
	// bounds, and negative.
	EXPECT_EQ(tracker->samples.back().first, BPoint(60, -5));
	// The last sample comes from the move before the release, when the button was still held.
	EXPECT_EQ(tracker->samples.back().second, uint32(B_SECONDARY_MOUSE_BUTTON));
	fWindow->Unlock();
}

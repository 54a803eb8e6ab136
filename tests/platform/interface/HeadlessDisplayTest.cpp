// The in-memory screen on its own: surfaces, presented pixels, input delivery, the
// modifier state and the clipboard.
#include "WindowTestSupport.h"

#include "MessageLog.h"

#include <InterfaceDefs.h>
#include <Looper.h>

#include <HeadlessDisplay.h>
#include <InputMessages.h>
#include <LooperPrivate.h>

#include "MessageFields.h"
#include "TestEnvironment.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>

using BPrivate::HeadlessDisplay;
using BPrivate::SurfaceSpec;
using BPrivate::surface_id;

namespace {

// A looper that keeps copies of what the screen posts to it, a quit request too (which it
// does not obey).
class Inbox : public BLooper {
public:
	Inbox() : BLooper("inbox") {}

	// Runs on the looper's own thread. The copy is taken before the base class sees the message,
	// and a quit request goes no further, because BLooper would answer it by ending the looper
	// while the test still holds a pointer to it.
	void DispatchMessage(BMessage* message, BHandler* handler) override
	{
		fLog.Add(message);
		if (message->what != B_QUIT_REQUESTED)
			BLooper::DispatchMessage(message, handler);
	}

	// What came, once everything posted so far has been handled.
	std::vector<BMessage> Take()
	{
		// Messages are handled on another thread, so without this wait the log could be read
		// before the last ones arrive.
		BPrivate::WaitForLooperIdle(this);
		return fLog.Take();
	}

private:
	MessageLog fLog;
};


struct InboxQuitter {
	// BLooper::Quit() must be called with the looper locked and deletes the looper itself, so the
	// smart pointers need this in place of a plain delete.
	void operator()(Inbox* inbox) const
	{
		if (inbox->Lock())
			inbox->Quit();
	}
};


class HeadlessDisplayTest : public testing::Test {
protected:
	void SetUp() override
	{
		WindowTest::App();
		for (auto& inbox : fInboxes) {
			inbox.reset(new Inbox);
			inbox->Run();
		}
	}

	// Creates a surface that posts to the chosen inbox and shows it at once. A Take() afterwards
	// drops whatever the showing posted, so that a test counts just the messages of its own
	// actions.
	surface_id Make(int index, BRect frame,
		BPrivate::surface_kind kind = BPrivate::SURFACE_TITLED)
	{
		SurfaceSpec spec;
		spec.frame = frame;
		spec.kind = kind;
		spec.title = "surface";
		surface_id id = fDisplay.CreateSurface(spec, fInboxes[index].get());
		fDisplay.ShowSurface(id);
		return id;
	}

	// Members are destroyed in reverse order, so the inboxes quit while the display still exists.
	HeadlessDisplay fDisplay{640, 480};
	// Two owners let a test tell which surface a message went to, and that the other one got none.
	std::unique_ptr<Inbox, InboxQuitter> fInboxes[2];
};

}	// namespace


TEST_F(HeadlessDisplayTest, PresentCopiesOnlyTheGivenRectangles)
{
	surface_id id = Make(0, BRect(0, 0, 9, 9));
	BBitmap source(BRect(0, 0, 9, 9), B_RGBA32);
	memset(source.Bits(), 0x80, source.BitsLength());
	// Edges are inclusive: the first rectangle is 2 x 2 pixels, the second a strip of two pixels,
	// x 8 and 9, in row 0.
	BRect rects[] = {BRect(2, 2, 3, 3), BRect(8, 0, 9, 0)};
	fDisplay.Present(id, static_cast<const uint8*>(source.Bits()), 10, 10,
		source.BytesPerRow(), rects, 2);

	// The surface has no window; read it through the screen.
	std::unique_ptr<BBitmap> screen(fDisplay.GrabScreen());
	ASSERT_NE(screen, nullptr);
	EXPECT_EQ(screen->Bounds(), BRect(0, 0, 639, 479));
	using WindowTest::PixelAt;
	// The samples sit on the edges: (3, 3) is the last pixel of the first rectangle and (4, 4) the
	// first beyond it, (1, 2) lies just left of it, and (9, 1) just below the strip.
	EXPECT_EQ(PixelAt(screen.get(), 2, 2).red, 0x80);
	EXPECT_EQ(PixelAt(screen.get(), 3, 3).red, 0x80);
	EXPECT_EQ(PixelAt(screen.get(), 9, 0).red, 0x80);
	EXPECT_EQ(PixelAt(screen.get(), 4, 4).red, 0);
	EXPECT_EQ(PixelAt(screen.get(), 9, 1).red, 0);
	EXPECT_EQ(PixelAt(screen.get(), 1, 2).red, 0);

	// Rectangles reaching past the buffer are cut, not overrun.
	BRect wild(-5, -5, 50, 50);
	fDisplay.Present(id, static_cast<const uint8*>(source.Bits()), 10, 10,
		source.BytesPerRow(), &wild, 1);
	screen.reset(fDisplay.GrabScreen());
	// The rectangle covers (10, 10) as well, but the source buffer ends at (9, 9), so nothing may
	// be copied there.
	EXPECT_EQ(PixelAt(screen.get(), 9, 9).red, 0x80);
	EXPECT_EQ(PixelAt(screen.get(), 10, 10).red, 0);
}


TEST_F(HeadlessDisplayTest, PressHoldsThePointerOnItsSurfaceUntilRelease)
{
	surface_id first = Make(0, BRect(0, 0, 99, 99));
	Make(1, BRect(200, 0, 299, 99));
	fInboxes[0]->Take();
	fInboxes[1]->Take();

	// The last two arguments are the modifiers and the click count, here a double click.
	fDisplay.MouseDown(BPoint(10, 20), B_SECONDARY_MOUSE_BUTTON, 0, 2);
	fDisplay.MouseMove(BPoint(250, 50));	// over the other surface
	fDisplay.MouseUp(BPoint(250, 50));
	std::vector<BMessage> messages = fInboxes[0]->Take();
	std::vector<uint32> codes;
	// Activation messages are left out, since this test is about the order of the pointer
	// messages.
	for (const BMessage& message : messages) {
		if (message.what != B_WINDOW_ACTIVATED)
			codes.push_back(message.what);
	}
	// Three calls give four messages, because the press is preceded by a move to the place where
	// it happens.
	EXPECT_EQ(codes, (std::vector<uint32>{B_MOUSE_MOVED, B_MOUSE_DOWN, B_MOUSE_MOVED,
		B_MOUSE_UP}));
	for (const BMessage& message : messages) {
		if (message.what == B_MOUSE_DOWN) {
			EXPECT_EQ(message.GetPoint("be:window_where", BPoint()), BPoint(10, 20));
			EXPECT_EQ(message.GetInt32("buttons", 0), B_SECONDARY_MOUSE_BUTTON);
			EXPECT_EQ(message.GetInt32("clicks", 0), 2);
		}
		if (message.what == B_MOUSE_UP) {
			// The release is reported relative to the surface that was pressed, whose corner is at
			// (0, 0), even though (250, 50) lies outside its 100 x 100 pixels.
			EXPECT_EQ(message.GetPoint("be:window_where", BPoint()), BPoint(250, 50));
			EXPECT_EQ(message.GetInt32("buttons", -1), 0);
		}
	}
	// The second surface may hear other things, but neither the press nor the release that
	// happened over it.
	for (const BMessage& message : fInboxes[1]->Take()) {
		EXPECT_NE(message.what, B_MOUSE_DOWN);
		EXPECT_NE(message.what, B_MOUSE_UP);
	}
	(void)first;
}


TEST_F(HeadlessDisplayTest, KeysGoToTheFocusedSurfaceWithTheHeldModifiers)
{
	surface_id first = Make(0, BRect(0, 0, 99, 99));
	surface_id second = Make(1, BRect(200, 0, 299, 99));
	// Going to the second surface and back leaves the focus on the first, whichever had it after
	// both were shown.
	fDisplay.ActivateSurface(second);
	fDisplay.ActivateSurface(first);
	fInboxes[1]->Take();
	fInboxes[0]->Take();

	fDisplay.SetHeldModifiers(B_SHIFT_KEY);
	EXPECT_EQ(modifiers(), uint32(B_SHIFT_KEY));
	// The modifiers given with a key are added to the held ones, so the key arrives with Shift and
	// Command together.
	fDisplay.KeyDown("x", 45, B_COMMAND_KEY);
	EXPECT_EQ(modifiers(), uint32(B_SHIFT_KEY | B_COMMAND_KEY)) << "held while the key is";
	fDisplay.SetHeldModifiers(0);
	EXPECT_EQ(modifiers(), 0u);

	std::vector<BMessage> messages = fInboxes[0]->Take();
	// A single message also means that changing the held modifiers posts nothing to the window.
	ASSERT_EQ(messages.size(), 1u);
	EXPECT_EQ(messages[0].what, uint32(B_KEY_DOWN));
	EXPECT_STREQ(messages[0].GetString("bytes", ""), "x");
	EXPECT_EQ(messages[0].GetInt32("raw_char", 0), 'x');
	EXPECT_EQ(messages[0].GetInt32("key", 0), 45);
	EXPECT_EQ(messages[0].GetInt32("modifiers", 0), B_SHIFT_KEY | B_COMMAND_KEY);
	EXPECT_TRUE(fInboxes[1]->Take().empty());
}


TEST_F(HeadlessDisplayTest, ActivationPostsLostThenGainedAndHidingPassesTheFocusOn)
{
	surface_id first = Make(0, BRect(0, 0, 99, 99));
	surface_id second = Make(1, BRect(200, 0, 299, 99));
	fDisplay.ActivateSurface(first);
	fInboxes[0]->Take();
	fDisplay.ActivateSurface(second);
	std::vector<BMessage> lost = fInboxes[0]->Take();
	// This inbox has not been emptied since the test began, so the single message checked below
	// also shows that neither showing the second surface nor activating the first one posted
	// anything here.
	std::vector<BMessage> gained = fInboxes[1]->Take();
	ASSERT_EQ(lost.size(), 1u);
	EXPECT_FALSE(lost[0].GetBool("active", true));
	ASSERT_EQ(gained.size(), 1u);
	EXPECT_TRUE(gained[0].GetBool("active", false));

	// Hiding the focused surface gives the focus back to the one left, which hears just that it
	// gained it.
	fDisplay.HideSurface(second);
	std::vector<BMessage> back = fInboxes[0]->Take();
	ASSERT_EQ(back.size(), 1u);
	EXPECT_TRUE(back[0].GetBool("active", false));

	// A popup is raised but never focused.
	surface_id popup = Make(1, BRect(10, 10, 19, 19), BPrivate::SURFACE_POPUP);
	fDisplay.ActivateSurface(popup);
	// Had the popup taken the focus, the first surface would have been told that it lost it.
	EXPECT_TRUE(fInboxes[0]->Take().empty());
}


TEST_F(HeadlessDisplayTest, ResizedSurfaceTakesInputOverItsNewAreaAtOnce)
{
	surface_id id = Make(0, BRect(0, 0, 49, 49));
	fDisplay.ResizeSurface(id, 200, 100);	// nothing presented at that size yet
	fInboxes[0]->Take();
	// The point is outside the original 50 x 50 pixels but inside the new 200 x 100, so the press
	// arrives only if hit testing uses the new size.
	fDisplay.Click(BPoint(150, 80));
	int32 downs = 0;
	for (const BMessage& message : fInboxes[0]->Take())
		downs += message.what == B_MOUSE_DOWN;
	EXPECT_EQ(downs, 1);
}


TEST_F(HeadlessDisplayTest, ScreenSizeChangeIsPostedToEveryOwner)
{
	Make(0, BRect(0, 0, 9, 9));
	Make(1, BRect(20, 0, 29, 9));
	fInboxes[0]->Take();
	fInboxes[1]->Take();
	fDisplay.SetScreenSize(320, 200);
	// The size is given in pixels and the frame has inclusive edges, so 320 x 200 ends at (319,
	// 199).
	EXPECT_EQ(fDisplay.ScreenFrame(), BRect(0, 0, 319, 199));
	for (auto& inbox : fInboxes) {
		std::vector<BMessage> messages = inbox->Take();
		ASSERT_EQ(messages.size(), 1u);
		EXPECT_EQ(messages[0].what, uint32(B_SCREEN_CHANGED));
		EXPECT_EQ(messages[0].GetRect("frame", BRect()), BRect(0, 0, 319, 199));
	}
}


TEST_F(HeadlessDisplayTest, ClipboardKeepsText)
{
	EXPECT_EQ(fDisplay.ClipboardText(), "");
	fDisplay.SetClipboardText("twelve");
	EXPECT_EQ(fDisplay.ClipboardText(), "twelve");
	// A null text empties the clipboard, and reading it then gives an empty string.
	fDisplay.SetClipboardText(nullptr);
	EXPECT_EQ(fDisplay.ClipboardText(), "");
}


TEST_F(HeadlessDisplayTest, SavePNGWritesAFileAndRefusesNonsense)
{
	BBitmap bitmap(BRect(0, 0, 3, 2), B_RGBA32);
	memset(bitmap.Bits(), 0xff, bitmap.BitsLength());
	std::string path = TestEnvironment::MakeTempDir("png") + "/grab.png";
	ASSERT_TRUE(HeadlessDisplay::SavePNG(&bitmap, path.c_str()));
	std::string bytes = TestEnvironment::ReadFile(path);
	// A PNG signature is eight bytes long, with the letters PNG after the first byte. The length
	// is asserted first, since substr() throws when its start lies past the end.
	ASSERT_GE(bytes.size(), 8u);
	EXPECT_EQ(bytes.substr(1, 3), "PNG");
	EXPECT_FALSE(HeadlessDisplay::SavePNG(nullptr, path.c_str()));
	// A file that cannot be created is reported by the return value, just like the null bitmap
	// above.
	EXPECT_FALSE(HeadlessDisplay::SavePNG(&bitmap, "/nonexistent-folder/x.png"));
}




TEST_F(HeadlessDisplayTest, InputMessagesCarryExactlyTheContractsFieldsAndTheirSurface)
{
	surface_id id = Make(0, BRect(100, 50, 199, 149));
	fDisplay.ActivateSurface(id);
	fInboxes[0]->Take();

	const std::set<uint32> expected = { B_MOUSE_MOVED, B_MOUSE_DOWN, B_MOUSE_UP,
		B_MOUSE_WHEEL_CHANGED, B_KEY_DOWN, B_KEY_UP };

	// The key is held over all the input below, so pointer, wheel and key messages must each
	// report it.
	fDisplay.SetHeldModifiers(B_COMMAND_KEY);
	fDisplay.Click(BPoint(110, 60));
	fDisplay.Wheel(BPoint(110, 60), 0, 2);
	fDisplay.PressKey("q");
	fDisplay.SetHeldModifiers(0);
	std::set<uint32> seen;
	for (const BMessage& message : fInboxes[0]->Take()) {
		// Messages that are not input, such as activation, have other fields and are skipped.
		if (expected.count(message.what) == 0)
			continue;
		seen.insert(message.what);
		EXPECT_EQ(DisplayContractProblem(message), "") << "message " << message.what;
		EXPECT_EQ(message.GetInt32("be:surface", -1), id);
		EXPECT_EQ(message.GetInt32("modifiers", 0), B_COMMAND_KEY) << "message " << message.what;
	}
	// Codes enter the set only if they are expected, so equal sizes mean that each kind arrived at
	// least once.
	EXPECT_EQ(seen.size(), expected.size());
}


TEST_F(HeadlessDisplayTest, WindowMessagesCarryExactlyTheContractsFields)
{
	surface_id first = Make(0, BRect(100, 50, 199, 149));
	surface_id second = Make(1, BRect(300, 50, 399, 149));
	fDisplay.ActivateSurface(first);
	fInboxes[0]->Take();

	// Each thing the window manager or the screen does, and what the window must hear of it.
	struct Case {
		const char*				action;
		std::function<void()>	act;
		uint32					what;
		// Index of the inbox that must receive exactly one message. The other one is emptied after
		// each step.
		int						inbox;
	};
	// The steps share one display and run in this order. The quit request leaves the inbox
	// running, since it does not obey it, so the last step can still follow.
	const Case cases[] = {
		{ "another window activated", [&] { fDisplay.ActivateSurface(second); }, B_WINDOW_ACTIVATED, 0 },
		{ "moved", [&] { fDisplay.WindowManagerMove(fInboxes[0].get(), BPoint(120, 70)); },
			B_WINDOW_MOVED, 0 },
		{ "resized", [&] { fDisplay.WindowManagerResize(fInboxes[0].get(), 80, 60); },
			B_WINDOW_RESIZED, 0 },
		{ "closed", [&] { fDisplay.WindowManagerClose(fInboxes[0].get()); }, B_QUIT_REQUESTED, 0 },
		{ "screen resized", [&] { fDisplay.SetScreenSize(800, 600); }, B_SCREEN_CHANGED, 1 },
	};
	for (const Case& test : cases) {
		bigtime_t before = system_time();
		test.act();
		std::vector<BMessage> messages = fInboxes[test.inbox]->Take();
		ASSERT_EQ(messages.size(), 1u) << test.action;
		const BMessage& message = messages[0];
		EXPECT_EQ(message.what, test.what) << test.action;
		EXPECT_EQ(DisplayContractProblem(message), "") << test.action;
		EXPECT_GE(message.GetInt64("when", 0), before) << test.action;
		EXPECT_LE(message.GetInt64("when", 0), system_time()) << test.action;
		// The other window may have been told something too: the first step also gives the second
		// surface the focus. Left in place, that message would be counted in the last step, which
		// looks at inbox 1.
		fInboxes[1 - test.inbox]->Take();
	}
}


TEST_F(HeadlessDisplayTest, WindowManagerActionsReachTheWindowInUnitsAndMoveItsSurface)
{
	// A display of its own, because the fixture's has no scale given and this test needs two
	// pixels to a unit.
	HeadlessDisplay display(640, 480, 2);
	SurfaceSpec spec;
	spec.frame = BRect(10, 10, 59, 39);
	surface_id id = display.CreateSurface(spec, fInboxes[0].get());
	display.ShowSurface(id);
	fInboxes[0]->Take();

	// Both calls take pixels. The position (41, 60) becomes (20, 30) units, and 120 x 81 pixels
	// become 60 x 40 units, which a window reports as 59 and 39.
	display.WindowManagerMove(fInboxes[0].get(), BPoint(41, 60));
	display.WindowManagerResize(fInboxes[0].get(), 120, 81);
	std::vector<BMessage> messages = fInboxes[0]->Take();
	ASSERT_EQ(messages.size(), 2u);
	EXPECT_EQ(messages[0].GetPoint("where", BPoint()), BPoint(20, 30));
	EXPECT_EQ(messages[1].GetFloat("width", 0), 59);
	EXPECT_EQ(messages[1].GetFloat("height", 0), 39);
	// The surface is where the window manager put it: a click there reaches it.
	display.Click(BPoint(42, 61));
	bool pressed = false;
	for (const BMessage& message : fInboxes[0]->Take()) {
		if (message.what == B_MOUSE_DOWN) {
			pressed = true;
			// The surface's corner is taken off before dividing: (42, 61) less (41, 60) is (1, 1)
			// pixels, which is (0, 0) in units. Dividing first would give 21 less 20, so x would
			// be 1. The fallback of (-1, -1) keeps a missing field from passing as the corner.
			EXPECT_EQ(message.GetPoint("be:window_where", BPoint(-1, -1)), BPoint(0, 0));
		}
	}
	EXPECT_TRUE(pressed);

	// A window that cannot be closed is never asked to.
	spec.closable = false;
	surface_id fixed = display.CreateSurface(spec, fInboxes[1].get());
	display.ShowSurface(fixed);
	fInboxes[1]->Take();
	// The request stops at the display, so the inbox must stay empty.
	display.WindowManagerClose(fInboxes[1].get());
	EXPECT_TRUE(fInboxes[1]->Take().empty());
	display.DestroySurface(fixed);
	display.DestroySurface(id);
}


TEST_F(HeadlessDisplayTest, RawCharIsTheUnshiftedKeysCharacterAsOnARealKeyboard)
{
	surface_id id = Make(0, BRect(0, 0, 99, 99));
	fDisplay.ActivateSurface(id);
	fInboxes[0]->Take();

	struct Case {
		const char*	bytes;
		// For text beyond ASCII this is the decoded UTF-8: the bytes c3 a9 hold the bits 0x03 and
		// 0x29, and 0x03 shifted left by six plus 0x29 is 0xe9.
		int32		rawChar;
	} cases[] = {
		{ "x", 'x' },
		{ "X", 'x' },
		{ "!", '1' },
		{ "?", '/' },
		{ "\"", '\'' },
		{ "\xc3\xa9", 0xe9 },			// text beyond ASCII: its code point
		{ "\xe2\x82\xac", 0x20ac },
		{ "\n", B_ENTER },				// keys without a character: their byte
		{ "\x1e", B_UP_ARROW },
		{ "\x7f", B_DELETE },
	};
	for (const Case& c : cases)
		fDisplay.KeyDown(c.bytes);
	std::vector<BMessage> messages = fInboxes[0]->Take();
	// Keys are pressed and not released, so there is one message per case, in order. The loop
	// below pairs them by index and needs the counts to match.
	ASSERT_EQ(messages.size(), std::size(cases));
	for (size_t i = 0; i < messages.size(); i++) {
		EXPECT_STREQ(messages[i].GetString("bytes", ""), cases[i].bytes);
		EXPECT_EQ(messages[i].GetInt32("raw_char", 0), cases[i].rawChar) << cases[i].bytes;
	}
}


TEST_F(HeadlessDisplayTest, TypingHoldsShiftForTheCharactersThatNeedIt)
{
	surface_id id = Make(0, BRect(0, 0, 99, 99));
	fDisplay.ActivateSurface(id);
	fInboxes[0]->Take();
	// The byte 0xff cannot occur in valid UTF-8, so it stands for broken input at the end of the
	// text.
	fDisplay.TypeText("aB!\xc3\xa9\xff");
	std::vector<std::pair<std::string, int32>> downs;
	// Only presses are compared, each with the modifiers it carried, so Shift must be held for B
	// and the exclamation mark and be gone again for what follows.
	for (const BMessage& message : fInboxes[0]->Take()) {
		if (message.what == B_KEY_DOWN) {
			downs.emplace_back(message.GetString("bytes", ""),
				message.GetInt32("modifiers", -1));
		}
	}
	EXPECT_EQ(downs, (std::vector<std::pair<std::string, int32>>{ { "a", 0 },
		{ "B", B_SHIFT_KEY }, { "!", B_SHIFT_KEY }, { "\xc3\xa9", 0 },
		{ "\xef\xbf\xbd", 0 } })) << "a broken byte types as U+FFFD";
}


TEST_F(HeadlessDisplayTest, AnOpenPopupGetsTheKeysWithoutTakingTheFocus)
{
	surface_id window = Make(0, BRect(0, 0, 99, 99));
	fDisplay.ActivateSurface(window);
	surface_id popup = Make(1, BRect(10, 10, 49, 49), BPrivate::SURFACE_POPUP);
	fInboxes[0]->Take();
	fInboxes[1]->Take();

	fDisplay.PressKey("k");
	std::vector<BMessage> toPopup = fInboxes[1]->Take();
	// A press and its release. The emptiness check on the window's inbox below also rules out a
	// message about lost focus.
	ASSERT_EQ(toPopup.size(), 2u);
	EXPECT_EQ(toPopup[0].GetInt32("be:surface", -1), popup);
	EXPECT_TRUE(fInboxes[0]->Take().empty());

	fDisplay.HideSurface(popup);
	fDisplay.PressKey("k");
	// Exactly two messages means no activation came with them: the window had kept the focus while
	// the popup was open.
	EXPECT_EQ(fInboxes[0]->Take().size(), 2u) << "closed, the keys go back to the window";
	EXPECT_TRUE(fInboxes[1]->Take().empty());
}


TEST_F(HeadlessDisplayTest, WheelFollowsTheHeldPointerAndCarriesTheModifiers)
{
	Make(0, BRect(0, 0, 99, 99));
	Make(1, BRect(200, 0, 299, 99));
	fInboxes[0]->Take();
	fInboxes[1]->Take();

	// While the button is down the first surface holds the pointer, so the wheel turned over the
	// second one still goes to the first. After the release the wheel goes to the surface under
	// the pointer.
	fDisplay.MouseDown(BPoint(10, 10), B_PRIMARY_MOUSE_BUTTON, B_SHIFT_KEY);
	fDisplay.Wheel(BPoint(250, 50), 0, 3);
	fDisplay.MouseUp(BPoint(10, 10));
	fDisplay.Wheel(BPoint(250, 50), 0, -1);
	// Picks the vertical wheel steps out of the messages, because the press and the moves leave
	// others in the same inboxes.
	auto wheels = [](std::vector<BMessage> messages) {
		std::vector<float> deltas;
		for (const BMessage& message : messages) {
			if (message.what == B_MOUSE_WHEEL_CHANGED)
				deltas.push_back(message.GetFloat("be:wheel_delta_y", 0));
		}
		return deltas;
	};
	EXPECT_EQ(wheels(fInboxes[0]->Take()), std::vector<float>{ 3 });
	EXPECT_EQ(wheels(fInboxes[1]->Take()), std::vector<float>{ -1 });
}


TEST(InputMessageBuilderTest, DividesPointerPositionsByTheDisplaysScale)
{
	BPrivate::InputMessageBuilder builder;
	// With no scale set, positions stay as they are. The second point is the surface's corner, so
	// the place in the window is (101 - 40, 51 - 20) = (61, 31).
	BMessage same = builder.Mouse(B_MOUSE_MOVED, 3, BPoint(101, 51), BPoint(40, 20), 0, 0);
	EXPECT_EQ(same.GetPoint("screen_where", BPoint()), BPoint(101, 51));
	EXPECT_EQ(same.GetPoint("be:window_where", BPoint()), BPoint(61, 31));

	builder.SetScale(2);
	// At scale 2 the screen position 101 gives 50, rounded down, and the place in the window is
	// (61, 31) halved, so (30, 15). The final zero is the click count, which is raised to one.
	BMessage halved = builder.Mouse(B_MOUSE_DOWN, 3, BPoint(101, 51), BPoint(40, 20), 1, 0, 0);
	EXPECT_EQ(halved.GetPoint("screen_where", BPoint()), BPoint(50, 25));
	EXPECT_EQ(halved.GetPoint("be:window_where", BPoint()), BPoint(30, 15));
	EXPECT_EQ(halved.GetInt32("clicks", 0), 1) << "a press counts at least once";
}

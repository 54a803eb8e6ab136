// What the controls look like, checked on the presented pixels. With TALVANE_SCREENSHOT_DIR
// set, the windows are also saved there as PNG files to look at.

#include "ControlsTestSupport.h"

#include <Alert.h>
#include <Bitmap.h>
#include <Button.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using namespace ControlsTest;

namespace {

// Judges how controls look by sampling the pixels the headless display presents, not by asking the
// controls. The fixture builds one window with a menu bar, two buttons, two text fields, a label
// and a text view. Its tests show that window, drive it with simulated input, call Idle so the
// redraw is finished, then grab again. WindowRect turns a view's place into grab coordinates, and
// PixelAt and CountPixels read colours there. Checks use brightness sums, channel margins or exact
// system colours. The alert tests build a window of their own and wait for it to appear and to go.
int32
Brightness(rgb_color color)
{
	// The channels are promoted to int before adding, so the sum runs from 0 for black to 765 for
	// white without wrapping. Thresholds in this file are on that scale.
	return color.red + color.green + color.blue;
}


// Tests can call this unconditionally: without the environment variable, or with a null bitmap, it
// does nothing.
void
SaveIfAsked(const BBitmap* bitmap, const char* name)
{
	const char* folder = getenv("TALVANE_SCREENSHOT_DIR");
	if (folder == nullptr || bitmap == nullptr)
		return;
	std::string path = std::string(folder) + "/" + name;
	BPrivate::HeadlessDisplay::SavePNG(bitmap, path.c_str());
}


// The pixels of view's area within the window's grab, counted by a predicate.
template<typename Predicate>
int32
CountPixels(const BBitmap* grab, BRect windowRect, Predicate predicate)
{
	int32 count = 0;
	// BRect edges are inclusive, hence the <= in both loops: a rect from 20 to 359 covers 340
	// columns.
	for (int32 y = int32(windowRect.top); y <= int32(windowRect.bottom); y++) {
		for (int32 x = int32(windowRect.left); x <= int32(windowRect.right); x++) {
			if (predicate(PixelAt(grab, x, y)))
				count++;
		}
	}
	return count;
}


// Goes through screen coordinates so that it works at any nesting depth, then subtracts the
// window's corner. With the window at (80, 80), a button at (20, 40) is at (100, 120) on the
// screen and comes back as (20, 40), which is where the grab has it. The lock is needed because
// the view belongs to a window running on its own thread.
BRect
WindowRect(BView* view)
{
	BAutolock lock(view->Window());
	BRect rect = view->ConvertToScreen(view->Bounds());
	BPoint origin = view->Window()->Frame().LeftTop();
	rect.OffsetBy(-origin.x, -origin.y);
	return rect;
}


class ControlsLookTest : public testing::Test {
protected:
	void SetUp() override
	{
		// A window needs a running application, so this has to come before the first one is made.
		EnsureApplication();
		// With inclusive edges this is 380 by 280 pixels, which the bar's 0 to 379 below matches.
		fWindow = new RecordingWindow(BRect(80, 80, 459, 359), "Controls");
		BView* back = fWindow->Background();

		fMenuBar = new BMenuBar(BRect(0, 0, 379, 20), "menubar");
		BMenu* game = new BMenu("Game");
		game->AddItem(new BMenuItem("New", new BMessage('Tnew'), 'N'));
		game->AddSeparatorItem();
		game->AddItem(new BMenuItem("Pause Game", new BMessage('Tpau'), 'P', B_COMMAND_KEY));
		BMenu* settings = new BMenu("Settings");
		BMenu* difficulty = new BMenu("Difficulty");
		difficulty->AddItem(new BMenuItem("Beginner", new BMessage('Tdif')));
		difficulty->AddItem(new BMenuItem("Intermediate", new BMessage('Tdif')));
		difficulty->ItemAt(1)->SetMarked(true);
		settings->AddItem(difficulty);
		settings->AddSeparatorItem();
		settings->AddItem(new BMenuItem("Play Sounds", new BMessage('Tsnd')));
		fMenuBar->AddItem(game);
		fMenuBar->AddItem(settings);
		back->AddChild(fMenuBar);

		fPlain = new BButton(BRect(20, 40, 119, 64), "plain", "Cancel", new BMessage('Tcan'));
		// The width and height in the constructor are only a start; the final size follows from
		// the label and font, so tests ask WindowRect instead of assuming numbers.
		fPlain->ResizeToPreferred();
		back->AddChild(fPlain);
		fDefault = new BButton(BRect(140, 40, 239, 64), "default", "OK", new BMessage('Tok '));
		fDefault->ResizeToPreferred();
		back->AddChild(fDefault);
		fDefault->MakeDefault(true);

		fField = new BTextControl(BRect(20, 80, 359, 100), "width", "Width: ", "16",
			new BMessage('Tfld'));
		back->AddChild(fField);
		float width;
		float height;
		fField->GetPreferredSize(&width, &height);
		// Only the preferred height is taken. The width stays fixed at 339, which spans x 20 to
		// 359, and the second field gets the same size.
		fField->ResizeTo(339, height);
		fOtherField = new BTextControl(BRect(20, 112, 359, 132), "height", "Height: ", "30",
			new BMessage('Tfld'));
		back->AddChild(fOtherField);
		fOtherField->ResizeTo(339, height);
		// Both fields share one divider, measured from the "Height: " label plus a gap of 5, so
		// their text areas start at the same x.
		fField->SetDivider(fField->StringWidth("Height: ") + 5);
		fOtherField->SetDivider(fField->Divider());

		fString = new BStringView(BRect(20, 150, 21, 151), "label", "Intermediate:");
		// The font has to be set before ResizeToPreferred, which measures the label; the 2 by 2
		// pixel frame above is only a placeholder.
		fString->SetFont(be_bold_font);
		fString->ResizeToPreferred();
		back->AddChild(fString);

		// The text rect is as wide as the view, so the long sentence set below has to wrap at the
		// view's right edge.
		fText = new BTextView(BRect(20, 175, 359, 260), "text", BRect(0, 0, 339, 85),
			B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_PULSE_NEEDED);
		back->AddChild(fText);
		fText->SetText("You have made a new best time! Please enter your name, which will be "
			"kept with the time.");
		fText->MakeEditable(false);
		fText->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));

		// Focus is handled by the window, so the field must already be attached. Tests start with
		// this field focused unless they move it.
		fField->MakeFocus(true);
	}

	// The window is closed, not deleted: a BWindow deletes itself when it quits, and its views go
	// with it.
	void TearDown() override { Close(fWindow); }

	RecordingWindow* fWindow;
	BMenuBar* fMenuBar;
	BButton* fPlain;
	BButton* fDefault;
	BTextControl* fField;
	BTextControl* fOtherField;
	BStringView* fString;
	BTextView* fText;
};


TEST_F(ControlsLookTest, FocusedFieldWearsTheNavigationColour)
{
	ShowAndActivate(fWindow);
	std::unique_ptr<BBitmap> grab(Screen()->GrabWindow(fWindow));
	ASSERT_NE(grab, nullptr);
	SaveIfAsked(grab.get(), "controls-window.png");

	rgb_color navigation = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
	auto isNavigation = [navigation](rgb_color c) { return c == navigation; };
	// Both rects are taken once and reused after the Tab, since moving the focus does not move the
	// fields.
	BRect focused = WindowRect(fField);
	BRect other = WindowRect(fOtherField);
	// More than 100 pixels of exactly this colour means a real outline, not a few stray pixels;
	// the unfocused field may not have a single one.
	EXPECT_GT(CountPixels(grab.get(), focused, isNavigation), 100);
	EXPECT_EQ(CountPixels(grab.get(), other, isNavigation), 0);

	// Moving the focus moves the mark.
	Screen()->PressKey(B_TAB);
	// The key is handled on the window's thread, so the grab has to wait until the focus change
	// has been drawn.
	Idle();
	grab.reset(Screen()->GrabWindow(fWindow));
	EXPECT_EQ(CountPixels(grab.get(), focused, isNavigation), 0);
	EXPECT_GT(CountPixels(grab.get(), other, isNavigation), 100);
}


TEST_F(ControlsLookTest, FocusedButtonWearsTheNavigationColourAndDisabledOneIsFaint)
{
	{
		// Both states are set before the window is first shown, so one grab covers the focused
		// button and the disabled one. This also takes the focus away from the text field.
		BAutolock lock(fWindow);
		fPlain->MakeFocus(true);
		fDefault->SetEnabled(false);
	}
	ShowAndActivate(fWindow);
	std::unique_ptr<BBitmap> grab(Screen()->GrabWindow(fWindow));
	ASSERT_NE(grab, nullptr);
	SaveIfAsked(grab.get(), "controls-focused-button.png");

	rgb_color navigation = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
	auto isNavigation = [navigation](rgb_color c) { return c == navigation; };
	EXPECT_GT(CountPixels(grab.get(), WindowRect(fPlain), isNavigation), 100);
	EXPECT_EQ(CountPixels(grab.get(), WindowRect(fDefault), isNavigation), 0);
	// A disabled label is drawn, but faintly: no really dark pixels.
	auto dark = [](rgb_color c) { return Brightness(c) < 250; };
	// The two limits bracket a faint label. A grey of 120 in each channel sums to 360: below 560,
	// so it counts as drawn, but not below 250, so it is not dark.
	auto drawn = [](rgb_color c) { return Brightness(c) < 560; };
	// The inset of 3 leaves out the button's border, whose dark lines would otherwise be counted
	// as label pixels.
	EXPECT_EQ(CountPixels(grab.get(), WindowRect(fDefault).InsetByCopy(3, 3), dark), 0);
	EXPECT_GT(CountPixels(grab.get(), WindowRect(fDefault).InsetByCopy(3, 3), drawn), 10);
	// The enabled button is the counter-check: it shows that the dark limit does find a normal
	// label.
	EXPECT_GT(CountPixels(grab.get(), WindowRect(fPlain).InsetByCopy(3, 3), dark), 10);
}


TEST_F(ControlsLookTest, DefaultButtonHasADarkerRingAndPressedFaceIsDarker)
{
	ShowAndActivate(fWindow);
	std::unique_ptr<BBitmap> grab(Screen()->GrabWindow(fWindow));
	ASSERT_NE(grab, nullptr);
	BRect plain = WindowRect(fPlain);
	BRect ring = WindowRect(fDefault);
	// The outer pixel row, in the middle of the top edge.
	rgb_color plainEdge = PixelAt(grab.get(), int32(plain.left + 20), int32(plain.top));
	// Taken 20 pixels in from the left, away from the corners, at the same offset as on the plain
	// button.
	rgb_color defaultEdge = PixelAt(grab.get(), int32(ring.left + 20), int32(ring.top));
	// The margin makes the difference visible to the eye: if the default button's edge sums to
	// 400, the plain one must reach at least 461.
	EXPECT_LT(Brightness(defaultEdge) + 60, Brightness(plainEdge));

	// Six pixels in from the left edge, at half height, is on the button's face and beside its
	// centred label, so the face colour is compared and not the text.
	BPoint center(plain.left + 6, (plain.top + plain.bottom) / 2);
	rgb_color released = PixelAt(grab.get(), int32(center.x), int32(center.y));
	Screen()->MouseDown(ScreenCenter(fPlain));
	// The mouse button is still held here, so the grab that follows shows the pressed face.
	Idle();
	grab.reset(Screen()->GrabWindow(fWindow));
	rgb_color pressed = PixelAt(grab.get(), int32(center.x), int32(center.y));
	// The press is released before the test ends, so the simulated mouse is not left down for
	// later input.
	Screen()->MouseUp(ScreenCenter(fPlain));
	Idle();
	EXPECT_LT(Brightness(pressed) + 40, Brightness(released));
}


TEST_F(ControlsLookTest, TextIsDrawnInsideItsViews)
{
	ShowAndActivate(fWindow);
	std::unique_ptr<BBitmap> grab(Screen()->GrabWindow(fWindow));
	ASSERT_NE(grab, nullptr);
	auto dark = [](rgb_color c) { return Brightness(c) < 300; };
	EXPECT_GT(CountPixels(grab.get(), WindowRect(fString), dark), 20);
	EXPECT_GT(CountPixels(grab.get(), WindowRect(fText), dark), 100);

	// The wrapped text's lines stay inside the view's width.
	BRect text = WindowRect(fText);
	// The view ends at x 359, so this strip covers 360 to 374, still inside the window's 380
	// columns. Any dark pixel here would be text that ran past the view.
	BRect rightOf(text.right + 1, text.top, text.right + 15, text.bottom);
	EXPECT_EQ(CountPixels(grab.get(), rightOf, dark), 0);
}


TEST_F(ControlsLookTest, BarEntryUnderThePointerIsTinted)
{
	ShowAndActivate(fWindow);
	BRect game;
	BRect settings;
	BPoint origin;
	{
		BAutolock lock(fWindow);
		game = fMenuBar->ItemAt(0)->Frame();
		settings = fMenuBar->ItemAt(1)->Frame();
		// Item frames are in the bar's coordinates; this offset moves them into the window's,
		// which the grab uses.
		origin = fMenuBar->ConvertToScreen(BPoint(0, 0)) - fWindow->Frame().LeftTop();
	}
	// A spot clear of the labels in each entry, in window coordinates.
	BPoint gameSpot = origin + BPoint(game.left + 2, game.top + 3);
	BPoint settingsSpot = origin + BPoint(settings.left + 2, settings.top + 3);
	// Takes a fresh grab on each call, so the two colours show the bar as it is after the latest
	// pointer move.
	auto pixels = [&](rgb_color* a, rgb_color* b) {
		std::unique_ptr<BBitmap> grab(Screen()->GrabWindow(fWindow));
		*a = PixelAt(grab.get(), int32(gameSpot.x), int32(gameSpot.y));
		*b = PixelAt(grab.get(), int32(settingsSpot.x), int32(settingsSpot.y));
	};
	rgb_color first;
	rgb_color second;
	pixels(&first, &second);
	// The baseline: without the pointer on the bar both entries have the same background, so a
	// later difference can only come from the hover.
	EXPECT_EQ(first, second);

	Screen()->MouseMove(ScreenPoint(fMenuBar, BPoint(game.left + 8, game.top + 8)));
	Idle();
	pixels(&first, &second);
	EXPECT_NE(first, second);
	EXPECT_GT(first.blue, first.red);

	// Moving the pointer off the bar must remove the tint again, not just move it to another
	// entry.
	Screen()->MouseMove(ScreenPoint(fWindow->Background(), BPoint(300, 200)));
	Idle();
	pixels(&first, &second);
	EXPECT_EQ(first, second);
}


TEST_F(ControlsLookTest, OpenMenuShowsTheHoveredItemHighlighted)
{
	ShowAndActivate(fWindow);
	BPoint settings;
	{
		BAutolock lock(fWindow);
		settings = fMenuBar->ConvertToScreen(fMenuBar->ItemAt(1)->Frame().LeftTop()
			+ BPoint(8, 8));
	}
	Screen()->Click(settings);
	Idle();

	std::vector<BPrivate::HeadlessSurfaceInfo> popups;
	for (const BPrivate::HeadlessSurfaceInfo& info : Screen()->Surfaces()) {
		// The list also holds ordinary windows and may hold hidden surfaces, so only visible
		// popups are kept.
		if (info.kind == BPrivate::SURFACE_POPUP && info.visible)
			popups.push_back(info);
	}
	ASSERT_EQ(popups.size(), 1u);
	// Hover the submenu item: its menu opens beside it.
	BPoint difficulty = popups[0].frame.LeftTop() + BPoint(40, 14);
	Screen()->MouseMove(difficulty);
	Idle();
	// Starting 40 pixels in, adding the popup's width and 10 more lands 50 pixels past its right
	// edge, in the submenu's first row. The move is split in two with an Idle between, because the
	// submenu has to be open before the pointer can enter it.
	Screen()->MouseMove(difficulty + BPoint(popups[0].frame.Width() + 10, 0));
	Idle();

	// Menus are surfaces of their own, so the whole screen is grabbed, and the samples below use
	// screen coordinates without subtracting a window origin.
	std::unique_ptr<BBitmap> screen(Screen()->GrabScreen());
	ASSERT_NE(screen, nullptr);
	SaveIfAsked(screen.get(), "controls-menu.png");
	std::vector<BPrivate::HeadlessSurfaceInfo> open;
	for (const BPrivate::HeadlessSurfaceInfo& info : Screen()->Surfaces()) {
		if (info.kind == BPrivate::SURFACE_POPUP && info.visible)
			open.push_back(info);
	}
	ASSERT_EQ(open.size(), 2u);

	// Near the right end of the hovered row, clear of its text.
	rgb_color selected = ui_color(B_MENU_SELECTED_BACKGROUND_COLOR);
	// This relies on the list naming the parent menu before its submenu.
	BRect submenu = open[1].frame;
	EXPECT_EQ(PixelAt(screen.get(), int32(submenu.right - 6), int32(difficulty.y)), selected);
	// The parent row that leads to the open submenu stays highlighted too.
	EXPECT_EQ(PixelAt(screen.get(), int32(open[0].frame.left + 6), int32(difficulty.y)),
		selected);
	// The second row is not.
	EXPECT_NE(PixelAt(screen.get(), int32(submenu.right - 6), int32(difficulty.y + 22)),
		selected);
	// Two menus are open, hence two Escapes before the fixture closes the window.
	Screen()->PressKey(B_ESCAPE);
	Screen()->PressKey(B_ESCAPE);
	Idle();
}


TEST(AlertLookTest, InfoAlertShowsABlueIconAndItsButtons)
{
	EnsureApplication();
	BAlert* alert = new BAlert("Talvane", "For your current screen size and theme, you can "
		"have a width of up to 40 tiles.", "Cancel", "OK");
	// The form of Go that takes an invoker returns at once, even for null; the form without
	// arguments would block this thread until a button was pressed.
	alert->Go(nullptr);
	ASSERT_TRUE(WaitUntilDrawn(alert));
	Idle();
	std::unique_ptr<BBitmap> grab(Screen()->GrabWindow(alert));
	ASSERT_NE(grab, nullptr);
	SaveIfAsked(grab.get(), "controls-alert.png");

	// The icon's middle is a strong blue.
	rgb_color icon = PixelAt(grab.get(), 12 + 8, 12 + 16);
	EXPECT_GT(icon.blue, icon.red + 80);

	BButton* ok;
	{
		BAutolock lock(alert);
		// Two buttons were given, so index 1 is the last, and the last one is expected to be the
		// default.
		ok = alert->ButtonAt(1);
		EXPECT_TRUE(ok->IsDefault());
	}
	// Clicked after the lock is released, since the alert's own thread needs that lock to handle
	// the click.
	ClickView(ok);
	EXPECT_TRUE(WaitUntilGone(alert));
}


// One row of the parameterised test below: the alert type to show, the file name for its picture,
// and the test its icon pixel must pass.
struct IconCase {
	alert_type type;
	const char* file;
	// What the middle-left of the icon looks like.
	std::function<bool(rgb_color)> looks;
};

class AlertIconTest : public testing::TestWithParam<IconCase> {};

TEST_P(AlertIconTest, EachTypeHasItsIcon)
{
	EnsureApplication();
	const IconCase& icon = GetParam();
	BAlert* alert = new BAlert("Talvane", "Something happened that you should know about, "
		"and it takes more than one line to say.", "Never mind", "Cancel", "OK",
		B_WIDTH_AS_USUAL, icon.type);
	alert->Go(nullptr);
	ASSERT_TRUE(WaitUntilDrawn(alert));
	Idle();
	std::unique_ptr<BBitmap> grab(Screen()->GrabWindow(alert));
	ASSERT_NE(grab, nullptr);
	SaveIfAsked(grab.get(), icon.file);
	// This samples (20, 34), six rows lower than the alert test above, in a spot where each type
	// is expected to have its typical colour.
	EXPECT_TRUE(icon.looks(PixelAt(grab.get(), 12 + 8, 12 + 22)));

	// Three buttons in a row, inside the window, the last one rightmost.
	{
		BAutolock lock(alert);
		EXPECT_LT(alert->ButtonAt(0)->Frame().right, alert->ButtonAt(1)->Frame().left);
		EXPECT_LT(alert->ButtonAt(1)->Frame().right, alert->ButtonAt(2)->Frame().left);
		EXPECT_GE(alert->ButtonAt(0)->Frame().left, 12);
	}
	// Escape alone has to dismiss the alert; no button is clicked here.
	Screen()->PressKey(B_ESCAPE);
	EXPECT_TRUE(WaitUntilGone(alert));
}

// The predicates compare channels by margin instead of exact colours, so shading is tolerated. A
// yellow of (255, 200, 0) passes the warning test: red is more than 100 above blue and green more
// than 60 above it. It fails the stop test, because red is not 80 above green.
INSTANTIATE_TEST_SUITE_P(Types, AlertIconTest, testing::Values(
	IconCase{B_INFO_ALERT, "alert-info.png",
		[](rgb_color c) { return c.blue > c.red + 80; }},
	IconCase{B_IDEA_ALERT, "alert-idea.png",
		[](rgb_color c) { return c.green > c.red + 40 && c.green > c.blue + 40; }},
	IconCase{B_WARNING_ALERT, "alert-warning.png",
		[](rgb_color c) { return c.red > c.blue + 100 && c.green > c.blue + 60; }},
	IconCase{B_STOP_ALERT, "alert-stop.png",
		[](rgb_color c) { return c.red > c.green + 80 && c.red > c.blue + 80; }},
	// No icon: the text starts there instead, grey on grey.
	IconCase{B_EMPTY_ALERT, "alert-empty.png",
		[](rgb_color c) { return std::abs(c.red - c.blue) < 8 && std::abs(c.red - c.green) < 8; }}));

}	// namespace

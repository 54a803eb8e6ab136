/*
 * Tests menus in two stages. The model tests work on bare BMenu objects without a window: marks,
 * lookup, ownership and enabling. The MenuBarTest fixture then puts a bar with two menus and a
 * submenu into a shown window and drives it with simulated clicks, moves and keys. Results are
 * read from two places: Popups lists the menus open on the headless display, and the recording
 * window keeps the messages that items sent. Input is handled on other threads, so Idle comes
 * between an action and the check that depends on it.
 */
#include "ControlsTestSupport.h"

#include <Bitmap.h>
#include <Button.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace ControlsTest;

namespace {

const uint32 kNew = 'Tnew';
const uint32 kPause = 'Tpau';
const uint32 kLevel = 'Tlvl';
const uint32 kTheme = 'Tthm';
const uint32 kSound = 'Tsnd';
// No item carries this code, so a lookup for it has to fail.
const uint32 kNever = 'Tnvr';


// #pragma mark - the menu model


BMenu*
MakeLevels()
{
	// The caller owns the returned menu, either directly or by adding it to a parent.
	BMenu* levels = new BMenu("Difficulty");
	const char* names[] = {"Beginner", "Intermediate", "Expert"};
	for (int32 i = 0; i < 3; i++) {
		BMessage* message = new BMessage(kLevel);
		// The level equals the item's index, so a received message tells which of the three was
		// chosen: "Expert" sends 2.
		message->AddInt32("level", i);
		levels->AddItem(new BMenuItem(names[i], message));
	}
	return levels;
}


TEST(MenuModelTest, RadioModeKeepsOneMark)
{
	// Deleting the menu deletes the items still in it, which is why the items are never freed one
	// by one.
	std::unique_ptr<BMenu> menu(MakeLevels());
	menu->SetRadioMode(true);
	menu->ItemAt(0)->SetMarked(true);
	menu->ItemAt(2)->SetMarked(true);
	EXPECT_FALSE(menu->ItemAt(0)->IsMarked());
	EXPECT_TRUE(menu->ItemAt(2)->IsMarked());
	EXPECT_EQ(menu->FindMarked(), menu->ItemAt(2));
	EXPECT_EQ(menu->FindMarkedIndex(), 2);

	// Unmarking leaves none marked; an item added marked takes the mark.
	menu->ItemAt(2)->SetMarked(false);
	EXPECT_EQ(menu->FindMarked(), nullptr);
	EXPECT_EQ(menu->FindMarkedIndex(), -1);
	menu->ItemAt(1)->SetMarked(true);
	BMenuItem* extra = new BMenuItem("Custom", nullptr);
	// Marked while it has no menu yet, so the radio rule can only be applied when AddItem takes it
	// in.
	extra->SetMarked(true);
	menu->AddItem(extra);
	EXPECT_EQ(menu->FindMarked(), extra);
	EXPECT_FALSE(menu->ItemAt(1)->IsMarked());
}


TEST(MenuModelTest, OutsideRadioModeMarksAreIndependent)
{
	std::unique_ptr<BMenu> menu(MakeLevels());
	menu->ItemAt(0)->SetMarked(true);
	menu->ItemAt(1)->SetMarked(true);
	EXPECT_TRUE(menu->ItemAt(0)->IsMarked());
	EXPECT_TRUE(menu->ItemAt(1)->IsMarked());
	// With several marks set, the lookup reports the first in item order.
	EXPECT_EQ(menu->FindMarked(), menu->ItemAt(0));
}


TEST(MenuModelTest, FindItemSearchesSubmenusByLabelAndCommand)
{
	// The bar is on the stack and owns everything added to it, so the menus below go when the test
	// ends.
	BMenuBar bar(BRect(0, 0, 300, 20), "bar");
	BMenu* game = new BMenu("Game");
	game->AddItem(new BMenuItem("New", new BMessage(kNew), 'N'));
	game->AddSeparatorItem();
	game->AddItem(new BMenuItem("Pause Game", new BMessage(kPause), 'P', B_COMMAND_KEY));
	BMenu* settings = new BMenu("Settings");
	BMenu* levels = MakeLevels();
	settings->AddItem(levels);
	BMenu* themes = new BMenu("Theme");
	themes->AddItem(new BMenuItem("Default", new BMessage(kTheme)));
	settings->AddItem(themes);
	settings->AddItem(new BMenuItem("Play Sounds", new BMessage(kSound)));
	bar.AddItem(game);
	bar.AddItem(settings);

	BMenuItem* expert = bar.FindItem("Expert");
	ASSERT_NE(expert, nullptr);
	EXPECT_EQ(expert->Menu(), levels);
	EXPECT_EQ(levels->Supermenu(), settings);
	// A submenu is reached through an item in its parent; that item is its Superitem and takes the
	// menu's name as its label.
	EXPECT_EQ(levels->Superitem(), settings->ItemAt(0));
	EXPECT_STREQ(levels->Superitem()->Label(), "Difficulty");

	// The separator takes an index like any other item, so "Pause Game" is at 2.
	EXPECT_EQ(bar.FindItem(kPause), game->ItemAt(2));
	EXPECT_EQ(bar.FindItem(kTheme), themes->ItemAt(0));
	// The first match, depth first.
	EXPECT_EQ(bar.FindItem(kLevel), levels->ItemAt(0));
	EXPECT_EQ(bar.FindItem("Difficulty"), settings->ItemAt(0));
	EXPECT_EQ(bar.FindItem("Missing"), nullptr);
	EXPECT_EQ(bar.FindItem(kNever), nullptr);
	EXPECT_EQ(bar.FindItem(static_cast<const char*>(nullptr)), nullptr);

	EXPECT_EQ(bar.IndexOf(settings), 1);
	EXPECT_EQ(settings->IndexOf(themes), 1);
	EXPECT_EQ(game->IndexOf(game->ItemAt(2)), 2);
	EXPECT_EQ(game->CountItems(), 3);

	uint32 modifiers = 0;
	EXPECT_EQ(game->ItemAt(0)->Shortcut(&modifiers), 'N');
	// This item was made without naming a modifier, and the command key is still reported for it.
	EXPECT_TRUE(modifiers & B_COMMAND_KEY);
}


TEST(MenuModelTest, RemovingGivesTheItemBack)
{
	std::unique_ptr<BMenu> menu(MakeLevels());
	BMenuItem* middle = menu->ItemAt(1);
	// Removing detaches the item without deleting it. From here until it is added again the test
	// owns it, and removing it a second time fails.
	EXPECT_TRUE(menu->RemoveItem(middle));
	EXPECT_EQ(middle->Menu(), nullptr);
	EXPECT_EQ(menu->CountItems(), 2);
	EXPECT_FALSE(menu->RemoveItem(middle));
	EXPECT_TRUE(menu->AddItem(middle, 0));
	EXPECT_EQ(menu->ItemAt(0), middle);
	// An item belongs to one menu at a time.
	BMenu other("other");
	// The item still sits in the first menu, so the second one must refuse it and not take it
	// over.
	EXPECT_FALSE(other.AddItem(middle));
	std::unique_ptr<BMenuItem> stray(new BMenuItem("x", nullptr));
	// Index 10 is beyond the menu's three items, so the add fails and ownership stays with the
	// unique_ptr, which then deletes the item.
	EXPECT_FALSE(menu->AddItem(stray.get(), 10));
	EXPECT_EQ(stray->Menu(), nullptr);
	// The cast selects the overload that takes an index; an index out of range gives null.
	EXPECT_EQ(menu->RemoveItem(int32(7)), nullptr);
}


TEST(MenuModelTest, LabelFromMarkedRenamesTheSuperitem)
{
	BMenu parent("parent");
	BMenu* levels = MakeLevels();
	parent.AddItem(levels);
	// Turning this on also switches on radio mode, since the label can follow only one mark.
	levels->SetLabelFromMarked(true);
	EXPECT_TRUE(levels->IsRadioMode());
	levels->ItemAt(2)->SetMarked(true);
	EXPECT_STREQ(parent.ItemAt(0)->Label(), "Expert");
}


TEST(MenuModelTest, DisabledMenuDisablesItsItems)
{
	BMenu parent("parent");
	BMenu* levels = MakeLevels();
	parent.AddItem(levels);
	// Disabling the menu shows on both sides: its items report disabled, and so does the item in
	// the parent that leads to it.
	levels->SetEnabled(false);
	EXPECT_FALSE(levels->ItemAt(0)->IsEnabled());
	EXPECT_FALSE(parent.ItemAt(0)->IsEnabled());
	levels->SetEnabled(true);
	EXPECT_TRUE(levels->ItemAt(0)->IsEnabled());
	BSeparatorItem separator;
	// A separator stays disabled even when told otherwise, so it can never be chosen.
	separator.SetEnabled(true);
	EXPECT_FALSE(separator.IsEnabled());
}


// #pragma mark - the menu bar in a window


class MenuBarTest : public testing::Test {
protected:
	// Builds the whole menu tree first and shows the window last, so every test starts with an
	// active window and no menu open.
	void SetUp() override
	{
		EnsureApplication();
		fWindow = new RecordingWindow(BRect(100, 100, 419, 299), "Menus");
		// Watched messages are stored and go no further in the window, so a test can count exactly
		// what the items sent.
		for (uint32 code : {kNew, kPause, kLevel, kTheme, kSound})
			fWindow->Watch(code);
		// The bar is given the whole window's bounds on purpose of size; it has to shrink itself
		// to one row when attached.
		fBar = new BMenuBar(fWindow->Bounds(), "menubar");
		fGame = new BMenu("Game");
		fGame->AddItem(new BMenuItem("New", new BMessage(kNew), 'N'));
		fGame->AddSeparatorItem();
		fGame->AddItem(new BMenuItem("Pause Game", new BMessage(kPause), 'P', B_COMMAND_KEY));
		fSettings = new BMenu("Settings");
		fLevels = MakeLevels();
		fSettings->AddItem(fLevels);
		fSettings->AddSeparatorItem();
		fSettings->AddItem(new BMenuItem("Play Sounds", new BMessage(kSound)));
		fBar->AddItem(fGame);
		fBar->AddItem(fSettings);
		fWindow->Background()->AddChild(fBar);
		ShowAndActivate(fWindow);
	}

	void TearDown() override { Close(fWindow); }

	// Open menus in the order the display lists them. Tests with a submenu open take index 0 as
	// the parent and index 1 as the submenu.
	std::vector<BPrivate::HeadlessSurfaceInfo> Popups()
	{
		std::vector<BPrivate::HeadlessSurfaceInfo> popups;
		for (const BPrivate::HeadlessSurfaceInfo& info : Screen()->Surfaces()) {
			if (info.kind == BPrivate::SURFACE_POPUP && info.visible)
				popups.push_back(info);
		}
		return popups;
	}

	// Gives a screen point 6 pixels inside the entry's left edge and at half its height. It locks
	// the window itself, since the frame belongs to the window's thread.
	BPoint BarItemPoint(int32 index)
	{
		BAutolock lock(fWindow);
		BRect frame = fBar->ItemAt(index)->Frame();
		return fBar->ConvertToScreen(BPoint(frame.left + 6, (frame.top + frame.bottom) / 2));
	}

	// The middle of an item of an open menu, on the screen.
	BPoint ItemPoint(const BPrivate::HeadlessSurfaceInfo& popup, BMenu* menu, int32 index)
	{
		BAutolock lock(fWindow);
		BRect frame = menu->ItemAt(index)->Frame();
		// The item's frame is relative to its menu, and the popup's corner gives the menu's place
		// on the screen. With a corner at (100, 121) and a row from y 0 to 17 at left 0, the point
		// is (130, 129.5).
		return popup.frame.LeftTop() + BPoint(frame.left + 30, (frame.top + frame.bottom) / 2);
	}

	RecordingWindow* fWindow;
	BMenuBar* fBar;
	BMenu* fGame;
	BMenu* fSettings;
	BMenu* fLevels;
};


TEST_F(MenuBarTest, BarSpansTheWindowAtATidyHeight)
{
	BAutolock lock(fWindow);
	EXPECT_FLOAT_EQ(fBar->Frame().Width(), fWindow->Bounds().Width());
	// A BRect's height is one less than its number of pixel rows, so the limits mean 20 to 22
	// rows.
	EXPECT_GE(fBar->Frame().Height() + 1, 20);
	EXPECT_LE(fBar->Frame().Height() + 1, 22);
	// Nothing here names the key menu bar; adding the bar to the window has to be enough.
	EXPECT_EQ(fWindow->KeyMenuBar(), fBar);
	// Entries left to right, not overlapping.
	EXPECT_LT(fBar->ItemAt(0)->Frame().right, fBar->ItemAt(1)->Frame().left);
}


TEST_F(MenuBarTest, ClickOpensThePopupBelowTheEntry)
{
	EXPECT_TRUE(Popups().empty());
	Screen()->Click(BarItemPoint(0));
	Idle();
	std::vector<BPrivate::HeadlessSurfaceInfo> popups = Popups();
	ASSERT_EQ(popups.size(), 1u);
	BRect bar;
	{
		BAutolock lock(fWindow);
		bar = fBar->ConvertToScreen(fBar->Bounds());
		EXPECT_TRUE(fBar->IsTracking());
	}
	// Edges are inclusive, so one below the bar's bottom means the popup touches the bar without
	// covering it.
	EXPECT_FLOAT_EQ(popups[0].frame.top, bar.bottom + 1);
	EXPECT_GT(popups[0].presents, 0);
	// Three items including the separator, at 18 rows or more each on average, make at least 54.
	EXPECT_GE(popups[0].frame.Height() + 1, 3 * 18);

	// Clicking the entry again closes it.
	Screen()->Click(BarItemPoint(0));
	Idle();
	EXPECT_TRUE(Popups().empty());
}


TEST_F(MenuBarTest, ChoosingAnItemSendsItsMessageAndCloses)
{
	Screen()->Click(BarItemPoint(0));
	Idle();
	std::vector<BPrivate::HeadlessSurfaceInfo> popups = Popups();
	ASSERT_EQ(popups.size(), 1u);
	Screen()->Click(ItemPoint(popups[0], fGame, 2));
	Idle();

	std::vector<BMessage> sent = fWindow->Received(kPause);
	ASSERT_EQ(sent.size(), 1u);
	void* source = nullptr;
	// The item's message was made without fields; source, index and when are added as it is sent.
	EXPECT_EQ(sent[0].FindPointer("source", &source), B_OK);
	EXPECT_EQ(source, fGame->ItemAt(2));
	EXPECT_EQ(sent[0].GetInt32("index", -1), 2);
	EXPECT_GT(sent[0].GetInt64("when", 0), 0);
	EXPECT_TRUE(Popups().empty());
	EXPECT_EQ(fWindow->Count(kNew), 0u);
}


TEST_F(MenuBarTest, SeparatorsAndDisabledItemsCannotBeChosen)
{
	{
		BAutolock lock(fWindow);
		fGame->ItemAt(0)->SetEnabled(false);
	}
	Screen()->Click(BarItemPoint(0));
	Idle();
	std::vector<BPrivate::HeadlessSurfaceInfo> popups = Popups();
	ASSERT_EQ(popups.size(), 1u);
	Screen()->Click(ItemPoint(popups[0], fGame, 0));
	// The second click reuses the first popup's position, which holds only because a click on a
	// disabled item leaves the menu open.
	Screen()->Click(ItemPoint(popups[0], fGame, 1));
	Idle();
	EXPECT_EQ(fWindow->Count(kNew), 0u);
	EXPECT_EQ(Popups().size(), 1u);
}


TEST_F(MenuBarTest, SubmenuOpensOnHoverAndItsItemCarriesItsFields)
{
	Screen()->Click(BarItemPoint(1));
	Idle();
	std::vector<BPrivate::HeadlessSurfaceInfo> popups = Popups();
	ASSERT_EQ(popups.size(), 1u);
	// Moving onto the item is enough; no click is needed to open its submenu.
	Screen()->MouseMove(ItemPoint(popups[0], fSettings, 0));
	Idle();
	popups = Popups();
	ASSERT_EQ(popups.size(), 2u);
	// Beside its item, not on top of the parent menu.
	EXPECT_GT(popups[1].frame.left, popups[0].frame.left + 20);

	Screen()->Click(ItemPoint(popups[1], fLevels, 2));
	Idle();
	std::vector<BMessage> sent = fWindow->Received(kLevel);
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].GetInt32("level", -1), 2);
	// The level comes from the item's own message and the index is added by the menu. Both are 2
	// because MakeLevels numbers them alike.
	EXPECT_EQ(sent[0].GetInt32("index", -1), 2);
	EXPECT_TRUE(Popups().empty());
}


TEST_F(MenuBarTest, MovingAlongTheBarSwitchesMenus)
{
	Screen()->Click(BarItemPoint(0));
	Idle();
	std::vector<BPrivate::HeadlessSurfaceInfo> first = Popups();
	ASSERT_EQ(first.size(), 1u);
	Screen()->MouseMove(BarItemPoint(1));
	Idle();
	std::vector<BPrivate::HeadlessSurfaceInfo> second = Popups();
	// Still one popup, so the first menu closed as the second opened.
	ASSERT_EQ(second.size(), 1u);
	EXPECT_GT(second[0].frame.left, first[0].frame.left);
}


TEST_F(MenuBarTest, ClickOutsideEscapeAndDeactivationClose)
{
	Screen()->Click(BarItemPoint(0));
	Idle();
	ASSERT_EQ(Popups().size(), 1u);
	Screen()->Click(ScreenPoint(fWindow->Background(), BPoint(300, 180)));
	Idle();
	EXPECT_TRUE(Popups().empty());

	Screen()->Click(BarItemPoint(0));
	Idle();
	ASSERT_EQ(Popups().size(), 1u);
	Screen()->PressKey(B_ESCAPE);
	Idle();
	EXPECT_TRUE(Popups().empty());

	Screen()->Click(BarItemPoint(0));
	Idle();
	ASSERT_EQ(Popups().size(), 1u);
	// Activating another window takes the active state from the menu's window, which must close
	// the menu with no input at all.
	RecordingWindow* other = new RecordingWindow(BRect(600, 100, 700, 200), "Other");
	ShowAndActivate(other);
	Idle();
	EXPECT_TRUE(Popups().empty());
	Close(other);
	// None of the three ways of closing may count as a choice.
	EXPECT_EQ(fWindow->Count(kNew) + fWindow->Count(kPause), 0u);
}


TEST_F(MenuBarTest, AClickThatClosesAMenuIsUsedUpAndLaterOnesArrive)
{
	// The button shares its code with "Play Sounds", but that menu is never opened here, so a
	// count can only come from the button.
	BButton* button = new BButton(BRect(200, 150, 300, 174), "b", "Button",
		new BMessage(kSound));
	{
		BAutolock lock(fWindow);
		fWindow->Background()->AddChild(button);
	}
	Screen()->Click(BarItemPoint(0));
	Idle();
	ASSERT_EQ(Popups().size(), 1u);
	// The same click is made twice. The first is spent on closing the menu, and the second reaches
	// the button.
	ClickView(button);
	EXPECT_TRUE(Popups().empty());
	EXPECT_EQ(fWindow->Count(kSound), 0u);

	ClickView(button);
	EXPECT_EQ(fWindow->Count(kSound), 1u);
	// Keys reach the window again too.
	Screen()->PressKey('n', B_COMMAND_KEY);
	Idle();
	EXPECT_EQ(fWindow->Count(kNew), 1u);
}


TEST_F(MenuBarTest, AClosedMenuIsNotTakenForItsWindow)
{
	Screen()->Click(BarItemPoint(1));
	Idle();
	ASSERT_EQ(Popups().size(), 1u);
	// No Idle follows, so the click may come while the menu is still closing, which is the case
	// this test is after.
	Screen()->PressKey(B_ESCAPE);
	// A click raises the window above where its menu was.
	Screen()->Click(ScreenPoint(fWindow->Background(), BPoint(300, 180)));
	Idle();

	BPrivate::HeadlessSurfaceInfo info;
	ASSERT_TRUE(Screen()->GetSurfaceInfo(fWindow, &info));
	EXPECT_EQ(info.kind, BPrivate::SURFACE_TITLED);
	EXPECT_TRUE(info.visible);
	std::unique_ptr<BBitmap> grab(Screen()->GrabWindow(fWindow));
	ASSERT_NE(grab, nullptr);
	BAutolock lock(fWindow);
	// The grab must have the window's own width, not that of the menu which has closed.
	EXPECT_FLOAT_EQ(grab->Bounds().Width(), fWindow->Bounds().Width());
}


TEST_F(MenuBarTest, LateInputOfAClosedMenuNeverReachesTheWindowsViews)
{
	BButton* button = new BButton(BRect(200, 150, 300, 174), "b", "Button",
		new BMessage(kSound));
	{
		BAutolock lock(fWindow);
		fWindow->Background()->AddChild(button);
	}
	Screen()->Click(BarItemPoint(0));
	Idle();
	std::vector<BPrivate::HeadlessSurfaceInfo> popups = Popups();
	ASSERT_EQ(popups.size(), 1u);
	// The popup's id is kept in the list taken above, so it can still be named after the menu has
	// gone.
	Screen()->PressKey(B_ESCAPE);
	Idle();
	ASSERT_TRUE(Popups().empty());

	// A click the player made on the menu just before it closed, still in the queue. The
	// surface it names tells it apart, wherever its points lie: these make it look like
	// the window's own input.
	BPoint screen = ScreenPoint(button, BPoint(10, 10));
	BPoint window;
	{
		BAutolock lock(fWindow);
		// The button is at (200, 150) in a window at (100, 100), so its point (10, 10) is (210,
		// 160) in the window and (310, 260) on the screen. Both forms go into each message.
		window = fWindow->ConvertFromScreen(screen);
	}
	// Builds a mouse message like the display's own and posts it straight to the window, so the
	// surface id can be chosen freely.
	auto post = [&](uint32 what, int32 surface) {
		BMessage message(what);
		message.AddInt32("be:surface", surface);
		message.AddPoint("be:window_where", window);
		message.AddPoint("screen_where", screen);
		message.AddInt32("buttons", what == B_MOUSE_UP ? 0 : B_PRIMARY_MOUSE_BUTTON);
		message.AddInt32("modifiers", 0);
		if (what == B_MOUSE_DOWN)
			message.AddInt32("clicks", 1);
		fWindow->PostMessage(&message);
	};
	post(B_MOUSE_DOWN, popups[0].id);
	post(B_MOUSE_UP, popups[0].id);
	Idle();
	EXPECT_EQ(fWindow->Count(kSound), 0u);

	BPrivate::HeadlessSurfaceInfo own;
	ASSERT_TRUE(Screen()->GetSurfaceInfo(fWindow, &own));
	// The same points with the window's own id do press the button, which shows that the id alone
	// decided the first case.
	post(B_MOUSE_DOWN, own.id);
	post(B_MOUSE_UP, own.id);
	Idle();
	EXPECT_EQ(fWindow->Count(kSound), 1u) << "the window's own input arrives";
}


TEST_F(MenuBarTest, KeyboardChoosesFromAnOpenMenu)
{
	Screen()->Click(BarItemPoint(0));
	Idle();
	// Down to "New", past the separator to "Pause Game", and choose it.
	Screen()->PressKey(B_DOWN_ARROW);
	// The separator is passed over, so two steps from nothing selected reach the item at index 2.
	Screen()->PressKey(B_DOWN_ARROW);
	Screen()->PressKey(B_ENTER);
	Idle();
	EXPECT_EQ(fWindow->Count(kPause), 1u);
	EXPECT_EQ(fWindow->Count(kNew), 0u);
	EXPECT_TRUE(Popups().empty());

	// Right moves to the next menu; Right again opens the submenu under the selection.
	Screen()->Click(BarItemPoint(0));
	Screen()->PressKey(B_RIGHT_ARROW);
	Screen()->PressKey(B_RIGHT_ARROW);
	Idle();
	EXPECT_EQ(Popups().size(), 2u);
	// One step down gives level 1, so the submenu opened with its first item already selected.
	Screen()->PressKey(B_DOWN_ARROW);
	Screen()->PressKey(B_ENTER);
	Idle();
	std::vector<BMessage> sent = fWindow->Received(kLevel);
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].GetInt32("level", -1), 1);
}


TEST_F(MenuBarTest, ALetterSelectsTheItemThatStartsWithIt)
{
	Screen()->Click(BarItemPoint(0));
	Screen()->PressKey('p');
	Screen()->PressKey(B_ENTER);
	Idle();
	EXPECT_EQ(fWindow->Count(kPause), 1u);

	// Letters match either case.
	Screen()->Click(BarItemPoint(0));
	// An upper-case letter finds "New" just as the lower-case one above found "Pause Game"; in
	// both cases Enter makes the choice.
	Screen()->PressKey('N');
	Screen()->PressKey(B_ENTER);
	Idle();
	EXPECT_EQ(fWindow->Count(kNew), 1u);
	EXPECT_TRUE(Popups().empty());
}


TEST_F(MenuBarTest, ShortcutsWorkWithoutOpeningTheMenu)
{
	Screen()->PressKey('n', B_COMMAND_KEY);
	Screen()->PressKey('p', B_COMMAND_KEY);
	Idle();
	EXPECT_EQ(fWindow->Count(kNew), 1u);
	EXPECT_EQ(fWindow->Count(kPause), 1u);
	std::vector<BMessage> sent = fWindow->Received(kNew);
	void* source = nullptr;
	EXPECT_EQ(sent[0].FindPointer("source", &source), B_OK);
	EXPECT_EQ(source, fGame->ItemAt(0));
	EXPECT_TRUE(Popups().empty());

	// Without the command key the letter is just a letter; a disabled item stays quiet.
	Screen()->PressKey('n');
	{
		BAutolock lock(fWindow);
		fGame->ItemAt(0)->SetEnabled(false);
	}
	Screen()->PressKey('n', B_COMMAND_KEY);
	Idle();
	// The count is unchanged after both presses: the bare letter and the shortcut of the disabled
	// item sent nothing.
	EXPECT_EQ(fWindow->Count(kNew), 1u);
}


TEST_F(MenuBarTest, RemovedItemsLoseTheirShortcut)
{
	BMenuItem* item;
	{
		BAutolock lock(fWindow);
		// The cast makes this the index overload; a plain 0 could also be read as a null pointer.
		// The removed item is the test's to keep until it is added back below.
		item = fGame->RemoveItem(int32(0));
	}
	Screen()->PressKey('n', B_COMMAND_KEY);
	Idle();
	EXPECT_EQ(fWindow->Count(kNew), 0u);
	{
		BAutolock lock(fWindow);
		// Adding the item back has to restore its shortcut with no further call.
		fGame->AddItem(item, 0);
	}
	Screen()->PressKey('n', B_COMMAND_KEY);
	Idle();
	EXPECT_EQ(fWindow->Count(kNew), 1u);
}


TEST_F(MenuBarTest, ChoosingInARadioMenuMovesTheMark)
{
	{
		BAutolock lock(fWindow);
		fLevels->SetRadioMode(true);
		// The mark starts on the first item, so the choice of the second has to both set a mark
		// and clear one.
		fLevels->ItemAt(0)->SetMarked(true);
	}
	Screen()->Click(BarItemPoint(1));
	Idle();
	std::vector<BPrivate::HeadlessSurfaceInfo> popups = Popups();
	ASSERT_EQ(popups.size(), 1u);
	Screen()->MouseMove(ItemPoint(popups[0], fSettings, 0));
	Idle();
	popups = Popups();
	ASSERT_EQ(popups.size(), 2u);
	Screen()->Click(ItemPoint(popups[1], fLevels, 1));
	Idle();
	// Held to the end of the test, because the marks belong to a menu in a running window.
	BAutolock lock(fWindow);
	EXPECT_EQ(fLevels->FindMarkedIndex(), 1);
	EXPECT_FALSE(fLevels->ItemAt(0)->IsMarked());
}

}	// namespace

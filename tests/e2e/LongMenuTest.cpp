// A menu taller than the screen, as the Theme menu is with hundreds of theme folders: it
// fits the screen, scrolls with the keyboard, the wheel and its arrows, and the player can
// see and choose every item.
#include "GameHarness.h"
#include "GameThemeFixture.h"

#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The height of the arrow bands at both ends of a scrolling menu.
const float kArrowBand = 16;


class LongMenuTest : public GameTest {
protected:
	LongMenuTest() : GameTest(kStartLater) {}

	void SetUp() override
	{
		GameTest::SetUp();
		for (int32 i = 0; i < 500; i++) {
			char name[32];
			snprintf(name, sizeof(name), "Theme %03d", static_cast<int>(i));
			fThemes.AddTheme(name);
		}
		fGame.Start();
		BAutolock lock(fGame.Main());
		BMenu* menu = GameTestAccess::ThemeMenu(fGame.Main());
		fCount = menu->CountItems();
		fLast = menu->ItemAt(fCount - 1)->Label();
		fFirst = menu->ItemAt(0)->Label();
	}

	std::vector<BPrivate::HeadlessSurfaceInfo> Popups()
	{
		std::vector<BPrivate::HeadlessSurfaceInfo> popups;
		for (const BPrivate::HeadlessSurfaceInfo& info : fGame.Display()->Surfaces()) {
			if (info.kind == BPrivate::SURFACE_POPUP && info.visible)
				popups.push_back(info);
		}
		return popups;
	}

	BPoint BarPoint(BMenuItem* item)
	{
		BAutolock lock(fGame.Main());
		BRect frame = item->Frame();
		return GameTestAccess::MenuBar(fGame.Main())->ConvertToScreen(
			BPoint(frame.left + 6, (frame.top + frame.bottom) / 2));
	}

	// Opens Settings with a click and the Theme menu by resting the pointer on its item;
	// gives the Theme menu's popup.
	BPrivate::HeadlessSurfaceInfo OpenThemeMenu()
	{
		BMenuItem* settings;
		BMenuItem* theme;
		{
			BAutolock lock(fGame.Main());
			BMenuBar* bar = GameTestAccess::MenuBar(fGame.Main());
			settings = bar->FindItem("Settings");
			theme = GameTestAccess::ThemeMenu(fGame.Main())->Superitem();
		}
		fGame.Display()->Click(BarPoint(settings));
		fGame.Idle();
		std::vector<BPrivate::HeadlessSurfaceInfo> popups = Popups();
		EXPECT_EQ(popups.size(), 1u);
		if (popups.empty())
			return BPrivate::HeadlessSurfaceInfo();
		BRect frame;
		{
			BAutolock lock(fGame.Main());
			frame = theme->Frame();
		}
		fGame.Display()->MouseMove(popups[0].frame.LeftTop()
			+ BPoint(frame.left + 20, (frame.top + frame.bottom) / 2));
		fGame.Idle();
		popups = Popups();
		EXPECT_EQ(popups.size(), 2u);
		return popups.size() == 2 ? popups[1] : BPrivate::HeadlessSurfaceInfo();
	}

	// The rows of the popup, on the screen, that show the selection's colour at a column
	// inside its items; empty if none does.
	std::pair<float, float> SelectedRows(const BPrivate::HeadlessSurfaceInfo& popup)
	{
		std::unique_ptr<BBitmap> screen(fGame.Display()->GrabScreen());
		rgb_color selected = ui_color(B_MENU_SELECTED_BACKGROUND_COLOR);
		int32 x = static_cast<int32>(popup.frame.left) + 6;
		float first = -1;
		float last = -1;
		for (int32 y = static_cast<int32>(popup.frame.top);
				y <= static_cast<int32>(popup.frame.bottom); y++) {
			const uint8* pixel = static_cast<const uint8*>(screen->Bits())
				+ y * screen->BytesPerRow() + x * 4;
			if (pixel[0] == selected.blue && pixel[1] == selected.green
				&& pixel[2] == selected.red) {
				if (first < 0)
					first = y;
				last = y;
			}
		}
		return { first, last };
	}

	// Where an item lies just inside the lower or upper arrow band.
	static BPoint AboveLowerArrow(const BPrivate::HeadlessSurfaceInfo& popup)
	{
		return BPoint(popup.frame.left + 40, popup.frame.bottom - kArrowBand - 8);
	}

	static BPoint BelowUpperArrow(const BPrivate::HeadlessSurfaceInfo& popup)
	{
		return BPoint(popup.frame.left + 40, popup.frame.top + kArrowBand + 8);
	}

	// Clicks at a point of an open menu and gives the theme marked then.
	std::string ChooseAt(BPoint point)
	{
		fGame.Display()->Click(point);
		fGame.Idle();
		return Marked();
	}

	std::string Marked()
	{
		BAutolock lock(fGame.Main());
		BMenuItem* item = GameTestAccess::ThemeMenu(fGame.Main())->FindMarked();
		return item != NULL ? item->Label() : "";
	}

	// The selection is shown whole on the screen, between the popup's arrow bands.
	void ExpectSelectionShown(const BPrivate::HeadlessSurfaceInfo& popup, const char* when)
	{
		auto [top, bottom] = SelectedRows(popup);
		ASSERT_GE(top, 0) << "no selection on screen " << when;
		EXPECT_GE(top, popup.frame.top + kArrowBand) << when;
		EXPECT_LE(bottom, popup.frame.bottom - kArrowBand) << when;
		EXPECT_GE(bottom - top + 1, 16) << "the whole item, not a sliver " << when;
	}

	GameThemeFixture fThemes;
	GameHarness fGame;
	int32 fCount = 0;
	std::string fFirst;
	std::string fLast;
};

}	// namespace


TEST_F(LongMenuTest, TheMenuFitsTheScreenAndTheKeyboardReachesItsLastItem)
{
	ASSERT_GE(fCount, 500);
	BPrivate::HeadlessSurfaceInfo popup = OpenThemeMenu();
	BRect screen = fGame.Display()->ScreenFrame();
	EXPECT_TRUE(screen.Contains(popup.frame)) << "the menu lies on the screen";
	EXPECT_FLOAT_EQ(popup.frame.Height(), screen.Height()) << "as tall as the screen";

	// Down from the top, one item at a time, to the very last one.
	for (int32 i = 0; i < fCount; i++) {
		fGame.Display()->PressKey(B_DOWN_ARROW);
		if (i % 50 == 0)
			fGame.Idle();	// a slow machine takes its time to redraw each step
		if (i == fCount / 2) {
			fGame.Idle();
			ExpectSelectionShown(popup, "half way down");
		}
	}
	fGame.Idle();
	ExpectSelectionShown(popup, "at the last item");
	auto [top, bottom] = SelectedRows(popup);
	EXPECT_GT(top, popup.frame.bottom - kArrowBand - 40) << "the last item is the lowest";
	if (getenv("TALVANE_MENU_SHOT") != NULL) {
		std::unique_ptr<BBitmap> shot(fGame.Display()->GrabScreen());
		BPrivate::HeadlessDisplay::SavePNG(shot.get(), getenv("TALVANE_MENU_SHOT"));
	}

	fGame.Display()->PressKey(B_ENTER);
	fGame.Idle();
	EXPECT_TRUE(Popups().empty());
	EXPECT_EQ(Marked(), fLast) << "Return picks the item shown selected";

	// Down past the last item comes back to the first, shown at the top.
	popup = OpenThemeMenu();
	fGame.Display()->PressKey(B_UP_ARROW);
	fGame.Display()->PressKey(B_DOWN_ARROW);
	fGame.Idle();
	ExpectSelectionShown(popup, "back at the first item");
	fGame.Display()->PressKey(B_ENTER);
	fGame.Idle();
	EXPECT_EQ(Marked(), fFirst);
}


TEST_F(LongMenuTest, TheWheelScrollsToTheLastItemUnderThePointer)
{
	BPrivate::HeadlessSurfaceInfo popup = OpenThemeMenu();
	// Rest the pointer just above the lower arrow band, then turn the wheel notch by notch.
	BPoint rest = AboveLowerArrow(popup);
	fGame.Display()->MouseMove(rest);
	for (int32 i = 0; i < 400; i++) {
		fGame.Display()->Wheel(rest, 0, 1);
		if (i % 25 == 0)
			fGame.Idle();	// a slow machine takes its time to redraw each step
	}
	fGame.Idle();
	ExpectSelectionShown(popup, "after the wheel");
	ASSERT_EQ(Popups().size(), 2u) << "the wheel keeps the menus open";
	EXPECT_EQ(ChooseAt(rest), fLast) << "the item under the pointer at the end is the last one";

	// And back up to the first, in large turns either way.
	popup = OpenThemeMenu();
	BPoint high = BelowUpperArrow(popup);
	fGame.Display()->MouseMove(high);
	fGame.Display()->Wheel(high, 0, 200);
	fGame.Display()->Wheel(high, 0, -1000);
	fGame.Idle();
	EXPECT_EQ(ChooseAt(high), fFirst);
}


TEST_F(LongMenuTest, RestingOnAnArrowScrollsUntilTheEnd)
{
	BPrivate::HeadlessSurfaceInfo popup = OpenThemeMenu();
	BPoint rest = AboveLowerArrow(popup);
	fGame.Display()->MouseMove(rest);
	fGame.Idle();
	auto before = SelectedRows(popup);
	ASSERT_GE(before.first, 0);

	// On the lower arrow the menu moves on by itself, step after step, to its end.
	BPoint arrow(popup.frame.left + 40, popup.frame.bottom - 4);
	fGame.Display()->MouseMove(arrow);
	fGame.Idle();
	std::unique_ptr<BBitmap> first(fGame.Display()->GrabScreen());
	for (int32 i = 0; i < 10; i++) {
		fGame.Clock().Advance(50000);
		fGame.Idle();
	}
	std::unique_ptr<BBitmap> later(fGame.Display()->GrabScreen());
	EXPECT_NE(memcmp(later->Bits(), first->Bits(), later->BitsLength()), 0)
		<< "the menu scrolls while the pointer rests on its arrow";
	for (int32 i = 0; i < 700; i++) {
		fGame.Clock().Advance(50000);
		if (i % 5 == 0)
			fGame.Idle();
	}
	fGame.Idle();
	fGame.Display()->MouseMove(rest);
	fGame.Idle();
	EXPECT_EQ(ChooseAt(rest), fLast) << "resting on the arrow long enough reaches the end";
	popup = OpenThemeMenu();
	fGame.Display()->MouseMove(arrow);
	fGame.Idle();

	// Clicking an arrow chooses nothing and leaves the menus open.
	fGame.Display()->Click(arrow);
	fGame.Idle();
	EXPECT_EQ(Popups().size(), 2u);
	fGame.Display()->MouseMove(rest);
	fGame.Idle();
	fGame.Display()->PressKey(B_ESCAPE);
	fGame.Display()->PressKey(B_ESCAPE);
	fGame.Idle();
	EXPECT_TRUE(Popups().empty());
}

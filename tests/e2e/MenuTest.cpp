// The menus as a player uses them: clicked open on the headless display, items chosen with
// the pointer, their messages reaching the main window.
#include "GameHarness.h"

#include <Menu.h>

class MenuTest : public GameTest {
protected:
	// The screen point at the centre of an item: bar entries lie in the bar view, menu
	// items in the popup of their depth, counted from the bar (popups stack upwards).
	bool ItemPoint(BMenuItem* item, size_t depth, BPoint* point)
	{
		BAutolock lock(fGame.Main());
		BRect frame = item->Frame();
		BPoint centre((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
		if (depth == 0) {
			*point = GameTestAccess::MenuBar(fGame.Main())->ConvertToScreen(centre);
			return true;
		}
		std::vector<BRect> popups;
		for (const BPrivate::HeadlessSurfaceInfo& info : fGame.Display()->Surfaces()) {
			if (info.kind == BPrivate::SURFACE_POPUP && info.visible)
				popups.push_back(info.frame);
		}
		if (popups.size() < depth)
			return false;
		*point = popups[depth - 1].LeftTop() + centre;
		return true;
	}

	BMenuItem* Find(const char* label)
	{
		BAutolock lock(fGame.Main());
		return GameTestAccess::MenuBar(fGame.Main())->FindItem(label);
	}

	// Clicks the bar entry, then each further item in turn (submenus open on hover).
	void Choose(std::vector<const char*> path)
	{
		for (size_t i = 0; i < path.size(); i++) {
			BMenuItem* item = Find(path[i]);
			ASSERT_NE(item, nullptr) << path[i];
			BPoint point;
			bool shown = TestKit::WaitFor([&] { return ItemPoint(item, i, &point); }, 500000);
			ASSERT_TRUE(shown) << path[i] << " is not on screen";
			fGame.Display()->MouseMove(point);
			fGame.Idle();
			if (i == 0 || i + 1 == path.size())
				fGame.Display()->Click(point);
			fGame.Idle();
		}
		fGame.Idle();
	}

};

TEST_F(MenuTest, ChoosingItemsDrivesTheGame)
{
	Choose({"Settings", "Difficulty", "Expert"});
	EXPECT_EQ(gDifficulty, DIFFICULTY_EXPERT);
	EXPECT_EQ(fGame.Count(), 99);
	EXPECT_TRUE(fGame.Marked("Expert"));

	fGame.Click(3, 3, B_SECONDARY_MOUSE_BUTTON);
	Choose({"Game", "Pause Game"});
	EXPECT_TRUE(fGame.Marked(M_PAUSE_GAME));
	Choose({"Game", "Pause Game"});
	EXPECT_FALSE(fGame.Marked(M_PAUSE_GAME));

	Choose({"Settings", "Play Sounds"});
	EXPECT_TRUE(gPlaySounds);
	EXPECT_TRUE(fGame.Marked(M_TOGGLE_SOUNDS));

	Choose({"Game", "New"});
	EXPECT_EQ(fGame.Picture()[3][3], '.');
}

TEST_F(MenuTest, DialogItemsOpenTheirWindows)
{
	Choose({"Game", "High Scores…"});
	EXPECT_NE(fGame.WaitForOtherWindow(), nullptr);
}

// A desktop scale at which the main window does not fit the screen even with the smallest
// tiles: the game starts at the largest scale it fits, and a window that fits keeps it.
#include "GameHarness.h"

#include "BoardFit.h"
#include <DisplayBackend.h>
#include <Screen.h>

#include <memory>

namespace {

struct ScaleCase {
	const char*	what;
	int32		width, height, scale;	// the screen, in pixels, and the desktop's scale
	int32		level;
	int32		started;				// the scale the game starts at
	bool		onScreen;				// false: too large even at 1
};

const ScaleCase kCases[] = {
	{"expert at 4 on 1024 x 768", 1024, 768, 4, DIFFICULTY_EXPERT, 3, true},
	{"expert at 4 on 640 x 480", 640, 480, 4, DIFFICULTY_EXPERT, 2, true},
	{"expert at 3 on 640 x 480", 640, 480, 3, DIFFICULTY_EXPERT, 2, true},
	{"beginner at 2 on 320 x 200", 320, 200, 2, DIFFICULTY_BEGINNER, 1, true},
	{"expert at 2 on 640 x 480 fits", 640, 480, 2, DIFFICULTY_EXPERT, 2, true},
	{"beginner at 4 on 1024 x 768 fits", 1024, 768, 4, DIFFICULTY_BEGINNER, 4, true},
	{"expert at 2 on 200 x 150 too large at 1", 200, 150, 2, DIFFICULTY_EXPERT, 1, false},
};

void
PrintTo(const ScaleCase& c, std::ostream* out)
{
	*out << c.what;
}

class ScaleFitTest : public testing::TestWithParam<ScaleCase> {
protected:
	void SetUp() override
	{
		const ScaleCase& c = GetParam();
		fDisplay = std::make_unique<BPrivate::HeadlessDisplay>(c.width, c.height, c.scale);
		BPrivate::SetDisplay(fDisplay.get());
		ResetGlobals();
		gPlaySounds = false;
		gDifficulty = c.level;
		fGame.Start();
	}

	void TearDown() override
	{
		fGame.Stop();
		ResetGlobals();
		BPrivate::SetDisplay(nullptr);
	}

	std::unique_ptr<BPrivate::HeadlessDisplay> fDisplay;
	GameHarness fGame;
};

}	// namespace


TEST_P(ScaleFitTest, TheGameStartsAtTheLargestScaleItsWindowFits)
{
	const ScaleCase& c = GetParam();
	ASSERT_EQ(fDisplay->Scale(), c.started);
	BRect screen;
	BRect frame;
	BRect tile;
	{
		BAutolock lock(fGame.Main());
		screen = BScreen(B_MAIN_SCREEN_ID).Frame();
		frame = fGame.Main()->Frame();
		tile = gGameStyle->TileSize();
	}
	EXPECT_EQ(screen, BRect(0, 0, c.width / c.started - 1, c.height / c.started - 1));
	EXPECT_EQ(screen.Contains(frame), c.onScreen) << "window " << frame.Width() + 1 << " x "
		<< frame.Height() + 1 << " at " << frame.left << "," << frame.top;
	EXPECT_GE(tile.IntegerWidth() + 1, kSmallestFittedTile);

	// Drawn at the scale the game started at, and a click lands where its tile is shown.
	std::unique_ptr<BBitmap> grab(fGame.Grab());
	ASSERT_NE(grab, nullptr);
	EXPECT_EQ(grab->Bounds().IntegerWidth() + 1, (frame.IntegerWidth() + 1) * c.started);
	uint16 columns = fGame.Field()->Columns();
	uint16 rows = fGame.Field()->Rows();
	BPoint point = fGame.Tile(columns - 1, rows - 1);
	BPoint pixel(point.x * c.started + c.started / 2, point.y * c.started + c.started / 2);
	fDisplay->MouseDown(pixel, B_SECONDARY_MOUSE_BUTTON);
	fGame.Idle();
	fDisplay->MouseUp(pixel);
	fGame.Idle();
	std::vector<std::string> picture = fGame.Picture();
	ASSERT_EQ(picture.size(), rows);
	EXPECT_EQ(picture.back().back(), 'F');

	// With a window shown the scale stays, however large a window would be.
	EXPECT_FALSE(fDisplay->LowerScaleToFit(100000, 100000));
	EXPECT_EQ(fDisplay->Scale(), c.started);
}


INSTANTIATE_TEST_SUITE_P(Screens, ScaleFitTest, testing::ValuesIn(kCases),
	[](const testing::TestParamInfo<ScaleCase>& param) {
		std::string name;
		for (const char* p = param.param.what; *p != '\0'; p++) {
			if (isalnum(static_cast<unsigned char>(*p)))
				name += *p;
		}
		return name;
	});

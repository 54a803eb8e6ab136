// The main window on screens too small for its board at the theme's tile size: the board is
// drawn with the largest tiles that fit, the theme's images give way to the built-in ones
// below the smallest tile, and a board that fits is left as the theme has it.
#include "GameHarness.h"
#include "GameThemeFixture.h"

#include "BitmapButton.h"
#include "BoardFit.h"
#include <DisplayBackend.h>
#include <Screen.h>

#include <memory>

namespace {

const rgb_color kThemeColour = make_color(90, 90, 200);

struct ScreenCase {
	const char*	what;
	int32		width, height, scale;	// the screen, in pixels
	const char*	theme;					// null: the built-in set
	int32		level;
	bool		shrunk;					// drawn below the theme's tile size
	bool		themeImages;			// the theme's own images shown
};

// Themes: "Large" of 32-pixel tiles and faces with 18 x 32 digits; "Huge" of 256-pixel
// tiles and faces with 128 x 230 digits (the largest images a theme may have).
const ScreenCase kCases[] = {
	{"built-in beginner on 320 x 200", 320, 200, 1, nullptr, DIFFICULTY_BEGINNER, true, true},
	{"built-in expert on 640 x 480", 640, 480, 1, nullptr, DIFFICULTY_EXPERT, true, true},
	{"built-in beginner at scale 4 on 1024 x 768", 1024, 768, 4, nullptr,
		DIFFICULTY_BEGINNER, true, true},
	{"Huge beginner on 1024 x 768", 1024, 768, 1, "Huge", DIFFICULTY_BEGINNER, true, true},
	{"Large expert on 320 x 200", 320, 200, 1, "Large", DIFFICULTY_EXPERT, true, false},
	{"Large intermediate on 640 x 480", 640, 480, 1, "Large", DIFFICULTY_INTERMEDIATE, true,
		true},
	{"Large expert on 1024 x 768 fits", 1024, 768, 1, "Large", DIFFICULTY_EXPERT, false, true},
	{"built-in expert on 800 x 600 fits", 800, 600, 1, nullptr, DIFFICULTY_EXPERT, false,
		true},
};

void
PrintTo(const ScreenCase& c, std::ostream* out)
{
	*out << c.what;
}

class ScreenFitTest : public testing::TestWithParam<ScreenCase> {
protected:
	void SetUp() override
	{
		const ScreenCase& c = GetParam();
		fDisplay = std::make_unique<BPrivate::HeadlessDisplay>(c.width, c.height, c.scale);
		BPrivate::SetDisplay(fDisplay.get());
		ResetGlobals();
		gPlaySounds = false;
		GameThemeFixture::WriteFullTheme(fThemes.AddTheme("Large"), 32, 32, 32, 18, 32,
			kThemeColour);
		GameThemeFixture::WriteFullTheme(fThemes.AddTheme("Huge"), 256, 256, 256, 128, 230,
			kThemeColour);
		fGame.Start();
		if (c.theme != nullptr) {
			BMessage theme(M_SET_THEME);
			theme.AddString("name", c.theme);
			fGame.Post(&theme);
		}
		SetLevel(c.level);
	}

	void TearDown() override
	{
		fGame.Stop();
		ResetGlobals();
		BPrivate::SetDisplay(nullptr);
	}

	void SetLevel(int32 level)
	{
		BMessage message(M_SET_DIFFICULTY);
		message.AddInt32("level", level);
		fGame.Post(&message);
	}

	struct Layout {
		BRect	screen;			// in units
		BRect	frame;			// of the main window
		BRect	field;			// in the window
		BRect	tile;
		BRect	spriteTile;		// the closed tile's own size
		uint16	columns, rows;
		bool	themeImages;
		BBitmap* closed;
		BBitmap* face;
		BBitmap* shownFace;
	};

	Layout Read()
	{
		BAutolock lock(fGame.Main());
		Layout layout;
		layout.screen = BScreen(B_MAIN_SCREEN_ID).Frame();
		layout.frame = fGame.Main()->Frame();
		layout.field = fGame.Field()->Frame();
		layout.tile = gGameStyle->TileSize();
		layout.spriteTile = gGameStyle->SpriteTileSize();
		layout.columns = fGame.Field()->Columns();
		layout.rows = fGame.Field()->Rows();
		layout.themeImages = gGameStyle->ShowsThemeImages();
		layout.closed = gGameStyle->BoxSprite();
		layout.face = gGameStyle->SmileyUp();
		layout.shownFace = GameTestAccess::Face(fGame.Main())->UpBitmap();
		return layout;
	}

	// The colour of a unit of the main window, from the presented pixels.
	rgb_color UnitAt(const BBitmap* grab, float x, float y)
	{
		int32 scale = GetParam().scale;
		return GamePixels::At(grab, static_cast<int32>(x) * scale,
			static_cast<int32>(y) * scale);
	}

	void ExpectOnScreenAndDrawn(const char* when)
	{
		const ScreenCase& c = GetParam();
		Layout layout = Read();
		SCOPED_TRACE(when);
		EXPECT_TRUE(layout.screen.Contains(layout.frame))
			<< "window " << layout.frame.Width() + 1 << " x " << layout.frame.Height() + 1
			<< " at " << layout.frame.left << "," << layout.frame.top;
		EXPECT_EQ(layout.themeImages, c.themeImages);

		// Tiles keep the sprite's proportions; shrunk ones are the largest that fit.
		int32 pitch = layout.tile.IntegerWidth() + 1;
		EXPECT_EQ(layout.tile.IntegerHeight() + 1, pitch);
		EXPECT_EQ(layout.field.Width() + 1, layout.columns * pitch);
		EXPECT_EQ(layout.field.Height() + 1, layout.rows * pitch);
		EXPECT_EQ(pitch < layout.spriteTile.IntegerWidth() + 1, c.shrunk);
		if (c.shrunk) {
			EXPECT_GE(pitch, kSmallestFittedTile);
			bool widerFits = layout.field.left + layout.columns * (pitch + 1) + 10
				<= layout.screen.Width() + 1;
			bool tallerFits = layout.field.top + layout.rows * (pitch + 1) + 10
				<= layout.screen.Height() + 1;
			EXPECT_FALSE(widerFits && tallerFits) << "a tile of " << pitch + 1 << " fits";
		}
		EXPECT_EQ(layout.shownFace, layout.face) << "the face button shows the shown set";

		// Drawn to the last tile, and the margins below and right of it are the panel.
		std::unique_ptr<BBitmap> grab(fGame.Grab());
		ASSERT_NE(grab, nullptr);
		rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
		rgb_color margin = UnitAt(grab.get(), layout.field.right + 5, layout.field.bottom + 5);
		EXPECT_EQ(margin, panel);
		rgb_color last = UnitAt(grab.get(), layout.field.right - pitch / 2,
			layout.field.bottom - pitch / 2);
		if (layout.themeImages && c.theme != nullptr)
			EXPECT_EQ(last, kThemeColour);
		else
			EXPECT_NE(last, panel);

		// A click lands on the tile drawn there (in screen pixels, the middle of its unit).
		BPoint tile = fGame.Tile(layout.columns - 1, layout.rows - 1);
		BPoint pixel(tile.x * c.scale + c.scale / 2, tile.y * c.scale + c.scale / 2);
		fDisplay->MouseDown(pixel, B_SECONDARY_MOUSE_BUTTON);
		fGame.Idle();
		fDisplay->MouseUp(pixel);
		fGame.Idle();
		std::vector<std::string> picture = fGame.Picture();
		ASSERT_EQ(picture.size(), layout.rows);
		EXPECT_EQ(picture.back().back(), 'F');
		EXPECT_EQ(picture.front().front(), '.');
	}

	GameThemeFixture fThemes;
	std::unique_ptr<BPrivate::HeadlessDisplay> fDisplay;
	GameHarness fGame;
};

}	// namespace


TEST_P(ScreenFitTest, TheWindowFitsTheScreenWithTheLargestTilesThatFit)
{
	ExpectOnScreenAndDrawn("after the level was set");
}


// A theme that gave way on a board too large for it comes back on one it fits, and a board
// that fits goes back to the theme's own tile size.
TEST_P(ScreenFitTest, ABeginnerBoardAfterwardsShowsWhatFitsIt)
{
	const ScreenCase& c = GetParam();
	SetLevel(DIFFICULTY_BEGINNER);
	Layout layout = Read();
	EXPECT_TRUE(layout.screen.Contains(layout.frame));
	EXPECT_TRUE(layout.themeImages);
	int32 pitch = layout.tile.IntegerWidth() + 1;
	bool fitsAsIs = layout.field.left + layout.columns * (layout.spriteTile.IntegerWidth() + 1)
		+ 10 <= layout.screen.Width() + 1
		&& layout.field.top + layout.rows * (layout.spriteTile.IntegerHeight() + 1) + 10
		<= layout.screen.Height() + 1;
	if (fitsAsIs)
		EXPECT_EQ(layout.tile, layout.spriteTile);
	else
		EXPECT_LT(pitch, layout.spriteTile.IntegerWidth() + 1);
	if (c.theme != nullptr) {
		std::unique_ptr<BBitmap> grab(fGame.Grab());
		ASSERT_NE(grab, nullptr);
		EXPECT_EQ(UnitAt(grab.get(), layout.field.left + pitch / 2, layout.field.top + pitch / 2),
			kThemeColour);
	}
}


INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest, testing::ValuesIn(kCases),
	[](const testing::TestParamInfo<ScreenCase>& param) {
		std::string name;
		for (const char* p = param.param.what; *p != '\0'; p++) {
			if (isalnum(static_cast<unsigned char>(*p)))
				name += *p;
		}
		return name;
	});

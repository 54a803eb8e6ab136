// The game on a screen with two pixels per unit: the same game, every pixel of its board
// and status row doubled, played with the pointer in screen pixels.
#include "GameHarness.h"

#include <DisplayBackend.h>

#include <memory>

using Rows = std::vector<std::string>;

namespace {

const Rows kBoard = {
	"*......*",
	"........",
	"..*.....",
	"........",
	"....**..",
	"........",
	"*......*",
	"...*..**",
};

// What one run of the game showed and did.
struct GameRun {
	std::unique_ptr<BBitmap>	grab;
	BRect						frame;		// of the main window, in units
	BPrivate::HeadlessSurfaceInfo info;		// of its surface, in screen pixels
	float						boardTop;	// the first row under the menu bar, in units
	Rows						picture;
};


// Plays the same few moves on a fresh game on a display of the given scale, clicking at the
// screen pixel in the middle of each tile.
void
Play(int32 scale, GameRun& run)
{
	BPrivate::HeadlessDisplay display(1024 * scale, 768 * scale, scale);
	BPrivate::SetDisplay(&display);
	ResetGlobals();
	gPlaySounds = false;
	{
		GameHarness game;
		game.Start();
		game.Lay(kBoard);
		const struct {
			int32	x, y;
			uint32	buttons;
		} clicks[] = {{0, 4, B_PRIMARY_MOUSE_BUTTON}, {6, 2, B_PRIMARY_MOUSE_BUTTON},
			{7, 0, B_SECONDARY_MOUSE_BUTTON}, {3, 5, B_PRIMARY_MOUSE_BUTTON}};
		for (const auto& click : clicks) {
			BPoint tile = game.Tile(click.x, click.y);
			// The tile's middle unit, as screen pixels: the middle of its block.
			BPoint pixel(tile.x * scale + scale / 2, tile.y * scale + scale / 2);
			display.MouseDown(pixel, click.buttons);
			game.Idle();
			display.MouseUp(pixel);
			game.Idle();
		}
		run.picture = game.Picture();
		run.grab.reset(game.Grab());
		{
			BAutolock lock(game.Main());
			run.frame = game.Main()->Frame();
			run.boardTop = GameTestAccess::MenuBar(game.Main())->Frame().bottom + 1;
		}
		display.GetSurfaceInfo(game.Main(), &run.info);
		game.Stop();
	}
	ResetGlobals();
	BPrivate::SetDisplay(nullptr);
}

}	// namespace


TEST(ScaledDisplayTest, TheBoardAndStatusRowAreTheOnePixelPictureDoubled)
{
	GameRun one;
	GameRun two;
	Play(1, one);
	Play(2, two);
	ASSERT_NE(one.grab, nullptr);
	ASSERT_NE(two.grab, nullptr);

	// The clicks at screen pixels reached the same tiles.
	EXPECT_EQ(two.picture, one.picture);
	const Rows played = {
		".100001F",
		"12110011",
		"01.10000",
		"01122210",
		"0001..10",
		"1101..21",
		".111....",
		"........",
	};
	EXPECT_EQ(one.picture, played);

	// The game works in the same units; the screen has twice the pixels each way.
	EXPECT_EQ(two.frame, one.frame);
	EXPECT_EQ(two.info.frame.LeftTop(), BPoint(one.frame.left * 2, one.frame.top * 2));
	EXPECT_EQ(two.info.frame.Width() + 1, (one.frame.Width() + 1) * 2);
	EXPECT_EQ(two.info.frame.Height() + 1, (one.frame.Height() + 1) * 2);
	EXPECT_EQ(two.grab->Bounds().IntegerWidth() + 1, (one.grab->Bounds().IntegerWidth() + 1) * 2);
	EXPECT_EQ(two.grab->Bounds().IntegerHeight() + 1,
		(one.grab->Bounds().IntegerHeight() + 1) * 2);

	int32 width = one.grab->Bounds().IntegerWidth() + 1;
	int32 height = one.grab->Bounds().IntegerHeight() + 1;
	int32 top = static_cast<int32>(one.boardTop);
	ASSERT_GT(top, 0);
	ASSERT_LT(top, height / 2);
	int32 mismatches = 0;
	for (int32 y = top * 2; y < height * 2 && mismatches < 5; y++) {
		for (int32 x = 0; x < width * 2 && mismatches < 5; x++) {
			rgb_color big = GamePixels::At(two.grab.get(), x, y);
			rgb_color small = GamePixels::At(one.grab.get(), x / 2, y / 2);
			if (big != small) {
				ADD_FAILURE() << "pixel " << x << ", " << y << " differs from its unit";
				mismatches++;
			}
		}
	}
}

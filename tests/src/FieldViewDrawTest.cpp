// What the play field puts on screen: sprites per state, the pressed tile, the cheat tint,
// the dimming of a finished game, the pause screen and partial updates.
#include "GameHarness.h"

#include <cstdlib>
#include <memory>

using Rows = std::vector<std::string>;
using GamePixels::At;
using GamePixels::Shows;

namespace {

rgb_color
Blend(rgb_color under, rgb_color over)
{
	auto mix = [&](uint8 a, uint8 b) {
		return static_cast<uint8>((b * over.alpha + a * (255 - over.alpha) + 127) / 255);
	};
	return make_color(mix(under.red, over.red), mix(under.green, over.green),
		mix(under.blue, over.blue));
}

bool
Near(rgb_color a, rgb_color b, int tolerance = 2)
{
	return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance
		&& std::abs(a.blue - b.blue) <= tolerance;
}

// Every pixel of a tile equals the sprite under the given translucent fills.
bool
ShowsTinted(const BBitmap* window, int32 left, int32 top, const BBitmap* sprite,
	const std::vector<rgb_color>& fills)
{
	BRect bounds = sprite->Bounds();
	for (int32 y = 0; y <= bounds.IntegerHeight(); y++) {
		for (int32 x = 0; x <= bounds.IntegerWidth(); x++) {
			rgb_color expected = At(sprite, x, y);
			for (rgb_color fill : fills)
				expected = Blend(expected, fill);
			if (!Near(At(window, left + x, top + y), expected))
				return false;
		}
	}
	return true;
}

const rgb_color kTint = {255, 0, 0, 64};
const rgb_color kDim = {64, 64, 64, 72};

}	// namespace


class FieldViewDrawTest : public GameTest {
protected:
	FieldViewDrawTest() : GameTest(kStartLater) {}

	// The window position of the top-left pixel of a tile.
	BPoint TileOrigin(int32 x, int32 y)
	{
		BAutolock lock(fGame.Main());
		BRect frame = fGame.Field()->Frame();
		BRect tile = gGameStyle->TileRect(x, y);
		return BPoint(frame.left + tile.left, frame.top + tile.top);
	}

	bool TileShows(const BBitmap* grab, int32 x, int32 y, const BBitmap* sprite)
	{
		BPoint origin = TileOrigin(x, y);
		return Shows(grab, static_cast<int32>(origin.x), static_cast<int32>(origin.y), sprite);
	}
};


TEST_F(FieldViewDrawTest, EachStateShowsItsSprite)
{
	fGame.Start();
	fGame.Lay({
		"F?o*....",
		"o*......",
		"........",
		"........",
		"........",
		"........",
		"........",
		"........",
	});
	std::unique_ptr<BBitmap> grab(fGame.Grab());
	ASSERT_NE(grab, nullptr);
	EXPECT_TRUE(TileShows(grab.get(), 0, 0, gGameStyle->FlagSprite()));
	EXPECT_TRUE(TileShows(grab.get(), 1, 0, gGameStyle->QuestionSprite()));
	// (2, 0) touches the mines at (3, 0) and (1, 1).
	EXPECT_TRUE(TileShows(grab.get(), 2, 0, gGameStyle->NumberSprite(2)));
	EXPECT_TRUE(TileShows(grab.get(), 3, 0, gGameStyle->BoxSprite()));
	EXPECT_TRUE(TileShows(grab.get(), 0, 1, gGameStyle->NumberSprite(1)));
	EXPECT_TRUE(TileShows(grab.get(), 7, 7, gGameStyle->BoxSprite()));
}

TEST_F(FieldViewDrawTest, LossShowsHitMinesAndWrongFlagsAllDimmed)
{
	fGame.Start();
	fGame.Lay({
		"*F.....f",
		"........",
		"........",
		"........",
		"........",
		"........",
		"........",
		".......*",
	});
	fGame.Click(4, 4, B_SECONDARY_MOUSE_BUTTON);
	fGame.Click(4, 4, B_SECONDARY_MOUSE_BUTTON);
	fGame.Click(4, 4, B_SECONDARY_MOUSE_BUTTON);
	fGame.Click(0, 0);
	ASSERT_EQ(gGameState, GAME_OVER);
	std::unique_ptr<BBitmap> grab(fGame.Grab());
	auto dimmed = [&](int32 x, int32 y, BBitmap* sprite) {
		BPoint o = TileOrigin(x, y);
		return ShowsTinted(grab.get(), static_cast<int32>(o.x), static_cast<int32>(o.y),
			sprite, {kDim});
	};
	EXPECT_TRUE(dimmed(0, 0, gGameStyle->HitSprite()));
	EXPECT_TRUE(dimmed(1, 0, gGameStyle->NotMineSprite()));
	EXPECT_TRUE(dimmed(7, 0, gGameStyle->MineSprite()));
	EXPECT_TRUE(dimmed(7, 7, gGameStyle->MineSprite()));
	EXPECT_TRUE(dimmed(4, 4, gGameStyle->BaseSprite()));
	EXPECT_TRUE(dimmed(0, 1, gGameStyle->NumberSprite(1)));
}

// Exactly, pixel for pixel: every tile of a lost board shows its sprite under the dimming
// (with the tint first on a mine in cheat mode), a sprite with see-through pixels shows the
// field's white through them before the dimming, and a repaint of a part that cuts through
// tiles gives the same pixels as the whole.
TEST_F(FieldViewDrawTest, ALostBoardIsDimmedExactlyInWholeAndInPart)
{
	for (bool cheat : {false, true}) {
		SCOPED_TRACE(cheat ? "cheat mode" : "plain");
		gCheatMode = cheat;
		fGame.Start();
		uint8* seeThrough;
		uint8 keptAlpha;
		{
			// A pixel of the open tile is translucent for this game.
			BAutolock lock(fGame.Main());
			BBitmap* base = gGameStyle->BaseSprite();
			ASSERT_EQ(base->ColorSpace(), B_RGBA32);
			seeThrough = static_cast<uint8*>(base->Bits()) + 5 * base->BytesPerRow() + 7 * 4;
			keptAlpha = seeThrough[3];
			seeThrough[3] = 100;
		}
		fGame.Lay({
			"*F.....f",
			"..?.....",
			"........",
			".o......",
			"........",
			"........",
			"........",
			".......*",
		});
		// Starts the game without moving a mine, then loses it.
		for (int i = 0; i < 3; i++)
			fGame.Click(5, 5, B_SECONDARY_MOUSE_BUTTON);
		fGame.Click(0, 0);
		ASSERT_EQ(gGameState, GAME_OVER);
		std::unique_ptr<BBitmap> whole(fGame.Grab());
		ASSERT_NE(whole, nullptr);

		const rgb_color white = make_color(255, 255, 255);
		auto sprite = [&](int32 x, int32 y) {
			BAutolock lock(fGame.Main());
			Minefield& board = FieldViewTestAccess::Board(fGame.Field());
			IntPoint tile(x, y);
			switch (board.GetState(tile)) {
				case BOX_HIT: return gGameStyle->HitSprite();
				case BOX_MINE: return gGameStyle->MineSprite();
				case BOX_NOT_MINE: return gGameStyle->NotMineSprite();
				case BOX_FLAGGED: return gGameStyle->FlagSprite();
				case BOX_QUESTION: return gGameStyle->QuestionSprite();
				case BOX_OPEN:
					return board.TileDigit(tile) == 0 ? gGameStyle->BaseSprite()
						: gGameStyle->NumberSprite(board.TileDigit(tile));
				default: return gGameStyle->BoxSprite();
			}
		};
		int32 wrong = 0;
		for (int32 ty = 0; ty < 8; ty++) {
			for (int32 tx = 0; tx < 8; tx++) {
				BBitmap* drawn = sprite(tx, ty);
				bool mine;
				{
					BAutolock lock(fGame.Main());
					mine = FieldViewTestAccess::Board(fGame.Field()).IsMine(IntPoint(tx, ty));
				}
				BPoint o = TileOrigin(tx, ty);
				for (int32 y = 0; y < 24; y++) {
					for (int32 x = 0; x < 24; x++) {
						rgb_color pixel = At(drawn, x, y);
						rgb_color expected = Blend(white, pixel);
						if (cheat && mine)
							expected = Blend(expected, kTint);
						expected = Blend(expected, kDim);
						rgb_color got = At(whole.get(), static_cast<int32>(o.x) + x,
							static_cast<int32>(o.y) + y);
						if (!Near(got, expected, 0) && wrong++ < 5) {
							ADD_FAILURE() << "tile " << tx << ", " << ty << " pixel " << x
								<< ", " << y << " is " << got << ", not " << expected;
						}
					}
				}
			}
		}
		EXPECT_EQ(wrong, 0);

		{
			BAutolock lock(fGame.Main());
			fGame.Field()->Invalidate(BRect(30, 10, 100, 61));
		}
		fGame.Post('nop ');
		std::unique_ptr<BBitmap> part(fGame.Grab());
		ASSERT_NE(part, nullptr);
		BRect field;
		{
			BAutolock lock(fGame.Main());
			field = fGame.Field()->Frame();
		}
		wrong = 0;
		for (int32 y = static_cast<int32>(field.top); y <= field.bottom; y++) {
			for (int32 x = static_cast<int32>(field.left); x <= field.right; x++) {
				if (At(part.get(), x, y) != At(whole.get(), x, y) && wrong++ < 5)
					ADD_FAILURE() << "after the partial repaint " << x << ", " << y;
			}
		}
		EXPECT_EQ(wrong, 0);
		{
			BAutolock lock(fGame.Main());
			seeThrough[3] = keptAlpha;
		}
		fGame.Stop();
	}
}

TEST_F(FieldViewDrawTest, HeldPressShowsTheDownTileUntilRelease)
{
	fGame.Start();
	fGame.Lay({
		"F.......",
		"........",
		"........",
		"........",
		"........",
		"........",
		"........",
		".......*",
	});
	fGame.Click(6, 6);

	fGame.Display()->MouseDown(fGame.Tile(2, 2));
	std::unique_ptr<BBitmap> held(fGame.Grab());
	EXPECT_TRUE(TileShows(held.get(), 2, 2, gGameStyle->BoxDownSprite()));
	EXPECT_TRUE(TileShows(held.get(), 3, 2, gGameStyle->BoxSprite()));

	// The pressed look follows the pointer, and a flag keeps showing the flag.
	fGame.Display()->MouseMove(fGame.Tile(0, 0));
	std::unique_ptr<BBitmap> moved(fGame.Grab());
	EXPECT_TRUE(TileShows(moved.get(), 2, 2, gGameStyle->BoxSprite()));
	EXPECT_TRUE(TileShows(moved.get(), 0, 0, gGameStyle->FlagSprite()));

	BPoint outside = fGame.FieldPoint(BPoint(-40, -40));
	fGame.Display()->MouseMove(fGame.Tile(5, 5));
	fGame.Idle();
	fGame.Display()->MouseMove(outside);
	fGame.Display()->MouseUp(outside);
	std::unique_ptr<BBitmap> released(fGame.Grab());
	EXPECT_TRUE(TileShows(released.get(), 5, 5, gGameStyle->BoxSprite()));
}

// A release less than a tile outside the field, next to the tile held down, acts nowhere
// and leaves no tile looking pressed.
TEST_F(FieldViewDrawTest, ReleaseJustOutsideTheFieldLeavesNoPressedTile)
{
	fGame.Start();
	fGame.Lay(kCornerMines);
	// Starts the game (two mines, so the flag does not win); nothing is moved.
	fGame.Click(7, 7, B_SECONDARY_MOUSE_BUTTON);
	const struct {
		int32	x;			// the tile held down
		int32	y;
		float	releaseX;	// the release, in field coordinates
		float	releaseY;
	} kCases[] = {
		{0, 3, -5, 3 * 24 + 12},
		{3, 0, 3 * 24 + 12, -5},
		{0, 0, -5, -5},
		{0, 0, -0.5f, 12},
		{7, 3, 8 * 24 + 4, 3 * 24 + 12},
		{3, 7, 3 * 24 + 12, 8 * 24 + 4},
	};
	for (const auto& test : kCases) {
		fGame.Display()->MouseDown(fGame.Tile(test.x, test.y));
		fGame.Idle();
		BPoint release = fGame.FieldPoint(BPoint(test.releaseX, test.releaseY));
		fGame.Display()->MouseMove(release);
		fGame.Display()->MouseUp(release);
		std::unique_ptr<BBitmap> grab(fGame.Grab());
		for (int32 y = 0; y < 8; y++) {
			for (int32 x = 0; x < 8; x++) {
				EXPECT_FALSE(TileShows(grab.get(), x, y, gGameStyle->BoxDownSprite()))
					<< "tile (" << x << ", " << y << ") after a release at ("
					<< test.releaseX << ", " << test.releaseY << ")";
			}
		}
		EXPECT_EQ(fGame.Picture()[7], ".......F");
	}
}

TEST_F(FieldViewDrawTest, CheatModeTintsEveryMineUnderTheDimming)
{
	gCheatMode = true;
	fGame.Start();
	fGame.Lay({
		"*f......",
		"........",
		"........",
		"........",
		"........",
		"........",
		"........",
		".......*",
	});
	std::unique_ptr<BBitmap> grab(fGame.Grab());
	auto shows = [&](const BBitmap* pixels, int32 x, int32 y, BBitmap* sprite,
			std::vector<rgb_color> fills) {
		BPoint o = TileOrigin(x, y);
		return ShowsTinted(pixels, static_cast<int32>(o.x), static_cast<int32>(o.y), sprite,
			fills);
	};
	EXPECT_TRUE(shows(grab.get(), 0, 0, gGameStyle->BoxSprite(), {kTint}));
	EXPECT_TRUE(shows(grab.get(), 1, 0, gGameStyle->FlagSprite(), {kTint}));
	EXPECT_TRUE(shows(grab.get(), 2, 0, gGameStyle->BoxSprite(), {}));

	fGame.Click(4, 4);	// a safe first press: nothing is moved
	fGame.Click(0, 0);
	ASSERT_EQ(gGameState, GAME_OVER);
	std::unique_ptr<BBitmap> lost(fGame.Grab());
	EXPECT_TRUE(shows(lost.get(), 0, 0, gGameStyle->HitSprite(), {kTint, kDim}));
	EXPECT_TRUE(shows(lost.get(), 1, 0, gGameStyle->MineSprite(), {kTint, kDim}));
	EXPECT_TRUE(shows(lost.get(), 3, 3, gGameStyle->BaseSprite(), {kDim}));
}

TEST_F(FieldViewDrawTest, PauseScreenHidesTheBoardBehindCentredBlueText)
{
	fGame.Start();
	fGame.Click(3, 3, B_SECONDARY_MOUSE_BUTTON);
	fGame.Post(M_PAUSE_GAME);
	std::unique_ptr<BBitmap> grab(fGame.Grab());

	BRect frame;
	{
		BAutolock lock(fGame.Main());
		frame = fGame.Field()->Frame();
	}
	int32 left = static_cast<int32>(frame.left);
	int32 top = static_cast<int32>(frame.top);
	int32 width = frame.IntegerWidth() + 1;
	int32 height = frame.IntegerHeight() + 1;

	// Rows holding ink, and the ink's horizontal extent, found by scanning the field.
	const rgb_color grey = {128, 128, 128, 255};
	std::vector<std::pair<int32, int32>> bands;	// first and last row of each run of ink
	int32 inkLeft[2] = {width, width};
	int32 inkRight[2] = {-1, -1};
	int32 previous = -2;
	for (int32 y = 0; y < height; y++) {
		bool ink = false;
		for (int32 x = 0; x < width; x++) {
			rgb_color c = At(grab.get(), left + x, top + y);
			if (c == grey || (c.red == grey.red && c.green == grey.green
					&& c.blue == grey.blue))
				continue;
			// Text is blended blue over the grey: never redder or greener than the grey.
			EXPECT_LE(c.red, 128);
			EXPECT_LE(c.green, 128);
			EXPECT_GE(c.blue, 128);
			ink = true;
			size_t band = bands.empty() || previous != y - 1 ? bands.size() : bands.size() - 1;
			if (band < 2) {
				inkLeft[band] = std::min(inkLeft[band], x);
				inkRight[band] = std::max(inkRight[band], x);
			}
		}
		if (ink) {
			if (bands.empty() || previous != y - 1)
				bands.push_back({y, y});
			bands.back().second = y;
			previous = y;
		}
	}
	ASSERT_EQ(bands.size(), 2u) << "\"PAUSED\" and \"Click to resume\"";
	// "PAUSED" at 28 points, about a third of the way down; the smaller line beneath.
	EXPECT_GE(bands[0].first, height / 3);
	EXPECT_LE(bands[0].first, height / 3 + 12);
	EXPECT_GT(bands[0].second - bands[0].first, bands[1].second - bands[1].first);
	EXPECT_GT(bands[1].first, bands[0].second);
	for (int i = 0; i < 2; i++)
		EXPECT_NEAR((inkLeft[i] + inkRight[i]) / 2.0, (width - 1) / 2.0, 3) << "line " << i;
}

TEST_F(FieldViewDrawTest, OneTileUpdateRepaintsOnlyThatTile)
{
	fGame.Start();
	fGame.Lay({
		"........",
		"........",
		"........",
		"........",
		"........",
		"........",
		"........",
		".......*",
	});
	{
		// Both tiles change, but only the second is invalidated.
		BAutolock lock(fGame.Main());
		Minefield& board = FieldViewTestAccess::Board(fGame.Field());
		board.SetState(IntPoint(0, 0), BOX_FLAGGED);
		board.SetState(IntPoint(1, 0), BOX_FLAGGED);
		fGame.Field()->Invalidate(BRect(24, 0, 47, 23));
	}
	// Any message makes the window repaint what is invalid.
	fGame.Post('nop ');
	std::unique_ptr<BBitmap> grab(fGame.Grab());
	EXPECT_TRUE(TileShows(grab.get(), 0, 0, gGameStyle->BoxSprite()));
	EXPECT_TRUE(TileShows(grab.get(), 1, 0, gGameStyle->FlagSprite()));
	EXPECT_TRUE(TileShows(grab.get(), 2, 0, gGameStyle->BoxSprite()));
	EXPECT_TRUE(TileShows(grab.get(), 1, 1, gGameStyle->BoxSprite()));
}

TEST_F(FieldViewDrawTest, SonarRepaintsItsBlockAndNothingElse)
{
	fGame.Start();
	fGame.Lay({
		"*.......",
		"........",
		"........",
		"...*....",
		"........",
		"........",
		"........",
		".......*",
	});
	fGame.Click(1, 0);	// starts the game, opening one digit
	{
		// Changed without an invalidation: only a whole-board repaint would show it.
		BAutolock lock(fGame.Main());
		FieldViewTestAccess::Board(fGame.Field()).SetState(IntPoint(6, 6), BOX_FLAGGED);
	}
	struct Case {
		int32	x;
		int32	y;
	} cases[] = {{3, 3}, {0, 0}};	// inside the board, and cut by its corner
	for (const Case& probe : cases) {
		SCOPED_TRACE(testing::Message() << probe.x << ", " << probe.y);
		fGame.Click(probe.x, probe.y, B_TERTIARY_MOUSE_BUTTON);
		std::unique_ptr<BBitmap> grab(fGame.Grab());
		ASSERT_NE(grab, nullptr);
		BAutolock lock(fGame.Main());
		Minefield& board = FieldViewTestAccess::Board(fGame.Field());
		for (int32 dy = -1; dy <= 1; dy++) {
			for (int32 dx = -1; dx <= 1; dx++) {
				int32 x = probe.x + dx;
				int32 y = probe.y + dy;
				if (x < 0 || y < 0)
					continue;
				BBitmap* sprite = board.IsMine(IntPoint(x, y)) ? gGameStyle->FlagSprite()
					: board.TileDigit(IntPoint(x, y)) == 0 ? gGameStyle->BaseSprite()
					: gGameStyle->NumberSprite(board.TileDigit(IntPoint(x, y)));
				EXPECT_TRUE(TileShows(grab.get(), x, y, sprite)) << x << ", " << y;
			}
		}
		EXPECT_TRUE(TileShows(grab.get(), 6, 6, gGameStyle->BoxSprite()));
	}
}


TEST_F(FieldViewDrawTest, FirstPressOnAMineRepaintsWhatTheMovedMineChanges)
{
	// In cheat mode the tint follows the mine; with a digit already open (a theme switch
	// keeps the board but starts a new game) the digit follows it too.
	for (bool cheat : {true, false}) {
		SCOPED_TRACE(cheat ? "cheat mode" : "an open digit");
		gCheatMode = cheat;
		BPoint press;
		// The moved mine may land on the tile it left (that tile is a candidate too): play
		// again until it lands elsewhere, so there is a move to see.
		bool moved = false;
		for (int32 attempt = 0; attempt < 20 && !moved; attempt++) {
			if (attempt > 0) {
				fGame.Display()->MouseUp(press);
				fGame.Idle();
				fGame.Stop();
			}
			fGame.Start();
			fGame.Lay({
				cheat ? "**......" : "o*......",
				"........",
				"........",
				"........",
				"........",
				"........",
				"........",
				".......*",
			});
			press = fGame.Tile(1, 0);
			fGame.Display()->MouseDown(press, B_PRIMARY_MOUSE_BUTTON, 0);
			fGame.Idle();
			BAutolock lock(fGame.Main());
			moved = !FieldViewTestAccess::Board(fGame.Field()).IsMine(IntPoint(1, 0));
		}
		ASSERT_TRUE(moved) << "the pressed mine never moved off the pressed tile";
		std::unique_ptr<BBitmap> grab(fGame.Grab());
		ASSERT_NE(grab, nullptr);
		{
			BAutolock lock(fGame.Main());
			Minefield& board = FieldViewTestAccess::Board(fGame.Field());
			for (int32 y = 0; y < 8; y++) {
				for (int32 x = 0; x < 8; x++) {
					if (x == 1 && y == 0)
						continue;
					IntPoint tile(x, y);
					BPoint o = TileOrigin(x, y);
					if (cheat) {
						std::vector<rgb_color> fills;
						if (board.IsMine(tile))
							fills.push_back(kTint);
						EXPECT_TRUE(ShowsTinted(grab.get(), static_cast<int32>(o.x),
							static_cast<int32>(o.y), gGameStyle->BoxSprite(), fills))
							<< x << ", " << y;
					} else if (x == 0 && y == 0) {
						uint8 digit = board.TileDigit(tile);
						EXPECT_TRUE(TileShows(grab.get(), 0, 0, digit == 0
							? gGameStyle->BaseSprite() : gGameStyle->NumberSprite(digit)));
					}
				}
			}
		}
		fGame.Display()->MouseUp(press);
		fGame.Idle();
		fGame.Stop();
	}
}

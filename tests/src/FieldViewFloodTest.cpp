// The flood and the chord against a plain recursive reading of the rules, on many random
// boards, and the flood on boards far too large for a recursive flood's stack.
#include "GameHarness.h"

#include <random>

namespace {

// The rules as a recursive walk over plain arrays: what the field must end up with.
struct Reference {
	int					width;
	int					height;
	std::vector<int>	mines;
	std::vector<BoxState> states;
	bool				lost = false;

	bool On(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
	int Index(int x, int y) const { return y * width + x; }

	// Sums the mines on the up to eight neighbours and leaves out the tile itself, so a lone mine
	// also has digit 0.
	int Digit(int x, int y) const
	{
		int digit = 0;
		for (int dy = -1; dy <= 1; dy++)
			for (int dx = -1; dx <= 1; dx++)
				if ((dx != 0 || dy != 0) && On(x + dx, y + dy))
					digit += mines[Index(x + dx, y + dy)];
		return digit;
	}

	// OpenOrHit() marks the hit tile before it calls this: BOX_HIT falls to the default case and
	// stays, while a tile still closed would turn into BOX_MINE. Afterwards no tile is BOX_CLOSED,
	// so a flood or chord still running changes nothing more.
	void Lose()
	{
		lost = true;
		for (int i = 0; i < width * height; i++) {
			switch (states[i]) {
				case BOX_CLOSED: case BOX_QUESTION:
					states[i] = mines[i] ? BOX_MINE : BOX_OPEN;
					break;
				case BOX_FLAGGED:
					states[i] = mines[i] ? BOX_MINE : BOX_NOT_MINE;
					break;
				default:
					break;
			}
		}
	}

	void OpenOrHit(int x, int y)
	{
		if (mines[Index(x, y)]) {
			states[Index(x, y)] = BOX_HIT;
			Lose();
		} else
			states[Index(x, y)] = BOX_OPEN;
	}

	// The start tile may be open or marked already; its neighbours are walked all the same. A tile
	// recursed into is closed and gets opened before its own neighbours are looked at, which is
	// what ends the recursion.
	void Flood(int x, int y)
	{
		if (states[Index(x, y)] == BOX_CLOSED)
			OpenOrHit(x, y);
		static const int kDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
		static const int kDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
		for (int i = 0; i < 8; i++) {
			int nx = x + kDx[i];
			int ny = y + kDy[i];
			if (!On(nx, ny) || states[Index(nx, ny)] != BOX_CLOSED)
				continue;
			if (Digit(nx, ny) == 0)
				Flood(nx, ny);
			else
				OpenOrHit(nx, ny);
		}
	}

	void Click(int x, int y)
	{
		if (Digit(x, y) != 0) {
			if (states[Index(x, y)] == BOX_CLOSED)
				OpenOrHit(x, y);
		} else
			Flood(x, y);
	}

	void Chord(int x, int y)
	{
		if (states[Index(x, y)] != BOX_OPEN)
			return;
		int flags = 0;
		for (int dy = -1; dy <= 1; dy++)
			for (int dx = -1; dx <= 1; dx++)
				if ((dx != 0 || dy != 0) && On(x + dx, y + dy)
					&& states[Index(x + dx, y + dy)] == BOX_FLAGGED)
					flags++;
		// Flags are counted whether or not a mine lies under them, so a misplaced flag can let the
		// chord run onto a mine.
		if (flags != Digit(x, y))
			return;
		// The order shows in the result: with two closed mines around the tile, the first one met
		// becomes BOX_HIT and Lose() turns the other into BOX_MINE.
		static const int kDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
		static const int kDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
		for (int i = 0; i < 8; i++)
			if (On(x + kDx[i], y + kDy[i]))
				Click(x + kDx[i], y + kDy[i]);
	}
};

}	// namespace


class FieldViewFloodTest : public testing::Test {
protected:
	void SetUp() override
	{
		ResetGlobals();
		gPlaySounds = false;
		fGame.StartBare();
	}

	void TearDown() override { fGame.Stop(); }

	GameHarness fGame;
};

TEST_F(FieldViewFloodTest, ClicksAndChordsMatchTheRecursiveRules)
{
	// The fixed seed gives the same boards on every run, so the round number in a failure message
	// is enough to find the case again.
	std::mt19937 random(20261221);
	FieldView view(DIFFICULTY_BEGINNER);
	for (int round = 0; round < 300; round++) {
		// Widths run from 2 to 30, heights from 2 to 20, and between one tile in 3 and one in 14
		// is a mine.
		int width = 2 + static_cast<int>(random() % 29);
		int height = 2 + static_cast<int>(random() % 19);
		int density = 3 + static_cast<int>(random() % 12);

		Reference reference{width, height, std::vector<int>(width * height),
			std::vector<BoxState>(width * height, BOX_CLOSED)};
		std::vector<std::string> rows(height, std::string(width, '.'));
		for (int y = 0; y < height; y++) {
			for (int x = 0; x < width; x++) {
				bool mine = random() % density == 0;
				// About one tile in twenty gets a flag, one a question mark, and one is opened
				// unless it holds a mine. Chord() needs such open tiles, since it returns at once
				// on others.
				int mark = static_cast<int>(random() % 20);
				char c = mine ? '*' : '.';
				if (mark == 0)
					c = mine ? 'f' : 'F';
				else if (mark == 1)
					c = mine ? 'q' : '?';
				else if (mark == 2 && !mine)
					c = 'o';
				rows[y][x] = c;
				reference.mines[y * width + x] = mine;
				reference.states[y * width + x] = c == 'f' || c == 'F' ? BOX_FLAGGED
					: c == 'q' || c == '?' ? BOX_QUESTION : c == 'o' ? BOX_OPEN : BOX_CLOSED;
			}
		}
		view.SetBoard(static_cast<uint16>(width), static_cast<uint16>(height), 0);
		FieldViewTestAccess::Lay(&view, rows);

		int x = static_cast<int>(random() % width);
		int y = static_cast<int>(random() % height);
		bool chord = random() % 2 == 0;
		if (chord) {
			reference.Chord(x, y);
			view.NumberReveal(IntPoint(x, y));
		} else {
			reference.Click(x, y);
			view.ClickBox(IntPoint(x, y));
		}

		std::vector<std::string> expected(height, std::string(width, ' '));
		for (int ty = 0; ty < height; ty++)
			for (int tx = 0; tx < width; tx++)
				expected[ty][tx] = "PF?oHMX"[reference.states[ty * width + tx]];
		std::vector<std::string> actual(height, std::string(width, ' '));
		Minefield& board = FieldViewTestAccess::Board(&view);
		for (int ty = 0; ty < height; ty++)
			for (int tx = 0; tx < width; tx++)
				actual[ty][tx] = "PF?oHMX"[board.GetState(tx, ty)];
		ASSERT_EQ(actual, expected) << "round " << round << (chord ? " chord" : " click")
			<< " at " << x << "," << y;
		ASSERT_EQ(gGameState == GAME_OVER, reference.lost) << "round " << round;
		// The view and the global state serve all rounds, so a loss here must not carry over into
		// the next.
		gGameState = GAME_NOT_STARTED;
	}
}

TEST_F(FieldViewFloodTest, FloodCrossesTheLargestBoardsWithoutRecursing)
{
	// 100,000 blank tiles in one region: as deep as a recursive flood could ever go.
	FieldView view(DIFFICULTY_BEGINNER);
	view.SetBoard(400, 250, 0);
	view.ClickBox(IntPoint(200, 125));
	Minefield& blank = FieldViewTestAccess::Board(&view);
	EXPECT_EQ(blank.TilesInState(BOX_CLOSED), 0);
	EXPECT_EQ(blank.GetState(0, 0), BOX_OPEN);
	EXPECT_EQ(blank.GetState(399, 249), BOX_OPEN);

	// A snake of blanks walled by flags: the flood must follow it end to end.
	const uint16 width = 201;
	const uint16 height = 201;
	std::vector<std::string> rows(height, std::string(width, '.'));
	for (uint16 y = 1; y < height; y += 2) {
		rows[y] = std::string(width, 'F');
		// The gaps alternate: y = 1 gives (1 / 2) % 2 = 0 and a gap at the right end, y = 3 gives
		// 1 and a gap at the left. The last wall, y = 199, opens at the left, so the flood ends at
		// (200, 200).
		rows[y][(y / 2) % 2 == 0 ? width - 1 : 0] = '.';
	}
	view.SetBoard(width, height, 0);
	FieldViewTestAccess::Lay(&view, rows);
	view.ClickBox(IntPoint(0, 0));
	Minefield& board = FieldViewTestAccess::Board(&view);
	EXPECT_EQ(board.GetState(0, height - 1), BOX_OPEN);
	EXPECT_EQ(board.GetState(width - 1, height - 1), BOX_OPEN);
	EXPECT_EQ(board.TilesInState(BOX_CLOSED), 0);
}

// The dirty region: disjoint rectangles that cover exactly what was invalidated.
#include <WindowPrivate.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using BPrivate::IncludeRect;
using BPrivate::PixelAlign;
using BPrivate::RegionFrame;

namespace {

const int kGrid = 40;

// How many rectangles of the region cover each pixel of a small grid.
std::vector<int>
Coverage(const std::vector<BRect>& region)
{
	std::vector<int> count(kGrid * kGrid, 0);
	for (const BRect& rect : region) {
		for (int y = static_cast<int>(rect.top); y <= rect.bottom; y++) {
			for (int x = static_cast<int>(rect.left); x <= rect.right; x++)
				count[y * kGrid + x]++;
		}
	}
	return count;
}

}	// namespace


TEST(UpdateRegionTest, RandomRectanglesGiveDisjointPiecesCoveringExactlyTheirUnion)
{
	srand(7);
	for (int trial = 0; trial < 200; trial++) {
		std::vector<BRect> region;
		std::vector<bool> wanted(kGrid * kGrid, false);
		int count = 1 + rand() % 12;
		for (int i = 0; i < count; i++) {
			int left = rand() % kGrid;
			int top = rand() % kGrid;
			BRect rect(left, top, left + rand() % (kGrid - left), top + rand() % (kGrid - top));
			for (int y = top; y <= rect.bottom; y++) {
				for (int x = left; x <= rect.right; x++)
					wanted[y * kGrid + x] = true;
			}
			IncludeRect(region, rect);
		}
		std::vector<int> coverage = Coverage(region);
		for (int i = 0; i < kGrid * kGrid; i++) {
			// Pixels painted twice would blend twice in alpha mode.
			ASSERT_LE(coverage[i], 1) << "trial " << trial << " pixel " << i;
			if (region.size() > 1) {
				ASSERT_EQ(coverage[i] == 1, wanted[i]) << "trial " << trial << " pixel " << i;
			} else if (wanted[i]) {
				ASSERT_EQ(coverage[i], 1);
			}
		}
	}
}


struct JoinCase {
	std::vector<BRect> added;
	std::vector<BRect> expected;
};

class UpdateRegionJoinTest : public testing::TestWithParam<JoinCase> {};

TEST_P(UpdateRegionJoinTest, JoinsWhatMakesOneRectangleAndIgnoresWhatIsCovered)
{
	std::vector<BRect> region;
	for (const BRect& rect : GetParam().added)
		IncludeRect(region, rect);
	EXPECT_EQ(region.size(), GetParam().expected.size());
	for (const BRect& rect : GetParam().expected) {
		bool found = false;
		for (const BRect& piece : region)
			found = found || piece == rect;
		EXPECT_TRUE(found) << rect.left << "," << rect.top << "," << rect.right << ","
			<< rect.bottom;
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateRegionJoinTest, testing::Values(
	// Side by side tiles become one strip.
	JoinCase{{BRect(0, 0, 15, 15), BRect(16, 0, 31, 15)}, {BRect(0, 0, 31, 15)}},
	// Stacked tiles too.
	JoinCase{{BRect(0, 0, 15, 15), BRect(0, 16, 15, 31)}, {BRect(0, 0, 15, 31)}},
	// The same tile twice is one tile.
	JoinCase{{BRect(5, 5, 9, 9), BRect(5, 5, 9, 9)}, {BRect(5, 5, 9, 9)}},
	// A small one inside a big one adds nothing; a big one swallows a small one.
	JoinCase{{BRect(0, 0, 20, 20), BRect(5, 5, 9, 9)}, {BRect(0, 0, 20, 20)}},
	JoinCase{{BRect(5, 5, 9, 9), BRect(0, 0, 20, 20)}, {BRect(0, 0, 20, 20)}},
	// Apart: stays two.
	JoinCase{{BRect(0, 0, 4, 4), BRect(10, 10, 14, 14)},
		{BRect(0, 0, 4, 4), BRect(10, 10, 14, 14)}},
	// An invalid rectangle is nothing.
	JoinCase{{BRect(), BRect(0, 0, 1, 1)}, {BRect(0, 0, 1, 1)}}));


TEST(UpdateRegionTest, ManyScatteredPiecesCollapseToTheirBoundingBox)
{
	std::vector<BRect> region;
	for (int i = 0; i < 100; i++)
		IncludeRect(region, BRect(i * 3, i * 2, i * 3 + 1, i * 2));
	EXPECT_LT(region.size(), 100u);
	BRect frame = RegionFrame(region);
	EXPECT_EQ(frame, BRect(0, 0, 298, 198));
}


TEST(UpdateRegionTest, PixelAlignRoundsOutward)
{
	EXPECT_EQ(PixelAlign(BRect(0.5f, 1.2f, 9.1f, 9.9f)), BRect(0, 1, 10, 10));
	EXPECT_EQ(PixelAlign(BRect(-1.5f, 0, 3, 3)), BRect(-2, 0, 3, 3));
}

#include <PixelCount.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using BPrivate::kMaxPixelCount;
using BPrivate::PixelCount;

namespace {

struct CountCase {
	float	extent;
	int32	pixels;
};

class PixelCountRule : public testing::TestWithParam<CountCase> {};

// The same pixels a fill of BRect(0, 0, extent, extent) covers: rounded half up, plus one.
TEST_P(PixelCountRule, CountsTheRoundedInclusiveExtent)
{
	EXPECT_EQ(PixelCount(GetParam().extent), GetParam().pixels) << GetParam().extent;
}

INSTANTIATE_TEST_SUITE_P(PixelCount, PixelCountRule, testing::Values(
	CountCase{23, 24},
	CountCase{0, 1},
	CountCase{0.49f, 1},
	CountCase{0.5f, 2},
	CountCase{9.9f, 11},
	CountCase{10.4f, 11},
	CountCase{-0.4f, 1},		// still the one pixel at 0
	CountCase{-0.5f, 1},
	CountCase{-0.6f, 0},
	CountCase{-5, 0},
	CountCase{std::nanf(""), 0},
	CountCase{-std::numeric_limits<float>::infinity(), 0},
	CountCase{std::numeric_limits<float>::infinity(), kMaxPixelCount},
	CountCase{1e30f, kMaxPixelCount}));

}	// namespace

// The image a display keeps of each surface: what is copied from a backing store, what is
// refused, and what it reports as changed.
#include <PresentedImage.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using BPrivate::IntRect;
using BPrivate::PresentedImage;

namespace {

// A backing store whose every pixel holds its own position, so a copy shows where it came
// from; stride bytes a row (at least width * 4).
struct Store {
	Store(int32 width, int32 height, int32 stride)
		:
		width(width), height(height), stride(stride),
		bytes(static_cast<size_t>(stride) * height, 0xee)
	{
		for (int32 y = 0; y < height; y++) {
			for (int32 x = 0; x < width; x++) {
				uint8* pixel = &bytes[static_cast<size_t>(y) * stride + x * 4];
				pixel[0] = static_cast<uint8>(x);
				pixel[1] = static_cast<uint8>(y);
				pixel[2] = 1;
				pixel[3] = 255;
			}
		}
	}

	int32 width, height, stride;
	std::vector<uint8> bytes;
};


bool
Copied(const PresentedImage& image, int32 x, int32 y)
{
	const uint8* pixel = image.Row(y) + x * 4;
	return pixel[2] == 1 && pixel[0] == x && pixel[1] == y;
}


int32
CountCopied(const PresentedImage& image)
{
	int32 count = 0;
	for (int32 y = 0; y < image.Height(); y++) {
		for (int32 x = 0; x < image.Width(); x++)
			count += Copied(image, x, y);
	}
	return count;
}

}	// namespace


TEST(PresentedImageTest, FirstPresentTakesTheWholeImageThenOnlyTheRectangles)
{
	Store store(10, 6, 48);	// a row stride wider than the pixels
	PresentedImage image;
	BRect small(2, 1, 3, 1);
	image.CopyFrom(store.bytes.data(), 10, 6, store.stride, &small, 1);
	EXPECT_EQ(CountCopied(image), 60) << "a new size takes everything";
	IntRect dirty = image.Dirty();
	EXPECT_EQ(dirty.right - dirty.left + 1, 10);
	EXPECT_EQ(dirty.bottom - dirty.top + 1, 6);

	// Now the same size: only what the rectangles touch, rounded outwards.
	image.ClearDirty();
	Store other(10, 6, 48);
	other.bytes.assign(other.bytes.size(), 0);
	image.CopyFrom(other.bytes.data(), 10, 6, other.stride, &small, 1);
	EXPECT_EQ(CountCopied(image), 58);
	EXPECT_FALSE(Copied(image, 2, 1));
	EXPECT_FALSE(Copied(image, 3, 1));
	dirty = image.Dirty();
	EXPECT_EQ(dirty.left, 2);
	EXPECT_EQ(dirty.right, 3);
	EXPECT_EQ(dirty.top, 1);
	EXPECT_EQ(dirty.bottom, 1);

	BRect fractional(4.5f, 2.2f, 4.6f, 2.9f);
	image.CopyFrom(other.bytes.data(), 10, 6, other.stride, &fractional, 1);
	EXPECT_EQ(CountCopied(image), 54) << "edges rounded outwards: columns 4-5, rows 2-3";
}


TEST(PresentedImageTest, RefusesNonsenseWithoutTouchingMemoryItShouldNot)
{
	Store store(8, 8, 32);
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	struct Case {
		const char*	name;
		BRect		rect;
		int32		copied;	// of the 64 pixels, after a first whole copy of zeros
	} cases[] = {
		{ "NaN edge", BRect(nan, 0, 3, 3), 0 },
		{ "infinite edge", BRect(0, 0, inf, 3), 0 },
		{ "inverted", BRect(5, 5, 2, 2), 0 },
		{ "huge", BRect(-3e9f, -3e9f, 3e9f, 3e9f), 64 },
		{ "outside", BRect(100, 100, 200, 200), 0 },
		{ "partly outside", BRect(-10, 6, 100, 100), 16 },
	};
	for (const Case& c : cases) {
		PresentedImage image;
		std::vector<uint8> zeros(store.bytes.size(), 0);
		image.CopyFrom(zeros.data(), 8, 8, 32, nullptr, 0);
		image.CopyFrom(store.bytes.data(), 8, 8, 32, &c.rect, 1);
		EXPECT_EQ(CountCopied(image), c.copied) << c.name;
	}

	// A row stride shorter than the pixels, a null or empty store: nothing at all.
	PresentedImage image;
	image.CopyFrom(store.bytes.data(), 8, 8, 31, nullptr, 0);
	image.CopyFrom(nullptr, 8, 8, 32, nullptr, 0);
	image.CopyFrom(store.bytes.data(), 0, 8, 32, nullptr, 0);
	EXPECT_EQ(image.Width(), 0);
	EXPECT_FALSE(image.HasDirty());
}


TEST(PresentedImageTest, ResizeKeepsWhatStillFits)
{
	Store store(6, 4, 24);
	PresentedImage image;
	image.CopyFrom(store.bytes.data(), 6, 4, 24, nullptr, 0);
	image.Resize(3, 8);
	EXPECT_EQ(image.Width(), 3);
	EXPECT_EQ(image.Height(), 8);
	EXPECT_EQ(CountCopied(image), 12);
	EXPECT_TRUE(Copied(image, 2, 3));
	EXPECT_EQ(image.Row(7)[0], 0) << "new rows are black";
}


TEST(PresentedImageTest, ChangesFarApartStaySeparatePartsAndTouchingOnesJoin)
{
	struct Case {
		const char*				name;
		std::vector<BRect>		rects;		// copied one call each, in this order
		std::vector<IntRect>	parts;		// the dirty parts afterwards, in any order
	} cases[] = {
		{ "far apart", { BRect(1, 1, 2, 2), BRect(50, 30, 51, 31) },
			{ { 1, 1, 2, 2 }, { 50, 30, 51, 31 } } },
		{ "side by side", { BRect(1, 1, 2, 2), BRect(3, 1, 4, 2) }, { { 1, 1, 4, 2 } } },
		{ "overlapping", { BRect(1, 1, 5, 5), BRect(4, 4, 8, 8) }, { { 1, 1, 8, 8 } } },
		{ "a join that reaches a third", { BRect(0, 0, 1, 1), BRect(10, 0, 11, 1),
			BRect(2, 0, 9, 1) }, { { 0, 0, 11, 1 } } },
		{ "a diagonal gap of a pixel", { BRect(0, 0, 1, 1), BRect(3, 3, 4, 4) },
			{ { 0, 0, 1, 1 }, { 3, 3, 4, 4 } } },
	};
	Store store(64, 40, 256);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		PresentedImage image;
		image.CopyFrom(store.bytes.data(), 64, 40, 256, nullptr, 0);
		image.ClearDirty();
		for (const BRect& rect : c.rects)
			image.CopyFrom(store.bytes.data(), 64, 40, 256, &rect, 1);
		std::vector<IntRect> parts = image.DirtyParts();
		ASSERT_EQ(parts.size(), c.parts.size());
		for (const IntRect& expected : c.parts) {
			bool found = false;
			for (const IntRect& part : parts) {
				found |= part.left == expected.left && part.top == expected.top
					&& part.right == expected.right && part.bottom == expected.bottom;
			}
			EXPECT_TRUE(found) << expected.left << "," << expected.top << " - "
				<< expected.right << "," << expected.bottom;
		}
	}

	// One scattered change too many makes the parts their bounding box, which holds them all.
	PresentedImage image;
	image.CopyFrom(store.bytes.data(), 64, 40, 256, nullptr, 0);
	image.ClearDirty();
	for (int32 i = 0; i < 8; i++) {
		BRect rect(i * 5, i * 3, i * 5, i * 3);
		image.CopyFrom(store.bytes.data(), 64, 40, 256, &rect, 1);
	}
	EXPECT_EQ(image.DirtyParts().size(), 8u);
	BRect ninth(40, 24, 40, 24);
	image.CopyFrom(store.bytes.data(), 64, 40, 256, &ninth, 1);
	ASSERT_EQ(image.DirtyParts().size(), 1u);
	IntRect box = image.Dirty();
	EXPECT_EQ(box.left, 0);
	EXPECT_EQ(box.top, 0);
	EXPECT_EQ(box.right, 40);
	EXPECT_EQ(box.bottom, 24);
}

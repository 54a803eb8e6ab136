#include "WaylandBuffer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace BPrivate;

namespace {

// A buffer over plain memory: what the tests need of it without a compositor.
struct PlainBuffer {
	std::vector<uint8> memory;
	WaylandBuffer buffer;

	PlainBuffer(int32 width, int32 height)
		:
		memory(static_cast<size_t>(width) * height * 4, 0)
	{
		buffer.pixels = memory.data();
		buffer.width = width;
		buffer.height = height;
	}

	~PlainBuffer()
	{
		// Not mapped: nothing for the buffer to unmap.
		buffer.pixels = nullptr;
	}
};


TEST(WaylandBufferTest, CopiesOnlyTheRectanglesAndKeepsInside)
{
	const int32 width = 6;
	const int32 height = 4;
	std::vector<uint8> picture(static_cast<size_t>(width) * height * 4);
	for (size_t i = 0; i < picture.size(); i++)
		picture[i] = static_cast<uint8>(i + 1);
	PlainBuffer target(width, height);
	// One rectangle inside, one reaching past the right and bottom edges, one outside.
	target.buffer.CopyFrom(picture.data(), width * 4, { IntRect{ 1, 0, 2, 1 },
		IntRect{ 4, 2, 9, 9 }, IntRect{ -5, -5, -1, -1 } });
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++) {
			bool copied = (x >= 1 && x <= 2 && y <= 1) || (x >= 4 && y >= 2);
			size_t at = (static_cast<size_t>(y) * width + x) * 4;
			for (int byte = 0; byte < 4; byte++) {
				EXPECT_EQ(target.memory[at + byte], copied ? picture[at + byte] : 0)
					<< x << "," << y;
			}
		}
	}
}


TEST(WaylandBufferTest, StaleRectanglesStaySeparateUntilThereAreTooMany)
{
	PlainBuffer target(100, 100);
	target.buffer.AddStale(IntRect{ 0, 0, -1, -1 });	// empty: nothing
	EXPECT_TRUE(target.buffer.stale.empty());
	for (int32 i = 0; i < 8; i++)
		target.buffer.AddStale(IntRect{ i * 10, i * 10, i * 10 + 1, i * 10 + 1 });
	EXPECT_EQ(target.buffer.stale.size(), 8u);
	// One more: their bounding box, so the copy stays bounded.
	target.buffer.AddStale(IntRect{ 90, 5, 95, 6 });
	ASSERT_EQ(target.buffer.stale.size(), 1u);
	const IntRect& box = target.buffer.stale.front();
	EXPECT_EQ(box.left, 0);
	EXPECT_EQ(box.top, 0);
	EXPECT_EQ(box.right, 95);
	EXPECT_EQ(box.bottom, 71);
}

}	// namespace

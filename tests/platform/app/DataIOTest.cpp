/*
 * Checks the in-memory streams: BMallocIO, which owns a buffer that grows, and BMemoryIO, which
 * stays within a buffer lent by the caller. Read, Write and Seek share one position, while ReadAt
 * and WriteAt name their own and leave it alone.
 */
#include <DataIO.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>


TEST(DataIOTest, MallocIOGrowsAndReadsBack)
{
	BMallocIO io;
	ASSERT_EQ(io.Write("hello", 5), 5);
	// Fills bytes 10 to 14, so the length becomes 15 with a gap at 5 to 9. The position stays at
	// 5, where Write left it.
	ASSERT_EQ(io.WriteAt(10, "world", 5), 5);
	EXPECT_EQ(io.BufferLength(), 15u);
	EXPECT_EQ(io.Position(), 5);

	char buffer[16] = {};
	ASSERT_EQ(io.ReadAt(0, buffer, sizeof(buffer)), 15);
	EXPECT_EQ(std::string(buffer, 5), "hello");
	// The gap reads as zeros.
	EXPECT_EQ(std::string(buffer + 5, 5), std::string(5, '\0'));
	EXPECT_EQ(std::string(buffer + 10, 5), "world");

	off_t size = 0;
	ASSERT_EQ(io.GetSize(&size), B_OK);
	EXPECT_EQ(size, 15);
	EXPECT_EQ(io.Position(), 5);	// measuring does not move
	ASSERT_EQ(io.SetSize(3), B_OK);
	EXPECT_EQ(io.ReadAt(0, buffer, sizeof(buffer)), 3);
	EXPECT_EQ(io.ReadAt(3, buffer, 1), 0);
}


TEST(DataIOTest, MemoryIOStaysInsideItsBuffer)
{
	char storage[8] = {};
	BMemoryIO io(storage, sizeof(storage));
	// A write too big for the buffer is cut short and returns the count that fitted; a full buffer
	// gives 0, not an error.
	EXPECT_EQ(io.Write("0123456789", 10), 8);
	EXPECT_EQ(io.Write("x", 1), 0);
	EXPECT_EQ(memcmp(storage, "01234567", 8), 0);

	const char constant[] = "abc";
	// The pointer to const selects the read-only form, which refuses both writing and resizing.
	BMemoryIO readOnly(constant, 3);
	EXPECT_EQ(readOnly.Write("z", 1), B_NOT_ALLOWED);
	EXPECT_EQ(readOnly.SetSize(1), B_NOT_ALLOWED);
	char out[4] = {};
	EXPECT_EQ(readOnly.Read(out, 10), 3);
	EXPECT_STREQ(out, "abc");
	EXPECT_EQ(readOnly.Read(out, 1), 0);
}


TEST(DataIOTest, SeekModesAndBadSeeks)
{
	BMallocIO io;
	io.Write("abcdef", 6);
	struct Case {
		off_t position;
		uint32 mode;
		off_t expected;
	};
	// The cases share one stream of 6 bytes and depend on their order: the first seek goes to 2,
	// so moving 1 from there gives 3. From the end, -1 gives 5, and -20 would land at -14 and is
	// refused.
	const Case cases[] = {
		{2, SEEK_SET, 2},
		{1, SEEK_CUR, 3},
		{-1, SEEK_END, 5},
		{10, SEEK_END, 16},	// beyond the end is allowed; a write there grows
		{-1, SEEK_SET, B_BAD_VALUE},
		{-20, SEEK_END, B_BAD_VALUE},
		{0, 99, B_BAD_VALUE},
	};
	for (const Case& c : cases)
		EXPECT_EQ(io.Seek(c.position, c.mode), c.expected) << c.position << "/" << c.mode;
}


TEST(DataIOTest, ReadExactlyReportsAShortStream)
{
	const char data[] = "12345";
	BMemoryIO io(data, 5);
	char out[8];
	size_t read = 0;
	EXPECT_EQ(io.ReadExactly(out, 3, &read), B_OK);
	EXPECT_EQ(read, 3u);
	// Only 2 of the 5 bytes are left. The call fails but still reports how many it read.
	EXPECT_NE(io.ReadExactly(out, 3, &read), B_OK);
	EXPECT_EQ(read, 2u);

	char small[2];
	BMemoryIO full(small, 2);
	size_t written = 0;
	EXPECT_NE(full.WriteExactly("abc", 3, &written), B_OK);
	EXPECT_EQ(written, 2u);
}

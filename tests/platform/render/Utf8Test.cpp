// The platform's one reading and writing of UTF-8, which the text fields, the drawing of
// text and the keyboard input all use.
#include <String.h>
#include <Utf8.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace BPrivate;

namespace {

// U+FFFD stands in for each invalid byte. It is also a valid character of its own, so finding it
// does not prove that the input was broken.
const uint32 kBad = 0xfffd;

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The bytes are a std::string so that a case can contain a NUL.
struct DecodeCase {
	const char*				name;
	std::string				bytes;
	std::vector<uint32>		codes;
};

// Decode moves the cursor itself. The loop relies on each call consuming at least one byte and
// never passing the end, which is checked at every step.
std::vector<uint32>
DecodeAll(const std::string& bytes)
{
	std::vector<uint32> codes;
	const char* cursor = bytes.data();
	const char* end = cursor + bytes.size();
	while (cursor < end) {
		const char* before = cursor;
		codes.push_back(Utf8::Decode(cursor, end));
		EXPECT_GT(cursor, before);
		EXPECT_LE(cursor, end);
	}
	return codes;
}


// The character boundaries NextChar walks through, which must be those of Decode.
std::vector<int32>
Boundaries(const std::string& bytes)
{
	std::vector<int32> bounds;
	int32 length = static_cast<int32>(bytes.size());
	// NextChar returns an offset, not a step width, and reaches the length after the last
	// character. For "a\x80z" the boundaries are 0, 1 and 2.
	for (int32 offset = 0; offset < length; offset = Utf8::NextChar(bytes.data(), length, offset))
		bounds.push_back(offset);
	return bounds;
}

class Utf8Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, GivesTheCodePointsAndOneReplacementForEachInvalidByte)
{
	const DecodeCase& c = GetParam();
	EXPECT_EQ(DecodeAll(c.bytes), c.codes);

	// The text fields walk, count and split the text exactly as it is decoded.
	std::vector<int32> expected;
	// Records where each Decode call starts. For the bytes e2 c3 a9 that is 0 and 1: the lone lead
	// byte stands by itself and the valid pair follows.
	const char* cursor = c.bytes.data();
	while (cursor < c.bytes.data() + c.bytes.size()) {
		expected.push_back(static_cast<int32>(cursor - c.bytes.data()));
		Utf8::Decode(cursor, c.bytes.data() + c.bytes.size());
	}
	EXPECT_EQ(Boundaries(c.bytes), expected);
	int32 length = static_cast<int32>(c.bytes.size());
	// Takes in offsets in the middle of a character too. In e2 80 a6, offset 2 must lead back to
	// 0, and the next character from there starts at 3, beyond the offset.
	for (int32 offset = 0; offset < length; offset++) {
		int32 start = Utf8::CharStart(c.bytes.data(), length, offset);
		EXPECT_LE(start, offset);
		EXPECT_GT(Utf8::NextChar(c.bytes.data(), length, start), offset)
			<< "the start of the character holding byte " << offset;
	}
	// A BString ends at its first NUL.
	if (c.bytes.find('\0') == std::string::npos) {
		// Invalid bytes count as one character each, just as they decode.
		EXPECT_EQ(BString(c.bytes.c_str()).CountChars(), static_cast<int32>(c.codes.size()));
	}
}

// The cases sit on both sides of each limit. For example f4 8f bf bf is the last code point
// 0x10ffff, while f4 90 80 80 would be 0x110000 and is refused. A refused sequence gives one
// replacement per byte, and a valid character right after a broken lead byte survives.
INSTANTIATE_TEST_SUITE_P(Utf8, Utf8Decode, testing::Values(
	DecodeCase{"Ascii", "Go!", {'G', 'o', '!'}},
	DecodeCase{"TwoBytes", "\xc3\xa9", {0xe9}},
	DecodeCase{"LowestTwoBytes", "\xc2\x80", {0x80}},
	DecodeCase{"ThreeBytes", "\xe2\x80\xa6", {0x2026}},
	DecodeCase{"LowestThreeBytes", "\xe0\xa0\x80", {0x800}},
	DecodeCase{"JustBelowSurrogates", "\xed\x9f\xbf", {0xd7ff}},
	DecodeCase{"JustAboveSurrogates", "\xee\x80\x80", {0xe000}},
	DecodeCase{"FourBytes", "\xf0\x9f\x92\xa3", {0x1f4a3}},
	DecodeCase{"LowestFourBytes", "\xf0\x90\x80\x80", {0x10000}},
	DecodeCase{"Highest", "\xf4\x8f\xbf\xbf", {0x10ffff}},
	DecodeCase{"Replacement", "\xef\xbf\xbd", {kBad}},
	DecodeCase{"BeyondHighest", "\xf4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
	DecodeCase{"OverlongTwo", "\xc0\xaf", {kBad, kBad}},
	DecodeCase{"OverlongNul", "\xc0\x80", {kBad, kBad}},
	DecodeCase{"OverlongC1", "\xc1\xbf", {kBad, kBad}},
	DecodeCase{"OverlongThree", "\xe0\x80\xaf", {kBad, kBad, kBad}},
	DecodeCase{"OverlongThreeNul", "\xe0\x80\x80", {kBad, kBad, kBad}},
	DecodeCase{"OverlongFour", "\xf0\x8f\xbf\xbf", {kBad, kBad, kBad, kBad}},
	DecodeCase{"HighSurrogate", "\xed\xa0\x80", {kBad, kBad, kBad}},
	DecodeCase{"LowSurrogate", "\xed\xbf\xbf", {kBad, kBad, kBad}},
	DecodeCase{"LeadF5", "\xf5\x80\x80\x80", {kBad, kBad, kBad, kBad}},
	DecodeCase{"LeadF7", "\xf7\xbf\xbf\xbf", {kBad, kBad, kBad, kBad}},
	DecodeCase{"LeadF8To", "\xf8\xf9\xfa\xfb\xfc\xfd\xfe\xff",
		{kBad, kBad, kBad, kBad, kBad, kBad, kBad, kBad}},
	DecodeCase{"StrayContinuation", "a\x80z", {'a', kBad, 'z'}},
	DecodeCase{"ContinuationRun", "\x80\xbf\x80", {kBad, kBad, kBad}},
	DecodeCase{"CutAtTheEnd", "a\xe2\x80", {'a', kBad, kBad}},
	DecodeCase{"CutFourAtTheEnd", "\xf0\x9f\x92", {kBad, kBad, kBad}},
	DecodeCase{"LeadFollowedByAscii", "\xc3z", {kBad, 'z'}},
	DecodeCase{"LeadFollowedByLead", "\xe2\xc3\xa9", {kBad, 0xe9}},
	DecodeCase{"Nul", std::string("a\0b", 3), {'a', 0, 'b'}}),
	[](const testing::TestParamInfo<DecodeCase>& c) { return std::string(c.param.name); });


TEST(Utf8, NeverReadsPastTheGivenEnd)
{
	// The end cuts a valid sequence: what lies beyond must not be used.
	const char text[] = "\xe2\x80\xa6";
	const char* cursor = text;
	// The third byte does exist in the array, so a decoder that looked beyond the end would return
	// 0x2026 here.
	EXPECT_EQ(Utf8::Decode(cursor, text + 2), kBad);
	// Only the lead byte is consumed, although two bytes were available.
	EXPECT_EQ(cursor, text + 1);
	EXPECT_EQ(Utf8::NextChar(text, 2, 0), 1);
}


TEST(Utf8, EncodesEveryValidCodePointAndSkipsTheRest)
{
	// Empty bytes mark codes that have no encoding: the surrogates 0xd800 to 0xdfff and everything
	// above 0x10ffff. Encode must return 0 for them.
	struct Case {
		uint32		code;
		std::string	bytes;
	} cases[] = {
		{ 0, std::string(1, '\0') },
		{ 0x7f, "\x7f" },
		{ 0x80, "\xc2\x80" },
		{ 0x7ff, "\xdf\xbf" },
		{ 0x800, "\xe0\xa0\x80" },
		{ 0xd7ff, "\xed\x9f\xbf" },
		{ 0xd800, "" },
		{ 0xdbff, "" },
		{ 0xdfff, "" },
		{ 0xe000, "\xee\x80\x80" },
		{ 0xfffd, "\xef\xbf\xbd" },
		{ 0xffff, "\xef\xbf\xbf" },
		{ 0x10000, "\xf0\x90\x80\x80" },
		{ 0x10ffff, "\xf4\x8f\xbf\xbf" },
		{ 0x110000, "" },
		{ 0xffffffff, "" },
	};
	for (const Case& c : cases) {
		// Four bytes hold the longest encoding. The returned length decides how much is read back,
		// so no terminator is needed.
		char out[4] = {};
		int32 length = Utf8::Encode(c.code, out);
		EXPECT_EQ(std::string(out, static_cast<size_t>(length)), c.bytes) << std::hex << c.code;
		if (c.code != 0) {	// a BString ends at its first NUL
			// The leading "x" shows that existing text is kept and that a code without an encoding
			// adds nothing.
			BString appended("x");
			Utf8::Append(&appended, c.code);
			EXPECT_EQ(std::string(appended.String()), "x" + c.bytes) << std::hex << c.code;
		}
		// What is written reads back as itself.
		if (length > 0) {
			const char* cursor = out;
			EXPECT_EQ(Utf8::Decode(cursor, out + length), c.code);
			EXPECT_EQ(cursor, out + length);
		}
	}
}


TEST(Utf8, CharactersOfATextComeOneByOneWithBrokenBytesReplaced)
{
	std::vector<std::pair<std::string, uint32>> got;
	// The nine bytes give five calls. For a broken byte the callback receives the encoded
	// replacement character, not the byte itself, so the pieces it gets are always valid UTF-8.
	Utf8::ForEachChar("a\xc3\xa9\xc0\xaf\xf0\x9f\x92\xa3", [&](const BString& bytes, uint32 code) {
		got.emplace_back(bytes.String(), code);
	});
	EXPECT_EQ(got, (std::vector<std::pair<std::string, uint32>>{ { "a", 'a' },
		{ "\xc3\xa9", 0xe9 }, { "\xef\xbf\xbd", kBad }, { "\xef\xbf\xbd", kBad },
		{ "\xf0\x9f\x92\xa3", 0x1f4a3 } }));
}


TEST(Utf8, TruncatingKeepsWholeCharacters)
{
	// The characters start at 0, 1 and 3, and the text ends at 6.
	const char text[] = "a\xc3\xa9\xe2\x82\xac";	// a é €
	// A limit inside a character falls back to its start: 2 would split the second character and
	// gives 1, 5 would split the third and gives 3. Negative limits give 0, and limits beyond the
	// text give its full length.
	struct Case {
		int32	maxBytes;
		int32	length;
	} cases[] = { { -1, 0 }, { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 3 }, { 4, 3 }, { 5, 3 },
		{ 6, 6 }, { 9, 6 } };
	for (const Case& c : cases)
		EXPECT_EQ(Utf8::TruncateToBytes(text, 6, c.maxBytes), c.length) << c.maxBytes;
	// Walks back from the end over the same boundaries: 6, 3, 1, 0.
	EXPECT_EQ(Utf8::PreviousChar(text, 6, 6), 3);
	EXPECT_EQ(Utf8::PreviousChar(text, 6, 3), 1);
	EXPECT_EQ(Utf8::PreviousChar(text, 6, 1), 0);
}

}	// namespace

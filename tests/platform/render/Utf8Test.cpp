#include "../../../platform/interface/render/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DecodeCase {
	const char*				name;
	std::string				bytes;
	std::vector<uint32>		codes;
};

std::vector<uint32>
DecodeAll(const std::string& bytes)
{
	std::vector<uint32> codes;
	const char* cursor = bytes.data();
	const char* end = cursor + bytes.size();
	while (cursor < end) {
		const char* before = cursor;
		codes.push_back(BPrivate::DecodeUtf8(cursor, end));
		EXPECT_GT(cursor, before);
		EXPECT_LE(cursor, end);
	}
	return codes;
}

class Utf8Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, GivesTheCodePointsAndReplacesBrokenBytes)
{
	EXPECT_EQ(DecodeAll(GetParam().bytes), GetParam().codes);
}

const uint32 kBad = 0xfffd;

INSTANTIATE_TEST_SUITE_P(Utf8, Utf8Decode, testing::Values(
	DecodeCase{"Ascii", "Go!", {'G', 'o', '!'}},
	DecodeCase{"TwoBytes", "\xc3\xa9", {0xe9}},
	DecodeCase{"ThreeBytes", "\xe2\x80\xa6", {0x2026}},
	DecodeCase{"FourBytes", "\xf0\x9f\x92\xa3", {0x1f4a3}},
	DecodeCase{"Highest", "\xf4\x8f\xbf\xbf", {0x10ffff}},
	DecodeCase{"BeyondHighest", "\xf4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
	DecodeCase{"Overlong", "\xc0\xaf", {kBad, kBad}},
	DecodeCase{"OverlongThree", "\xe0\x80\xaf", {kBad, kBad, kBad}},
	DecodeCase{"Surrogate", "\xed\xa0\x80", {kBad, kBad, kBad}},
	DecodeCase{"StrayContinuation", "a\x80z", {'a', kBad, 'z'}},
	DecodeCase{"CutAtTheEnd", "a\xe2\x80", {'a', kBad, kBad}},
	DecodeCase{"LeadFollowedByAscii", "\xc3z", {kBad, 'z'}},
	DecodeCase{"InvalidLead", "\xff\xfe", {kBad, kBad}}),
	[](const testing::TestParamInfo<DecodeCase>& c) { return std::string(c.param.name); });


TEST(Utf8, NeverReadsPastTheGivenEnd)
{
	// The end cuts a valid sequence: what lies beyond must not be used.
	const char text[] = "\xe2\x80\xa6";
	const char* cursor = text;
	EXPECT_EQ(BPrivate::DecodeUtf8(cursor, text + 2), kBad);
	EXPECT_EQ(cursor, text + 1);
}

}	// namespace

// The theme object: built-in sprites, tile geometry, theme folders, the theme list and
// what happens with folders and files that are not what they should be.
#include "GameStyle.h"

#include "GameThemeFixture.h"
#include "TestEnvironment.h"
#include "TestKit.h"

#include <AppPrivate.h>
#include <Application.h>
#include <Autolock.h>
#include <Bitmap.h>
#include <Directory.h>
#include <EmbeddedResources.h>
#include <HeadlessDisplay.h>
#include <OS.h>
#include <TranslationUtils.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// ---------------------------------------------------------------- a small PNG writer

uint32
Crc32(const std::string& bytes)
{
	// The bitwise form of the CRC that PNG chunks carry, lowest bit first. 0u - (crc & 1u) is all
	// ones when the low bit is set and zero otherwise, so the polynomial is mixed in without a
	// branch.
	uint32 crc = 0xffffffffu;
	for (unsigned char c : bytes) {
		crc ^= c;
		for (int k = 0; k < 8; k++)
			crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
	}
	return crc ^ 0xffffffffu;
}


void
PutBig32(std::string& out, uint32 value)
{
	// PNG numbers have their highest byte first: 300 is written as 00 00 01 2c.
	out += (char)(value >> 24);
	out += (char)(value >> 16);
	out += (char)(value >> 8);
	out += (char)value;
}


void
PutChunk(std::string& out, const char* type, const std::string& data)
{
	// The length counts the data alone, while the checksum covers the type and the data. An empty
	// chunk such as IEND therefore has length 0 but still a checksum over its four letters.
	PutBig32(out, (uint32)data.size());
	std::string body = std::string(type, 4) + data;
	out += body;
	PutBig32(out, Crc32(body));
}


// An opaque RGB PNG of one colour, its pixel data in stored (uncompressed) deflate blocks.
std::string
MakePng(uint32 width, uint32 height, uint8 red, uint8 green, uint8 blue)
{
	// Each row is a filter byte of 0 (no filter) followed by three bytes per pixel, so the raw
	// data is height * (1 + 3 * width) bytes: 112 for an image of 5 x 7.
	std::string raw;
	for (uint32 y = 0; y < height; y++) {
		raw += '\0';
		for (uint32 x = 0; x < width; x++) {
			raw += (char)red;
			raw += (char)green;
			raw += (char)blue;
		}
	}
	std::string zlib = "\x78\x01";
	size_t offset = 0;
	// A stored block has a 16-bit length, so the data is cut into pieces of at most 65535 bytes.
	// An image of 256 x 256 has 196864 raw bytes and takes four blocks, the last one of 259 bytes.
	do {
		size_t length = std::min<size_t>(65535, raw.size() - offset);
		bool last = offset + length == raw.size();
		// The first byte of a block is 1 on the last block and 0 on the others. Without the mark a
		// decoder would go on to read the checksum as another block.
		zlib += (char)(last ? 1 : 0);
		// The length goes low byte first, then its complement in the same order, which decoders
		// compare. This is the opposite byte order to PutBig32().
		zlib += (char)(length & 0xff);
		zlib += (char)(length >> 8);
		zlib += (char)(~length & 0xff);
		zlib += (char)((~length >> 8) & 0xff);
		zlib.append(raw, offset, length);
		offset += length;
	} while (offset < raw.size());
	// The Adler-32 checksum that closes a zlib stream. It is taken over the raw bytes, not over
	// the blocks with their headers, and both sums start as the format requires, a at 1 and b at
	// 0.
	uint32 a = 1, b = 0;
	for (unsigned char c : raw) {
		a = (a + c) % 65521;
		b = (b + a) % 65521;
	}
	PutBig32(zlib, (b << 16) | a);

	std::string header;
	PutBig32(header, width);
	PutBig32(header, height);
	// Appending a literal stops at its first zero byte, so this adds just the bit depth 8 and the
	// colour type 2 (RGB). The resize below supplies the three zero bytes that complete the
	// 13-byte header.
	header += "\x08\x02\x00\x00\x00";
	header.resize(13, '\0');

	std::string png = "\x89PNG\r\n\x1a\n";
	PutChunk(png, "IHDR", header);
	PutChunk(png, "IDAT", zlib);
	PutChunk(png, "IEND", "");
	return png;
}


// ---------------------------------------------------------------- helpers

const char* const kAllSprites[] = {
	"smileybase.png", "smileybasedown.png", "smiley-win.png", "smiley-windown.png",
	"smiley-lose.png", "smiley-losedown.png", "smiley-worry.png",
	"unmarked.png", "down.png", "tilebase.png", "hit.png", "mine.png", "notmine.png",
	"flag.png", "question.png",
	"mine1.png", "mine2.png", "mine3.png", "mine4.png", "mine5.png", "mine6.png",
	"mine7.png", "mine8.png",
	"led0.png", "led1.png", "led2.png", "led3.png", "led4.png", "led5.png", "led6.png",
	"led7.png", "led8.png", "led9.png"
};


// The current sprite for a theme file name.
BBitmap*
SpriteFor(GameStyle& style, const std::string& name)
{
	// Pairs a file name with the accessor to call for it. The numbered tiles and digits are not in
	// the table, because their accessors take an argument.
	struct Slot {
		const char* name;
		BBitmap* (GameStyle::*accessor)() const;
	};
	static const Slot kSlots[] = {
		{"smileybase.png", &GameStyle::SmileyUp},
		{"smileybasedown.png", &GameStyle::SmileyDown},
		{"smiley-win.png", &GameStyle::WinUp},
		{"smiley-windown.png", &GameStyle::WinDown},
		{"smiley-lose.png", &GameStyle::LoseUp},
		{"smiley-losedown.png", &GameStyle::LoseDown},
		{"smiley-worry.png", &GameStyle::Worry},
		{"unmarked.png", &GameStyle::BoxSprite},
		{"down.png", &GameStyle::BoxDownSprite},
		{"tilebase.png", &GameStyle::BaseSprite},
		{"hit.png", &GameStyle::HitSprite},
		{"mine.png", &GameStyle::MineSprite},
		{"notmine.png", &GameStyle::NotMineSprite},
		{"flag.png", &GameStyle::FlagSprite},
		{"question.png", &GameStyle::QuestionSprite},
	};
	for (const Slot& slot : kSlots) {
		if (name == slot.name)
			return (style.*slot.accessor)();
	}
	// The table is searched first, so "mine.png" has already been answered here. sscanf returns 1
	// once the number is read: "mine4.png" gives 4, while "led4.png" fails to match and goes on to
	// the next pattern.
	int number = 0;
	if (sscanf(name.c_str(), "mine%d.png", &number) == 1)
		return style.NumberSprite((uint8)number);
	if (sscanf(name.c_str(), "led%d.png", &number) == 1)
		return style.LEDSprite((uint8)number);
	// An unknown name fails the test that asked, and the NULL result then compares as different in
	// SameImage().
	ADD_FAILURE() << "no sprite slot for " << name;
	return NULL;
}


bool
SameImage(const BBitmap* a, const BBitmap* b)
{
	// Two missing images do not count as the same, so a sprite that failed to load cannot pass for
	// a built-in image that failed to decode.
	if (a == NULL || b == NULL)
		return false;
	// The lengths must agree before memcmp, which would otherwise read past the end of the shorter
	// bitmap.
	if (a->Bounds() != b->Bounds() || a->BitsLength() != b->BitsLength())
		return false;
	return memcmp(a->Bits(), b->Bits(), (size_t)a->BitsLength()) == 0;
}


// Whether the sprite is the built-in image of that name.
::testing::AssertionResult
IsBuiltIn(GameStyle& style, const char* name)
{
	// The built-in image is decoded afresh for the comparison and belongs to this function, so it
	// is deleted before either return. The sprite belongs to the style and is left alone.
	BBitmap* builtIn = BTranslationUtils::GetBitmap('PNG ', name);
	bool same = SameImage(SpriteFor(style, name), builtIn);
	delete builtIn;
	if (same)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << name << " is not the built-in image";
}


// The colour of a sprite's top-left pixel, as 0xRRGGBB.
uint32
TopLeftColor(const BBitmap* bitmap)
{
	rgb_color c = TestKit::PixelAt(bitmap, 0, 0);
	return ((uint32)c.red << 16) | ((uint32)c.green << 8) | c.blue;
}


// Each test gets its own fake executable, with (or without) a themes folder beside it.
class GameStyleTest : public testing::Test {
protected:
	// The fake path makes the style look for themes in this test's own folder. The themes folder
	// itself is not created here: it appears with the first call of Theme() or Put(), so a test
	// that makes neither call runs without one.
	void SetUp() override
	{
		TestKit::Application();
		fRoot = TestEnvironment::MakeTempDir("style");
		fThemes = fRoot + "/themes";
		BPrivate::SetExecutablePathForTesting((fRoot + "/Talvane").c_str());
	}

	void TearDown() override
	{
		BPrivate::SetExecutablePathForTesting(NULL);
	}

	std::string Theme(const std::string& name)
	{
		// The results of both mkdir calls are ignored on purpose of reuse: Put() comes through
		// here for every file, when the folders may exist already.
		mkdir(fThemes.c_str(), 0755);
		std::string path = fThemes + "/" + name;
		mkdir(path.c_str(), 0755);
		return path;
	}

	// A failed ASSERT in a helper returns from the helper alone. The test is marked as failed but
	// goes on with the file missing.
	void Put(const std::string& theme, const char* file, const std::string& bytes)
	{
		ASSERT_TRUE(TestEnvironment::WriteFile(Theme(theme) + "/" + file, bytes));
	}

	static std::vector<std::string> Styles(const GameStyle& style)
	{
		std::vector<std::string> names;
		for (int32 i = 0; i < style.CountStyles(); i++)
			names.push_back(style.StyleAt(i));
		return names;
	}

	std::string fRoot;
	std::string fThemes;
};


// ---------------------------------------------------------------- built-in set

TEST_F(GameStyleTest, NoThemesFolderGivesEmptyListAndBuiltInSet)
{
	GameStyle style(NULL);

	EXPECT_EQ(0, style.CountStyles());
	EXPECT_STREQ("Default", style.StyleName());
	for (const char* name : kAllSprites)
		EXPECT_TRUE(IsBuiltIn(style, name));
}


TEST_F(GameStyleTest, BuiltInTileGeometry)
{
	GameStyle style(NULL);

	// The edges of a BRect are inclusive, so a tile of 24 pixels spans 0 to 23. Column 3, row 2
	// starts at 3 * 24 = 72 and 2 * 24 = 48 and ends at 95 and 71.
	EXPECT_EQ(BRect(0, 0, 23, 23), style.TileSize());
	EXPECT_EQ(style.TileSize(), style.TileRect(0, 0));
	EXPECT_EQ(BRect(72, 48, 95, 71), style.TileRect(3, 2));
	EXPECT_EQ(BRect(24, 0, 47, 23), style.TileRect(1, 0));
	EXPECT_EQ(BRect(0, 24 * 15, 23, 24 * 15 + 23), style.TileRect(0, 15));
	// Far columns still land on whole pixels.
	EXPECT_EQ(BRect(2400000, 720000, 2400023, 720023), style.TileRect(100000, 30000));
	EXPECT_EQ(BRect(0, 0, 23, 23), style.SmileyUp()->Bounds());
	EXPECT_EQ(BRect(0, 0, 12, 22), style.LEDSprite(0)->Bounds());
}


TEST_F(GameStyleTest, NumberSpritesAreTheNumberedImages)
{
	GameStyle style(NULL);

	for (uint8 n = 1; n <= 8; n++) {
		BBitmap* expected = BTranslationUtils::GetBitmap('PNG ',
			("mine" + std::to_string(n) + ".png").c_str());
		EXPECT_TRUE(SameImage(expected, style.NumberSprite(n))) << "mine" << (int)n;
		// NumberSprite() counts from 1 while the table counts from 0, so number 8 is entry 7.
		EXPECT_EQ(style.NumberSprites()[n - 1], style.NumberSprite(n));
		delete expected;
	}
	// Neighbouring numbers must not share an image.
	EXPECT_FALSE(SameImage(style.NumberSprite(1), style.NumberSprite(2)));
}


using GameStyleDeathTest = GameStyleTest;

// Googletest runs suites whose name ends in DeathTest before the others, which is what the alias
// of the fixture is for.
TEST_F(GameStyleDeathTest, NumberSpriteOutsideOneToEightStops)
{
	// This style starts the test program again for the child process instead of just forking it,
	// which matters once other threads exist.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	GameStyle style(NULL);
	// Both sides of the valid range are tried, and the largest uint8. Number 0 matters most, as
	// the table index would be one below its start.
	for (int n : {0, 9, 255})
		EXPECT_DEATH(style.NumberSprite((uint8)n), "Bad number sprite value") << n;
}


TEST_F(GameStyleTest, EveryEmbeddedImageDecodesWithItsSize)
{
	for (const char* name : kAllSprites) {
		BBitmap* bitmap = BTranslationUtils::GetBitmap('PNG ', name);
		ASSERT_NE(nullptr, bitmap) << name;
		// The digits are 13 x 23 pixels, the faces and tiles 24 x 24.
		BRect expected = strncmp(name, "led", 3) == 0 ? BRect(0, 0, 12, 22) : BRect(0, 0, 23, 23);
		EXPECT_EQ(expected, bitmap->Bounds()) << name;
		delete bitmap;
	}
	BBitmap* about = BTranslationUtils::GetBitmap('JPEG', "AboutTalvane.jpg");
	ASSERT_NE(nullptr, about);
	EXPECT_EQ(BRect(0, 0, 399, 299), about->Bounds());
	delete about;
}


// The stored files themselves: 8-bit palette PNGs (true colour for the closed tile),
// without any transparency.
TEST_F(GameStyleTest, EmbeddedImagesAreOpaquePalettePngs)
{
	for (const char* name : kAllSprites) {
		size_t size = 0;
		const uint8* data = (const uint8*)BPrivate::FindResource('PNG ', name, &size);
		ASSERT_NE(nullptr, data) << name;
		// The signature takes 8 bytes and the header chunk 25 (length 4, type 4, data 13, checksum
		// 4), 33 in all. The fixed offsets read below lie within them.
		ASSERT_GT(size, 33u) << name;
		ASSERT_EQ(0, memcmp(data, "\x89PNG\r\n\x1a\n", 8)) << name;
		ASSERT_EQ(0, memcmp(data + 12, "IHDR", 4)) << name;
		// The header data starts at byte 16 with the width and the height, four bytes each, which
		// puts the bit depth at 24 and the colour type at 25.
		uint8 bitDepth = data[24];
		uint8 colorType = data[25];
		EXPECT_EQ(8, bitDepth) << name;
		EXPECT_EQ(strcmp(name, "unmarked.png") == 0 ? 2 : 3, colorType) << name;

		bool transparency = false;
		// Walks from chunk to chunk, starting after the signature. The condition keeps the 4-byte
		// length and the 4-byte type inside the data.
		for (size_t at = 8; at + 8 <= size;) {
			uint32 length = ((uint32)data[at] << 24) | ((uint32)data[at + 1] << 16)
				| ((uint32)data[at + 2] << 8) | data[at + 3];
			if (memcmp(data + at + 4, "tRNS", 4) == 0)
				transparency = true;
			// Length, type and checksum take 12 bytes besides the data: from the header chunk at 8
			// the step is 12 + 13, to 33.
			at += 12 + (size_t)length;
		}
		EXPECT_FALSE(transparency) << name;
	}
}


// ---------------------------------------------------------------- theme folders

TEST_F(GameStyleTest, ClosedTileSetsTheTileSizeWhateverTheOtherImages)
{
	// The three images have different sizes, so the tile size can be traced to one file. With 32 x
	// 20, column 2, row 1 starts at (64, 20) and ends at (95, 39).
	Put("Wide", "unmarked.png", MakePng(32, 20, 200, 200, 200));
	Put("Wide", "tilebase.png", MakePng(24, 24, 100, 100, 100));
	Put("Wide", "down.png", MakePng(10, 40, 50, 50, 50));
	GameStyle style("Wide");

	EXPECT_STREQ("Wide", style.StyleName());
	EXPECT_EQ(BRect(0, 0, 31, 19), style.TileSize());
	EXPECT_EQ(BRect(64, 20, 95, 39), style.TileRect(2, 1));
	EXPECT_EQ(BRect(0, 0, 9, 39), style.BoxDownSprite()->Bounds());
}


TEST_F(GameStyleTest, FolderWithOnlyAFlagFallsBackFileByFile)
{
	Put("Flags", "flag.png", MakePng(20, 10, 10, 200, 30));
	GameStyle style("Flags");

	ASSERT_NE(nullptr, style.FlagSprite());
	EXPECT_EQ(BRect(0, 0, 19, 9), style.FlagSprite()->Bounds());
	// The flag's colour 10, 200, 30 is 0a, c8, 1e in hexadecimal.
	EXPECT_EQ(0x0ac81eu, TopLeftColor(style.FlagSprite()));
	for (const char* name : kAllSprites) {
		if (strcmp(name, "flag.png") != 0) {
			EXPECT_TRUE(IsBuiltIn(style, name));
		}
	}
}


TEST_F(GameStyleTest, ThemeImagesReplaceEverySlot)
{
	// Every file of a complete theme is its own colour; each slot must show its own.
	uint8 shade = 1;
	for (const char* name : kAllSprites)
		Put("Full", name, MakePng(5, 7, shade++, 0, 77));
	GameStyle style("Full");

	// The shades run from 1 to 33 in the order of the list, so this loop has to start over at 1
	// and walk the same list. A sprite loaded into the wrong slot shows the shade of another file.
	shade = 1;
	for (const char* name : kAllSprites) {
		BBitmap* sprite = SpriteFor(style, name);
		ASSERT_NE(nullptr, sprite) << name;
		EXPECT_EQ(((uint32)shade << 16) | 77u, TopLeftColor(sprite)) << name;
		shade++;
	}
}


// Whatever a theme file holds, if it is not a readable image the built-in one is used.
TEST_F(GameStyleTest, UnreadableThemeFilesGiveTheBuiltInImage)
{
	std::string good = MakePng(20, 10, 1, 2, 3);
	std::string hugeHeader = MakePng(1, 1, 0, 0, 0);
	// Claim 60000 x 60000 pixels in the header, with the crc fixed to match.
	std::string ihdr = hugeHeader.substr(12, 17);
	// The slice holds the chunk type and its 13 data bytes, so width and height are the 8 bytes
	// after the type; 0xea60 is 60000. The explicit length keeps the zero bytes in the string.
	ihdr.replace(4, 8, std::string("\x00\x00\xea\x60\x00\x00\xea\x60", 8));
	std::string crc;
	// The checksum has to be computed anew, or the file could be turned down for a bad checksum
	// and its size would go untested.
	PutBig32(crc, Crc32(ihdr));
	hugeHeader.replace(12, 17, ihdr);
	hugeHeader.replace(29, 4, crc);

	struct Case {
		const char* what;
		std::string bytes;
	};
	const Case kCases[] = {
		{"text", "this is not a picture\n"},
		{"empty", ""},
		{"truncated", good.substr(0, good.size() / 2)},
		{"header only", good.substr(0, 8)},
		{"enormous", hugeHeader},
		{"jpeg marker then garbage", std::string("\xff\xd8\xff\xe0garbage", 11)},
	};
	for (const Case& item : kCases) {
		// Each case gets a folder of its own, so no image of an earlier case can be picked up.
		std::string theme = std::string("Bad ") + item.what;
		Put(theme, "flag.png", item.bytes);
		// The closed tile is spoiled as well because the tile size comes from it: a bad file must
		// leave the built-in 24 x 24 geometry in place.
		Put(theme, "unmarked.png", item.bytes);
		GameStyle style(theme.c_str());
		EXPECT_STREQ(theme.c_str(), style.StyleName());
		EXPECT_TRUE(IsBuiltIn(style, "flag.png")) << item.what;
		EXPECT_EQ(BRect(0, 0, 23, 23), style.TileSize()) << item.what;
	}
}


TEST_F(GameStyleTest, FilesThatAreNotPlainFilesGiveTheBuiltInImage)
{
	std::string theme = Theme("Odd");
	// A FIFO named like an image must not block the load.
	ASSERT_EQ(0, mkfifo((theme + "/flag.png").c_str(), 0644));
	// A folder, and below it a link that leads nowhere, both under the names of images.
	ASSERT_EQ(0, mkdir((theme + "/mine.png").c_str(), 0755));
	ASSERT_EQ(0, symlink("nowhere.png", (theme + "/hit.png").c_str()));
	// A link to a readable image is read through.
	Put("Odd", "real.png", MakePng(9, 9, 40, 50, 60));
	ASSERT_EQ(0, symlink("real.png", (theme + "/question.png").c_str()));

	GameStyle style("Odd");

	EXPECT_TRUE(IsBuiltIn(style, "flag.png"));
	EXPECT_TRUE(IsBuiltIn(style, "mine.png"));
	EXPECT_TRUE(IsBuiltIn(style, "hit.png"));
	ASSERT_NE(nullptr, style.QuestionSprite());
	EXPECT_EQ(BRect(0, 0, 8, 8), style.QuestionSprite()->Bounds());
}


TEST_F(GameStyleTest, VanishedThemeFolderLoadsBuiltInsUnderItsName)
{
	Put("Gone", "unmarked.png", MakePng(30, 30, 9, 9, 9));
	// The style is made while the folder still exists, so "Gone" enters its list. SetStyle() then
	// succeeds by that list although the folder has been removed.
	GameStyle style(NULL);
	ASSERT_EQ(0, unlink((fThemes + "/Gone/unmarked.png").c_str()));
	ASSERT_EQ(0, rmdir((fThemes + "/Gone").c_str()));

	EXPECT_TRUE(style.SetStyle("Gone"));
	EXPECT_STREQ("Gone", style.StyleName());
	EXPECT_TRUE(IsBuiltIn(style, "unmarked.png"));
}


// ---------------------------------------------------------------- the theme list

TEST_F(GameStyleTest, ListHoldsFoldersOnlySortedByName)
{
	// Created out of order, so the listing's own order cannot pass for the sorted one.
	for (const char* name : {"retro", "Zebra", "Retro", "dark", "Alpha", "Retro2", "_lines"})
		Theme(name);
	// A plain file, a link to a folder elsewhere and a link to a listed theme: none of the three
	// may show up in the list.
	ASSERT_TRUE(TestEnvironment::WriteFile(fThemes + "/readme.txt", "themes\n"));
	std::string elsewhere = TestEnvironment::MakeTempDir("linked");
	ASSERT_EQ(0, symlink(elsewhere.c_str(), (fThemes + "/Linked").c_str()));
	ASSERT_EQ(0, symlink("Retro", (fThemes + "/RetroAgain").c_str()));

	GameStyle style(NULL);

	// Letters alike whatever their case (so "_" comes before them all); names equal so are
	// in byte order.
	std::vector<std::string> expected = {
		"_lines", "Alpha", "dark", "Retro", "retro", "Retro2", "Zebra"};
	// "_" lies between "Z" and "a" in byte order, so its place at the front shows that letters
	// compare as lower case. "Retro" and "retro" then tie, and the capital has the smaller byte.
	EXPECT_EQ(expected, Styles(style));
	// An index below 0 or from the count upwards gives null instead of reading outside the list.
	EXPECT_EQ(nullptr, style.StyleAt(-1));
	EXPECT_EQ(nullptr, style.StyleAt(style.CountStyles()));
	EXPECT_EQ(nullptr, style.StyleAt(1000));
}


TEST_F(GameStyleTest, FolderNamesAreNotFiltered)
{
	const char* const kNames[] = {".hidden", "with space", "Gr\xc3\xbcn \xc3\xa9t\xc3\xa9", "Empty"};
	for (const char* name : kNames)
		Theme(name);

	GameStyle style(NULL);

	std::vector<std::string> expected = {".hidden", "Empty", "Gr\xc3\xbcn \xc3\xa9t\xc3\xa9",
		"with space"};
	EXPECT_EQ(expected, Styles(style));
	for (const char* name : kNames) {
		EXPECT_TRUE(style.SetStyle(name)) << name;
		EXPECT_STREQ(name, style.StyleName());
		// All of them are empty: every image is built in.
		EXPECT_TRUE(IsBuiltIn(style, "unmarked.png")) << name;
	}
}


TEST_F(GameStyleTest, ThemesPathThatIsNotAFolderGivesEmptyList)
{
	// A plain file stands where the folder is looked for, which has to give the same result as no
	// folder at all.
	ASSERT_TRUE(TestEnvironment::WriteFile(fThemes, "not a folder"));
	GameStyle style(NULL);

	EXPECT_EQ(0, style.CountStyles());
	EXPECT_STREQ("Default", style.StyleName());
	EXPECT_FALSE(style.SetStyle("themes"));
}


// An installed game has its themes with the shared data, at a fixed place relative to the
// executable; a "themes" folder beside the executable (a build tree) comes first.
TEST_F(GameStyleTest, InstalledThemesAreFoundRelativeToTheExecutable)
{
	// Describes which theme folders exist before the style is made. The two places hold themes of
	// different names, so the name listed tells which place was used.
	struct Case {
		const char* name;
		bool beside;			// a themes folder beside the executable, holding Beside
		bool besideIsLink;		// ... as a link to a folder elsewhere
		bool installed;			// the installed themes folder, holding Installed
		const char* expected;	// the one theme listed, or null for none
	};
	const Case kCases[] = {
		{"installed only", false, false, true, "Installed"},
		{"beside only", true, false, false, "Beside"},
		{"beside wins", true, false, true, "Beside"},
		{"beside as a link wins", true, true, true, "Beside"},
		{"neither", false, false, false, nullptr},
	};
	for (const Case& test : kCases) {
		SCOPED_TRACE(test.name);
		// A new root per case keeps the folders of one case out of the next. The fake executable
		// path moves along with it, replacing the one from SetUp().
		std::string root = TestEnvironment::MakeTempDir("prefix");
		std::string games = root + "/games";
		mkdir(games.c_str(), 0755);
		BPrivate::SetExecutablePathForTesting((games + "/talvane").c_str());
		if (test.installed) {
			std::string themes = games + "/" + TALVANE_THEMES_FROM_EXECUTABLE;
			// create_directory() makes the missing parent folders too, which a plain mkdir would
			// not.
			ASSERT_EQ(B_OK, create_directory((themes + "/Installed").c_str(), 0755));
		}
		if (test.beside) {
			// For the link case the real folder lies outside the games folder, so the themes can
			// be reached through the link alone.
			std::string target = test.besideIsLink ? root + "/elsewhere" : games + "/themes";
			ASSERT_EQ(B_OK, create_directory((target + "/Beside").c_str(), 0755));
			if (test.besideIsLink) {
				ASSERT_EQ(0, symlink(target.c_str(), (games + "/themes").c_str()));
			}
		}

		GameStyle style(NULL);

		if (test.expected == nullptr) {
			EXPECT_EQ(0, style.CountStyles());
			continue;
		}
		// Exactly one theme, even when both places exist: the folder beside the executable
		// replaces the installed one and is not merged with it.
		ASSERT_EQ(1, style.CountStyles());
		EXPECT_STREQ(test.expected, style.StyleAt(0));
		EXPECT_TRUE(style.SetStyle(test.expected));
	}
}


// ---------------------------------------------------------------- the player's own themes

class PlayerThemeTest : public GameStyleTest {
protected:
	// Runs the base setup first, then points the data folder at an empty temporary one. The
	// player's themes folder is not made until a test calls OwnTheme().
	void SetUp() override
	{
		GameStyleTest::SetUp();
		fData = TestEnvironment::MakeTempDir("data");
		fDataHome = std::make_unique<TestEnvironment::ScopedVariable>("XDG_DATA_HOME",
			fData.c_str());
		fOwn = fData + "/talvane/themes";
	}

	void TearDown() override
	{
		// The variable object is dropped before the base class cleans up, the reverse of the order
		// in SetUp().
		fDataHome.reset();
		GameStyleTest::TearDown();
	}

	std::string OwnTheme(const std::string& name)
	{
		std::string path = fOwn + "/" + name;
		// EXPECT and not ASSERT, because a fatal assertion can be used only in functions that
		// return nothing.
		EXPECT_EQ(B_OK, create_directory(path.c_str(), 0755));
		return path;
	}

	std::string fData;
	std::string fOwn;
	std::unique_ptr<TestEnvironment::ScopedVariable> fDataHome;
};


TEST_F(PlayerThemeTest, PlayerThemesJoinTheInstalledOnesInOneSortedList)
{
	Theme("Large");
	Theme("Midnight");
	OwnTheme("Autumn");
	OwnTheme("Night");
	// The player's folder follows the same rules: files and links are no themes.
	ASSERT_TRUE(TestEnvironment::WriteFile(fOwn + "/notes.txt", "mine\n"));
	ASSERT_EQ(0, symlink("Autumn", (fOwn + "/AutumnAgain").c_str()));

	GameStyle style(NULL);

	std::vector<std::string> expected = {"Autumn", "Large", "Midnight", "Night"};
	EXPECT_EQ(expected, Styles(style));
	// The list holds bare names, so the folder is checked as well to tell a player's theme from an
	// installed one.
	EXPECT_EQ(fOwn + "/Autumn", std::string(style.StyleFolder("Autumn").String()));
	EXPECT_EQ(fThemes + "/Large", std::string(style.StyleFolder("Large").String()));
	EXPECT_EQ("", std::string(style.StyleFolder("Nowhere").String()));
}


TEST_F(PlayerThemeTest, PlayerThemeTakesThePlaceOfTheInstalledOneOfItsName)
{
	std::string installed = Theme("Large");
	// The installed theme is complete, and red, so anything taken from it by mistake would differ
	// from the built-in images expected below.
	GameThemeFixture::WriteFullTheme(installed, 32, 32, 32, 18, 30, make_color(200, 0, 0));
	std::string own = OwnTheme("Large");
	// The player's theme has its own closed tile, a flag too large to take, and no question
	// mark: those two come from the built-in set, never from the installed theme.
	ASSERT_TRUE(GameThemeFixture::WriteImage(own + "/unmarked.png", 20, 20,
		make_color(0, 0, 200)));
	// 300 pixels is over the limit of 256 on a side, so the flag counts as missing.
	ASSERT_TRUE(GameThemeFixture::WriteImage(own + "/flag.png", 300, 300,
		make_color(0, 0, 200)));

	GameStyle style(NULL);

	std::vector<std::string> expected = {"Large"};
	EXPECT_EQ(expected, Styles(style));
	ASSERT_TRUE(style.SetStyle("Large"));
	EXPECT_EQ(own, std::string(style.StyleFolder("Large").String()));
	// The size of 20 comes from the player's closed tile, not the 32 of the installed theme, and
	// the colour 0, 0, 200 reads as 0x0000c8.
	EXPECT_EQ(BRect(0, 0, 19, 19), style.TileSize());
	EXPECT_EQ(0x0000c8u, TopLeftColor(style.BoxSprite()));
	EXPECT_TRUE(IsBuiltIn(style, "flag.png"));
	EXPECT_TRUE(IsBuiltIn(style, "question.png"));
	EXPECT_TRUE(IsBuiltIn(style, "mine.png"));
}


TEST_F(PlayerThemeTest, PlayerThemesLiveInTheDataFolderUnderHome)
{
	std::string home = TestEnvironment::MakeTempDir("home");
	TestEnvironment::ScopedVariable homeVariable("HOME", home.c_str());
	// Unset, and set to a relative path (which the base directory rules ignore).
	for (const char* data : {(const char*)NULL, "relative/data"}) {
		TestEnvironment::ScopedVariable dataVariable("XDG_DATA_HOME", data);
		BString folder;
		ASSERT_TRUE(GameStyle::FindPlayerThemesFolder(&folder));
		EXPECT_EQ(home + "/.local/share/talvane/themes", std::string(folder.String()));
	}
	// The folder is made only now: the checks above have shown that its path is found before it
	// exists.
	ASSERT_EQ(B_OK, create_directory((home + "/.local/share/talvane/themes/Mine").c_str(), 0755));
	TestEnvironment::ScopedVariable dataVariable("XDG_DATA_HOME", NULL);
	GameStyle style(NULL);
	EXPECT_EQ(std::vector<std::string>{"Mine"}, Styles(style));
}


TEST_F(GameStyleTest, NameMatchIsExactAndAFailedSwitchKeepsTheSprites)
{
	Put("Retro", "unmarked.png", MakePng(32, 32, 1, 1, 1));
	GameStyle style(NULL);
	ASSERT_TRUE(style.SetStyle("Retro"));
	// Clears what the switch to "Retro" retired, so that the count of 0 at the end proves that the
	// failed switches retired nothing.
	style.ReleaseRetiredFaces();
	BBitmap* box = style.BoxSprite();
	BBitmap* face = style.SmileyUp();
	BBitmap* digit = style.LEDSprite(3);

	// Wrong case, a trailing space, a shortened name and an empty one.
	for (const char* wrong : {"retro", "RETRO", "Retro ", "Retr", ""}) {
		EXPECT_FALSE(style.SetStyle(wrong)) << wrong;
		// After a failed switch the name and the pictures disagree: the name goes back to
		// "Default" while the sprites of "Retro" stay, the same pointers and the 32 x 32 tile.
		EXPECT_STREQ("Default", style.StyleName());
		EXPECT_EQ(box, style.BoxSprite());
		EXPECT_EQ(face, style.SmileyUp());
		EXPECT_EQ(digit, style.LEDSprite(3));
		EXPECT_EQ(BRect(0, 0, 31, 31), style.TileSize());
	}
	EXPECT_EQ(0, style.CountRetiredFaces());
}


TEST_F(GameStyleTest, NullNameLoadsTheBuiltInSet)
{
	Put("Retro", "unmarked.png", MakePng(32, 32, 1, 1, 1));
	GameStyle style("Retro");
	ASSERT_STREQ("Retro", style.StyleName());

	// NULL asks for the built-in set without naming a theme, so it succeeds, unlike an unknown
	// name.
	EXPECT_TRUE(style.SetStyle(NULL));
	EXPECT_STREQ("Default", style.StyleName());
	for (const char* name : kAllSprites)
		EXPECT_TRUE(IsBuiltIn(style, name));
}


TEST_F(GameStyleTest, ConstructionWithKnownAndUnknownNames)
{
	Put("Dark", "unmarked.png", MakePng(16, 16, 5, 5, 5));

	GameStyle known("Dark");
	EXPECT_STREQ("Dark", known.StyleName());
	EXPECT_EQ(BRect(0, 0, 15, 15), known.TileSize());

	GameStyle unknown("Light");
	EXPECT_STREQ("Default", unknown.StyleName());
	// An unknown name leaves the built-in set loaded, but the list has still been read and holds
	// "Dark".
	EXPECT_EQ(1, unknown.CountStyles());
	for (const char* name : kAllSprites)
		EXPECT_TRUE(IsBuiltIn(unknown, name));
}


TEST_F(GameStyleTest, TablesKeepTheirAddressAcrossThemeChanges)
{
	for (int d = 0; d <= 9; d++)
		Put("Dark", ("led" + std::to_string(d) + ".png").c_str(), MakePng(18, 32, (uint8)d, 0, 0));
	Put("Dark", "mine4.png", MakePng(8, 8, 4, 4, 4));
	GameStyle style(NULL);
	// Both table pointers are taken before the switch and used after it. Holders of these pointers
	// depend on the entries being replaced in place, with the tables themselves staying where they
	// are.
	BBitmap** leds = style.LEDSprites();
	BBitmap** numbers = style.NumberSprites();

	ASSERT_TRUE(style.SetStyle("Dark"));

	EXPECT_EQ(leds, style.LEDSprites());
	EXPECT_EQ(numbers, style.NumberSprites());
	for (int d = 0; d <= 9; d++) {
		ASSERT_NE(nullptr, leds[d]);
		EXPECT_EQ(BRect(0, 0, 17, 31), leds[d]->Bounds());
		// Digit d was written with red d and nothing else, so digit 3 reads as 0x030000.
		EXPECT_EQ((uint32)d << 16, TopLeftColor(leds[d]));
	}
	// "mine4.png" is entry 3, since the table starts with number 1.
	EXPECT_EQ(BRect(0, 0, 7, 7), numbers[3]->Bounds());
}


// ---------------------------------------------------------------- shipped themes

// The build copies the shipped themes beside every executable, this one included.
TEST(GameStyleShippedTest, ShippedThemesAreCompleteAndSized)
{
	TestKit::Application();
	// Ends any faked path, so the style looks beside the real test program. This is why the test
	// does without the fixture, whose SetUp() would fake one.
	BPrivate::SetExecutablePathForTesting(NULL);
	std::string themes = BPrivate::ExecutablePath();
	themes = themes.substr(0, themes.rfind('/')) + "/themes";

	GameStyle style(NULL);
	std::vector<std::string> names;
	for (int32 i = 0; i < style.CountStyles(); i++)
		names.push_back(style.StyleAt(i));
	for (const char* name : {"Default", "Midnight", "Large"})
		EXPECT_NE(names.end(), std::find(names.begin(), names.end(), name)) << name;

	// The sizes of the closed tile, the faces and the digits are given apart, as the digits are
	// not square: 13 x 23 in "Midnight" and 18 x 32 in "Large".
	struct Case {
		const char* theme;
		BRect tile;
		BRect face;
		BRect digit;
	};
	const Case kCases[] = {
		{"Midnight", BRect(0, 0, 23, 23), BRect(0, 0, 23, 23), BRect(0, 0, 12, 22)},
		{"Large", BRect(0, 0, 31, 31), BRect(0, 0, 31, 31), BRect(0, 0, 17, 31)},
	};
	for (const Case& item : kCases) {
		ASSERT_TRUE(style.SetStyle(item.theme)) << item.theme;
		EXPECT_EQ(item.tile, style.TileSize()) << item.theme;
		for (const char* name : kAllSprites) {
			BBitmap* sprite = SpriteFor(style, name);
			ASSERT_NE(nullptr, sprite) << item.theme << "/" << name;
			// Each one is the theme's own picture, not a fallback.
			EXPECT_FALSE(IsBuiltIn(style, name)) << item.theme << "/" << name;
			// The prefix picks the size: "led" for the digits, "smiley" for the seven faces, and
			// the tile size for the rest.
			BRect expected = strncmp(name, "led", 3) == 0 ? item.digit
				: strncmp(name, "smiley", 6) == 0 ? item.face : item.tile;
			EXPECT_EQ(expected, sprite->Bounds()) << item.theme << "/" << name;
		}
		style.ReleaseRetiredFaces();
	}

	for (const char* theme : {"Default", "Midnight", "Large"}) {
		for (const char* sound : {"win.ogg", "lose.ogg", "click.ogg"}) {
			std::string bytes = TestEnvironment::ReadFile(themes + "/" + theme + "/" + sound);
			// An Ogg file starts with the letters OggS. An empty result compares as unequal, so it
			// fails here too.
			EXPECT_EQ(0u, bytes.compare(0, 4, "OggS")) << theme << "/" << sound;
		}
	}
}


// ---------------------------------------------------------------- faces and threads

TEST_F(GameStyleTest, SwitchRetiresTheOldFacesUntilReleased)
{
	// An empty folder is enough for a theme: the switch loads new copies of the built-in images
	// and retires the seven old faces just the same.
	Theme("Retro");
	Put("Dark", "smileybase.png", MakePng(32, 32, 1, 2, 3));
	GameStyle style(NULL);
	EXPECT_EQ(0, style.CountRetiredFaces());

	BBitmap* oldFace = style.SmileyUp();
	ASSERT_TRUE(style.SetStyle("Retro"));
	// The face button may still be drawing the old face: it must not be freed yet.
	EXPECT_EQ(7, style.CountRetiredFaces());
	// The old face is still allocated, so the new one cannot have been given the same address by
	// chance.
	EXPECT_NE(oldFace, style.SmileyUp());
	ASSERT_TRUE(style.SetStyle("Dark"));
	// Retired faces add up over switches, 7 + 7 here, until they are released.
	EXPECT_EQ(14, style.CountRetiredFaces());

	style.ReleaseRetiredFaces();
	EXPECT_EQ(0, style.CountRetiredFaces());
	EXPECT_EQ(BRect(0, 0, 31, 31), style.SmileyUp()->Bounds());

	// Cycles through an empty theme, one with its own face and the built-in set. The count of
	// exactly 7 in each round shows that no face is left over from the round before.
	const char* const kCycle[] = {"Retro", "Dark", NULL};
	for (int i = 0; i < 1000; i++) {
		ASSERT_TRUE(style.SetStyle(kCycle[i % 3]));
		ASSERT_EQ(7, style.CountRetiredFaces());
		style.ReleaseRetiredFaces();
		ASSERT_EQ(0, style.CountRetiredFaces());
	}
}


TEST_F(GameStyleTest, DialogMetricsStayConsistentWhileThemesSwitch)
{
	// Tile and face have the same size within each theme, 32 in "Big" and 24 in the built-in set.
	// A reader that gets two different sizes has therefore caught a mix of two themes.
	Put("Big", "unmarked.png", MakePng(32, 32, 1, 1, 1));
	Put("Big", "smileybase.png", MakePng(32, 32, 2, 2, 2));
	GameStyle style(NULL);

	BRect tile, face;
	style.GetDialogMetrics(&tile, &face);
	EXPECT_EQ(BRect(0, 0, 23, 23), tile);
	EXPECT_EQ(BRect(0, 0, 23, 23), face);

	std::atomic<bool> done(false);
	std::atomic<int> mismatches(0);
	// The reader takes no lock of its own and asks as fast as it can, so calls are likely to fall
	// in the middle of a switch. Mismatches are counted and checked after the join.
	std::thread reader([&] {
		while (!done.load()) {
			BRect readTile, readFace;
			style.GetDialogMetrics(&readTile, &readFace);
			// Both come from the same theme: never one size from each.
			if (readTile != readFace
				|| (readTile != BRect(0, 0, 23, 23) && readTile != BRect(0, 0, 31, 31)))
				mismatches++;
		}
	});
	// There is no fatal assertion between here and the join: returning early would destroy a
	// thread that is still joinable, which ends the program.
	for (int i = 0; i < 200; i++) {
		style.SetStyle(i % 2 == 0 ? "Big" : nullptr);
		// The lock is held to the end of the loop body and so covers the release, but not the
		// switch above it.
		BAutolock locked(style.Locker());
		style.ReleaseRetiredFaces();
	}
	// Must come before the join, as the reader loops until it sees this flag.
	done = true;
	reader.join();
	EXPECT_EQ(0, mismatches.load());
}

}	// namespace


// ---------------------------------------------------------------- image limits

// A theme image wider or taller than any tile, face or digit needs counts as missing.
TEST_F(GameStyleTest, ThemeImagesOverTheSizeLimitAreTreatedAsMissing)
{
	struct Case {
		const char*	file;
		uint32		width;
		uint32		height;
		bool		used;
	};
	// The limit is 256 pixels on a side, inclusive, and holds for width and height separately: 256
	// x 256 is taken, while 4000 x 2 is refused despite its far smaller area.
	const Case kCases[] = {
		{"unmarked.png", 256, 256, true},
		{"unmarked.png", 257, 24, false},
		{"unmarked.png", 24, 257, false},
		{"flag.png", 256, 1, true},
		{"flag.png", 1, 1, true},
		{"flag.png", 4000, 2, false},
		{"smileybase.png", 300, 300, false},
		{"smileybase.png", 200, 200, true},
		{"led0.png", 13, 400, false},
		{"led0.png", 30, 50, true},
	};
	int index = 0;
	for (const Case& test : kCases) {
		// A theme of its own for each case, since several cases write the same file name.
		std::string theme = "Limits" + std::to_string(index++);
		Put(theme, test.file, MakePng(test.width, test.height, 200, 10, 10));
		GameStyle style(theme.c_str());
		ASSERT_STREQ(theme.c_str(), style.StyleName());
		BBitmap* sprite = SpriteFor(style, test.file);
		ASSERT_NE(sprite, nullptr);
		if (test.used) {
			// The last pixel is at size - 1, because the edges are inclusive: a width of 256 gives
			// a right edge of 255.
			EXPECT_EQ(BRect(0, 0, test.width - 1, test.height - 1), sprite->Bounds())
				<< test.file << " " << test.width << " x " << test.height;
		} else {
			EXPECT_TRUE(IsBuiltIn(style, test.file))
				<< test.file << " " << test.width << " x " << test.height;
		}
	}
}


// A theme image file larger than any image within the size limit needs is not read at all:
// a file of a few megabytes each, under 33 names, would cost more to read than a theme may.
TEST_F(GameStyleTest, ThemeImageFilesOfMoreThanTwoMegabytesAreTreatedAsMissing)
{
	// The limit is 2097152 bytes. The two cases lie on either side of it, one byte apart.
	const size_t kMostRead = 2 * 1024 * 1024;
	struct Case {
		const char*	theme;
		size_t		size;
		bool		used;
	} kCases[] = {
		{"AtTheLimit", kMostRead, true},
		{"OverTheLimit", kMostRead + 1, false},
	};
	for (const Case& test : kCases) {
		SCOPED_TRACE(test.theme);
		// Bytes after the end chunk are not looked at by the decoder.
		std::string png = MakePng(30, 30, 200, 10, 10);
		// Guards the subtraction below, which would wrap around to a huge count if the image were
		// larger than the wanted size.
		ASSERT_LT(png.size(), test.size);
		Put(test.theme, "flag.png", png + std::string(test.size - png.size(), '\0'));
		GameStyle style(test.theme);
		BBitmap* flag = SpriteFor(style, "flag.png");
		// Checked first, because an image that is refused must still leave the built-in one and
		// not an empty slot.
		ASSERT_NE(flag, nullptr);
		if (test.used)
			EXPECT_EQ(BRect(0, 0, 29, 29), flag->Bounds());
		else
			EXPECT_TRUE(IsBuiltIn(style, "flag.png"));
	}
}


// One small file of huge dimensions under every image name, as a hard link: the theme loads
// at once, with the built-in images.
TEST_F(GameStyleTest, HugeImagesUnderEveryNameLoadAtOnceWithTheBuiltInSet)
{
	std::string folder = Theme("Huge");
	{
		// 16384 x 512 pixels at four bytes each are 32 MB once decoded, for each of the 33 names.
		// The inner block frees this bitmap before the clock starts.
		BBitmap huge(BRect(0, 0, 16383, 511), B_RGBA32);
		memset(huge.Bits(), 0x80, (size_t)huge.BitsLength());
		ASSERT_TRUE(BPrivate::HeadlessDisplay::SavePNG(&huge, (fRoot + "/huge.png").c_str()));
	}
	// Hard links need both names on one file system, which holds as both lie under fRoot. Unlike
	// symbolic links they look like plain files to the loader.
	for (const char* name : kAllSprites)
		ASSERT_EQ(0, link((fRoot + "/huge.png").c_str(), (folder + "/" + name).c_str()));

	// system_time() counts microseconds, so the bound of 1000000 below is one second.
	bigtime_t start = system_time();
	GameStyle style("Huge");
	bigtime_t elapsed = system_time() - start;
	EXPECT_STREQ("Huge", style.StyleName());
	for (const char* name : kAllSprites)
		EXPECT_TRUE(IsBuiltIn(style, name));
	EXPECT_EQ(BRect(0, 0, 23, 23), style.TileSize());
	// Loosely: decoding them would take seconds.
	EXPECT_LT(elapsed, 1000000);
}


// Images are told apart by their content: a JPEG under a theme name is read, its size taken
// from its frame header.
TEST_F(GameStyleTest, JpegThemeImagesAreRead)
{
	// The sample images are found relative to this source file, so the test needs the source tree
	// in place when it runs.
	std::string source(__FILE__);
	source = source.substr(0, source.rfind('/')) + "/../fuzz/corpus/image/";
	for (const char* file : {"baseline.jpg", "progressive.jpg"}) {
		std::string bytes = TestEnvironment::ReadFile(source + file);
		// Stops here if a sample cannot be read, instead of failing later on the size of the
		// built-in flag.
		ASSERT_FALSE(bytes.empty()) << file;
		std::string theme = std::string("Jpeg ") + file;
		// The JPEG bytes go under a name that ends in .png. A loader that went by the name would
		// refuse them, and the 24 x 24 built-in flag would appear in place of the expected 16 x 8.
		Put(theme, "flag.png", bytes);
		GameStyle style(theme.c_str());
		ASSERT_NE(style.FlagSprite(), nullptr);
		EXPECT_EQ(BRect(0, 0, 15, 7), style.FlagSprite()->Bounds()) << file;
	}
}

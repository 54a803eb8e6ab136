/*
 * Exercises the ways BTranslationUtils fetches a bitmap: by path, entry_ref or stream, and from
 * the resources by type with a name or number. The file tests write small pictures into a
 * temporary directory and read them back, and whatever is not a picture must quietly give null.
 * Further tests check that a named pipe does not block the reader and that resources load on
 * several threads at once. The tests own the bitmaps they get, hence the unique_ptr around them.
 */
#include <Bitmap.h>
#include <Entry.h>
#include <File.h>
#include <TranslationUtils.h>
#include <TranslatorRoster.h>

#include "ImageFixtures.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string
SmallPng()
{
	ImageFixtures::PngImage image;
	image.width = 3;
	image.height = 2;
	image.colorType = PNG_COLOR_TYPE_RGB;
	// Red is 0, 100 and 200 from left to right, so a test can tell the columns apart.
	image.samples = [](int x, int) { return std::vector<uint32_t>{uint32_t(x * 100), 50, 0}; };
	return ImageFixtures::EncodePng(image);
}


std::string
SmallJpeg()
{
	// One grey byte per pixel: 8 * 4 = 32.
	return ImageFixtures::EncodeJpeg(8, 4, 1, std::vector<uint8_t>(32, 200));
}


bool
AllOpaque(const BBitmap& bitmap)
{
	const uint8* bits = static_cast<const uint8*>(bitmap.Bits());
	// Bounds include the last pixel, so a right edge of 23 means 24 columns. Alpha is the fourth
	// byte of each pixel, which requires a 32-bit bitmap.
	int width = int(bitmap.Bounds().Width()) + 1;
	int height = int(bitmap.Bounds().Height()) + 1;
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			if (bits[y * bitmap.BytesPerRow() + x * 4 + 3] != 255)
				return false;
		}
	}
	return true;
}

}	// namespace


TEST(TranslationUtilsTest, ReadsImageFilesByContentNotByName)
{
	std::string dir = TestEnvironment::MakeTempDir("images");
	// The extensions contradict the contents. The JPEG is 8 x 4 and the PNG 3 x 2, so the bounds
	// checked below show which one was decoded.
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/photo.png", SmallJpeg()));
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/tile.jpg", SmallPng()));
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/noextension", SmallPng()));

	std::unique_ptr<BBitmap> jpeg(BTranslationUtils::GetBitmap((dir + "/photo.png").c_str()));
	ASSERT_NE(jpeg, nullptr);
	EXPECT_EQ(jpeg->Bounds(), BRect(0, 0, 7, 3));

	std::unique_ptr<BBitmap> png(BTranslationUtils::GetBitmap((dir + "/tile.jpg").c_str()));
	ASSERT_NE(png, nullptr);
	EXPECT_EQ(png->Bounds(), BRect(0, 0, 2, 1));
	const uint8* p = static_cast<const uint8*>(png->Bits());
	// The third pixel starts at byte 4 * 2, and red is its byte 2.
	EXPECT_EQ(p[4 * 2 + 2], 200) << "red of the third pixel";

	std::unique_ptr<BBitmap> plain(BTranslationUtils::GetBitmapFile(
		(dir + "/noextension").c_str(), BTranslatorRoster::Default()));
	EXPECT_NE(plain, nullptr);

	entry_ref ref;
	ASSERT_EQ(get_ref_for_path((dir + "/tile.jpg").c_str(), &ref), B_OK);
	std::unique_ptr<BBitmap> fromRef(BTranslationUtils::GetBitmap(&ref));
	EXPECT_NE(fromRef, nullptr);

	BFile file((dir + "/photo.png").c_str(), B_READ_ONLY);
	std::unique_ptr<BBitmap> fromStream(BTranslationUtils::GetBitmap(&file));
	EXPECT_NE(fromStream, nullptr);
}


TEST(TranslationUtilsTest, FilesThatAreNoImagesGiveNull)
{
	std::string dir = TestEnvironment::MakeTempDir("notimages");
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/flag.png", "this is not an image"));
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/empty.png", ""));
	std::string png = SmallPng();
	ASSERT_TRUE(TestEnvironment::WriteFile(dir + "/cut.png", png.substr(0, png.size() / 2)));
	ASSERT_EQ(mkdir((dir + "/folder.png").c_str(), 0755), 0);

	// The last name is never created, so it covers a path that does not exist.
	for (const char* name : {"flag.png", "empty.png", "cut.png", "folder.png", "missing.png"}) {
		SCOPED_TRACE(name);
		testing::internal::CaptureStderr();
		std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmap((dir + "/" + name).c_str()));
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
		EXPECT_EQ(bitmap, nullptr);
	}
	// The cast selects the overload that takes a path; a bare null pointer would fit several.
	EXPECT_EQ(BTranslationUtils::GetBitmap(static_cast<const char*>(nullptr)), nullptr);
	// A default entry_ref names no file.
	entry_ref nothing;
	EXPECT_EQ(BTranslationUtils::GetBitmap(&nothing), nullptr);
}


TEST(TranslationUtilsTest, PipeNamedLikeAnImageDoesNotHang)
{
	std::string path = TestEnvironment::MakeTempDir("pipe") + "/unmarked.png";
	ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
	// Opening a pipe for reading normally waits for a writer, and there is none. The call runs on
	// its own thread so that the test can give up waiting after 10 seconds.
	std::future<BBitmap*> result = std::async(std::launch::async, [path]() {
		return BTranslationUtils::GetBitmap(path.c_str());
	});
	if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
		ADD_FAILURE() << "reading a pipe blocked";
		// Give the reader a writer that closes at once, so the test can end.
		int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
		// A non-blocking open for writing fails when nobody is reading, and then there is nothing
		// to close.
		if (writer >= 0)
			close(writer);
	}
	// get() waits for the thread to finish, so a blocked reader has to be released before this.
	std::unique_ptr<BBitmap> bitmap(result.get());
	EXPECT_EQ(bitmap, nullptr);
}


TEST(TranslationUtilsTest, BuiltInImagesDecodeFromTheResources)
{
	const char* tiles[] = {
		"unmarked.png", "down.png", "tilebase.png", "hit.png", "mine.png", "notmine.png",
		"flag.png", "question.png", "smileybase.png", "smileybasedown.png", "smiley-win.png",
		"smiley-windown.png", "smiley-lose.png", "smiley-losedown.png", "smiley-worry.png",
		"mine1.png", "mine2.png", "mine3.png", "mine4.png", "mine5.png", "mine6.png",
		"mine7.png", "mine8.png",
	};
	for (const char* name : tiles) {
		SCOPED_TRACE(name);
		std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmap('PNG ', name));
		// A missing picture ends the whole test here, because the lines below dereference the
		// bitmap.
		ASSERT_NE(bitmap, nullptr);
		EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 23, 23));
		EXPECT_TRUE(AllOpaque(*bitmap));
	}
	for (int digit = 0; digit <= 9; digit++) {
		std::string name = "led" + std::to_string(digit) + ".png";
		SCOPED_TRACE(name);
		std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmap('PNG ', name.c_str()));
		ASSERT_NE(bitmap, nullptr);
		EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 12, 22));
		EXPECT_TRUE(AllOpaque(*bitmap));
	}

	std::unique_ptr<BBitmap> about(BTranslationUtils::GetBitmap('JPEG', "AboutTalvane.jpg"));
	ASSERT_NE(about, nullptr);
	EXPECT_EQ(about->Bounds(), BRect(0, 0, 399, 299));
	// The int32 cast selects the lookup by number. Number 1 must have the same size as the picture
	// found by name.
	std::unique_ptr<BBitmap> byId(BTranslationUtils::GetBitmap('JPEG', int32(1)));
	ASSERT_NE(byId, nullptr);
	EXPECT_EQ(byId->Bounds(), about->Bounds());

	EXPECT_EQ(BTranslationUtils::GetBitmap('PNG ', "nothing.png"), nullptr);
	// The name exists, but under 'PNG ', so the type has to match as well.
	EXPECT_EQ(BTranslationUtils::GetBitmap('JPEG', "unmarked.png"), nullptr);
}


TEST(TranslationUtilsTest, DecodesOnSeveralThreadsAtOnce)
{
	// Window threads load themes and the about picture independently.
	std::vector<std::future<bool>> results;
	for (int i = 0; i < 4; i++) {
		// i is captured by value, since the loop goes on changing it while the thread runs.
		results.push_back(std::async(std::launch::async, [i]() {
			bool ok = true;
			for (int n = 0; n < 10; n++) {
				// i * 10 + n runs from 0 to 39, so the numbers stay within 1 to 33 and wrap: the
				// last thread reaches 33 and starts again at 1, sharing tiles with the first. All
				// threads load the same JPEG.
				std::unique_ptr<BBitmap> tile(BTranslationUtils::GetBitmap('PNG ',
					int32(1 + (i * 10 + n) % 33)));
				std::unique_ptr<BBitmap> about(BTranslationUtils::GetBitmap('JPEG', int32(1)));
				ok = ok && tile != nullptr && about != nullptr;
			}
			return ok;
		}));
	}
	for (std::future<bool>& result : results)
		EXPECT_TRUE(result.get());
}

// The shipped artwork read back as a player reads it: every LED digit of every sprite set
// by its segments, the space the counter's one-column overlap leaves between digits, and
// the contrast of the numbers against the open tile.
#include <AppPrivate.h>
#include <Application.h>
#include <Bitmap.h>
#include <TranslationUtils.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Color {
	uint8 red;
	uint8 green;
	uint8 blue;

	bool operator==(const Color& other) const
	{
		return red == other.red && green == other.green && blue == other.blue;
	}
	bool operator<(const Color& other) const
	{
		return (red << 16 | green << 8 | blue)
			< (other.red << 16 | other.green << 8 | other.blue);
	}
};


std::ostream&
operator<<(std::ostream& out, const Color& color)
{
	return out << "(" << (int)color.red << ", " << (int)color.green << ", " << (int)color.blue
		<< ")";
}


// Relative luminance as used for contrast ratios on screens (sRGB).
double
Luminance(const Color& color)
{
	auto linear = [](uint8 value) {
		double c = value / 255.0;
		return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
	};
	return 0.2126 * linear(color.red) + 0.7152 * linear(color.green)
		+ 0.0722 * linear(color.blue);
}


double
Contrast(const Color& a, const Color& b)
{
	double la = Luminance(a);
	double lb = Luminance(b);
	return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}


double
Distance(const Color& a, const Color& b)
{
	double dr = (double)a.red - b.red;
	double dg = (double)a.green - b.green;
	double db = (double)a.blue - b.blue;
	return std::sqrt(dr * dr + dg * dg + db * db);
}


// A decoded sprite; empty when it could not be read.
struct Picture {
	int32 width = 0;
	int32 height = 0;
	std::vector<Color> pixels;

	Color At(int32 x, int32 y) const { return pixels[y * width + x]; }
};


Picture
FromBitmap(BBitmap* bitmap)
{
	Picture picture;
	if (bitmap == NULL)
		return picture;
	std::unique_ptr<BBitmap> owner(bitmap);
	BRect bounds = bitmap->Bounds();
	picture.width = bounds.IntegerWidth() + 1;
	picture.height = bounds.IntegerHeight() + 1;
	const uint8* bits = (const uint8*)bitmap->Bits();
	for (int32 y = 0; y < picture.height; y++) {
		const uint8* row = bits + y * bitmap->BytesPerRow();
		for (int32 x = 0; x < picture.width; x++)
			picture.pixels.push_back(Color{row[x * 4 + 2], row[x * 4 + 1], row[x * 4]});
	}
	return picture;
}


// One sprite set: the built-in images, or a shipped theme folder beside the executable.
class SpriteSet {
public:
	explicit SpriteSet(const std::string& theme)
		:
		fTheme(theme)
	{
		if (!theme.empty()) {
			BPrivate::SetExecutablePathForTesting(NULL);
			std::string path = BPrivate::ExecutablePath();
			fFolder = path.substr(0, path.rfind('/')) + "/themes/" + theme + "/";
		}
	}

	const std::string& Name() const { return fTheme; }

	Picture Load(const std::string& file) const
	{
		if (fTheme.empty())
			return FromBitmap(BTranslationUtils::GetBitmap('PNG ', file.c_str()));
		return FromBitmap(BTranslationUtils::GetBitmapFile((fFolder + file).c_str()));
	}

private:
	std::string fTheme;
	std::string fFolder;
};


const char* const kSets[] = {"", "Midnight", "Large"};


class ArtworkTest : public testing::TestWithParam<const char*> {
protected:
	static void SetUpTestSuite()
	{
		if (be_app == NULL)
			new BApplication("application/x-vnd.zq-Talvane");
	}

	SpriteSet Set() const { return SpriteSet(GetParam()); }
};


// ---------------------------------------------------------------- LED digits

// Segments a to g: top, top right, bottom right, bottom, bottom left, top left, middle.
const char* const kSegments[10] = {
	"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"
};


// Where the segments lie, measured on the digit 8: its lit box and its stroke.
struct DigitFrame {
	int32 left, top, right, bottom;
	int32 stroke;
	double litLevel;
};


bool
FindFrame(const Picture& eight, DigitFrame* frame)
{
	double brightest = 0;
	for (const Color& color : eight.pixels)
		brightest = std::max(brightest, Luminance(color));
	frame->litLevel = brightest / 2;
	frame->left = eight.width;
	frame->top = eight.height;
	frame->right = -1;
	frame->bottom = -1;
	for (int32 y = 0; y < eight.height; y++) {
		for (int32 x = 0; x < eight.width; x++) {
			if (Luminance(eight.At(x, y)) < frame->litLevel)
				continue;
			frame->left = std::min(frame->left, x);
			frame->right = std::max(frame->right, x);
			frame->top = std::min(frame->top, y);
			frame->bottom = std::max(frame->bottom, y);
		}
	}
	if (frame->right < 0)
		return false;
	int32 centre = (frame->left + frame->right) / 2;
	frame->stroke = 0;
	while (frame->top + frame->stroke <= frame->bottom
		&& Luminance(eight.At(centre, frame->top + frame->stroke)) >= frame->litLevel)
		frame->stroke++;
	return frame->stroke > 0;
}


// The centre of each segment within the frame.
std::map<char, std::pair<int32, int32>>
SegmentCentres(const DigitFrame& f)
{
	int32 inset = (f.stroke - 1) / 2;
	int32 x = (f.left + f.right) / 2;
	int32 middle = (f.top + f.bottom) / 2;
	int32 upper = (f.top + middle) / 2;
	int32 lower = (middle + f.bottom) / 2;
	return {
		{'a', {x, f.top + inset}}, {'b', {f.right - inset, upper}},
		{'c', {f.right - inset, lower}}, {'d', {x, f.bottom - inset}},
		{'e', {f.left + inset, lower}}, {'f', {f.left + inset, upper}},
		{'g', {x, middle}},
	};
}


TEST_P(ArtworkTest, EveryLedDigitReadsBackByItsSegments)
{
	SpriteSet set = Set();
	Picture eight = set.Load("led8.png");
	ASSERT_FALSE(eight.pixels.empty()) << set.Name();
	DigitFrame frame;
	ASSERT_TRUE(FindFrame(eight, &frame)) << set.Name();
	auto centres = SegmentCentres(frame);

	for (int digit = 0; digit <= 9; digit++) {
		Picture image = set.Load("led" + std::to_string(digit) + ".png");
		ASSERT_EQ(eight.width, image.width) << set.Name() << " " << digit;
		ASSERT_EQ(eight.height, image.height) << set.Name() << " " << digit;
		std::string lit;
		double brightestUnlit = 0;
		double dimmestLit = 1;
		for (const auto& [segment, where] : centres) {
			double level = Luminance(image.At(where.first, where.second));
			if (level >= frame.litLevel) {
				lit += segment;
				dimmestLit = std::min(dimmestLit, level);
			} else
				brightestUnlit = std::max(brightestUnlit, level);
		}
		int found = -1;
		for (int candidate = 0; candidate <= 9; candidate++) {
			if (lit == kSegments[candidate])
				found = candidate;
		}
		EXPECT_EQ(digit, found) << set.Name() << ": led" << digit << " lights " << lit;
		// Unlit segments only hint at the shape: far dimmer than the lit ones.
		if (digit != 8) {
			EXPECT_LT(brightestUnlit * 40, dimmestLit)
				<< set.Name() << ": led" << digit << " unlit segments too bright";
		}
	}
}


// Every segment stands apart: in the 8 the pixels that glow at all (a quarter of the
// brightest: a half-lit pixel still bridges a gap to the eye) fall into seven pieces, none
// joined to another through a shared edge (a shared corner, the diagonal gap, is allowed),
// each holding one segment centre.
TEST_P(ArtworkTest, SegmentsOfTheEightStandApart)
{
	SpriteSet set = Set();
	Picture eight = set.Load("led8.png");
	ASSERT_FALSE(eight.pixels.empty()) << set.Name();
	DigitFrame frame;
	ASSERT_TRUE(FindFrame(eight, &frame)) << set.Name();
	const double glow = frame.litLevel / 2;

	std::vector<int> piece(eight.pixels.size(), -1);
	int pieces = 0;
	for (int32 start = 0; start < (int32)eight.pixels.size(); start++) {
		if (piece[start] >= 0 || Luminance(eight.pixels[start]) < glow)
			continue;
		std::vector<int32> stack = {start};
		piece[start] = pieces;
		while (!stack.empty()) {
			int32 at = stack.back();
			stack.pop_back();
			int32 x = at % eight.width;
			int32 y = at / eight.width;
			const int32 kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
			for (const auto& stepBy : kSteps) {
				int32 nx = x + stepBy[0];
				int32 ny = y + stepBy[1];
				if (nx < 0 || ny < 0 || nx >= eight.width || ny >= eight.height)
					continue;
				int32 next = ny * eight.width + nx;
				if (piece[next] < 0 && Luminance(eight.pixels[next]) >= glow) {
					piece[next] = pieces;
					stack.push_back(next);
				}
			}
		}
		pieces++;
	}
	EXPECT_EQ(7, pieces) << set.Name();

	std::vector<bool> taken(pieces, false);
	for (const auto& [segment, where] : SegmentCentres(frame)) {
		int which = piece[where.second * eight.width + where.first];
		ASSERT_GE(which, 0) << set.Name() << ": segment " << segment << " not lit";
		EXPECT_FALSE(taken[which]) << set.Name() << ": segment " << segment
			<< " runs into another";
		taken[which] = true;
	}
}


// The counter and the timer draw each digit one column less than its width to the right
// of the one before, hiding that column.
TEST_P(ArtworkTest, OverlappingDigitsKeepTwoDarkColumnsApart)
{
	SpriteSet set = Set();
	std::vector<Picture> digits;
	for (int digit = 0; digit <= 9; digit++) {
		digits.push_back(set.Load("led" + std::to_string(digit) + ".png"));
		ASSERT_FALSE(digits.back().pixels.empty()) << set.Name() << " " << digit;
	}
	DigitFrame frame;
	ASSERT_TRUE(FindFrame(digits[8], &frame)) << set.Name();
	const int32 width = digits[8].width;
	const int32 step = width - 1;

	auto litColumns = [&](const Picture& picture, int32 from, int32 to) {
		std::vector<bool> lit(to - from, false);
		for (int32 x = from; x < to; x++) {
			for (int32 y = 0; y < picture.height; y++) {
				if (Luminance(picture.At(x, y)) >= frame.litLevel)
					lit[x - from] = true;
			}
		}
		return lit;
	};

	for (int first = 0; first <= 9; first++) {
		// Nothing lit may hide under the next digit.
		EXPECT_FALSE(litColumns(digits[first], step, width)[0])
			<< set.Name() << ": led" << first << " lights its last column";
		for (int second = 0; second <= 9; second++) {
			// The two digits as the counter draws them.
			Picture strip;
			strip.width = step + width;
			strip.height = digits[first].height;
			strip.pixels.resize(strip.width * strip.height);
			for (int32 y = 0; y < strip.height; y++) {
				for (int32 x = 0; x < width; x++) {
					strip.pixels[y * strip.width + x] = digits[first].At(x, y);
				}
				for (int32 x = 0; x < width; x++)
					strip.pixels[y * strip.width + step + x] = digits[second].At(x, y);
			}
			std::vector<bool> lit = litColumns(strip, 0, strip.width);
			int32 lastOfFirst = -1;
			for (int32 x = 0; x < step; x++) {
				if (lit[x])
					lastOfFirst = x;
			}
			int32 firstOfSecond = strip.width;
			for (int32 x = strip.width - 1; x >= step; x--) {
				if (lit[x])
					firstOfSecond = x;
			}
			ASSERT_GE(lastOfFirst, 0) << set.Name() << " " << first;
			ASSERT_LT(firstOfSecond, strip.width) << set.Name() << " " << second;
			EXPECT_GE(firstOfSecond - lastOfFirst - 1, 2)
				<< set.Name() << ": " << first << second << " drawn side by side";
		}
	}
}


// ---------------------------------------------------------------- numbers

// The colour a number is drawn in: the commonest of the pixels that differ from the
// blank open tile at the same place.
Color
Ink(const Picture& number, const Picture& blank)
{
	std::map<Color, int> counts;
	for (int32 y = 0; y < number.height; y++) {
		for (int32 x = 0; x < number.width; x++) {
			if (!(number.At(x, y) == blank.At(x, y)))
				counts[number.At(x, y)]++;
		}
	}
	Color ink = blank.At(blank.width / 2, blank.height / 2);
	int most = 0;
	for (const auto& [color, count] : counts) {
		if (count > most) {
			most = count;
			ink = color;
		}
	}
	return ink;
}


TEST_P(ArtworkTest, EveryNumberStandsOutFromTheOpenTile)
{
	SpriteSet set = Set();
	Picture blank = set.Load("tilebase.png");
	ASSERT_FALSE(blank.pixels.empty()) << set.Name();
	Color face = blank.At(blank.width / 2, blank.height / 2);

	std::vector<Color> inks;
	for (int n = 1; n <= 8; n++) {
		Picture number = set.Load("mine" + std::to_string(n) + ".png");
		ASSERT_EQ(blank.width, number.width) << set.Name() << " " << n;
		ASSERT_EQ(blank.height, number.height) << set.Name() << " " << n;
		Color ink = Ink(number, blank);
		EXPECT_GE(Contrast(ink, face), 3.0)
			<< set.Name() << ": " << n << " in " << ink << " on " << face;
		for (size_t other = 0; other < inks.size(); other++) {
			EXPECT_GE(Distance(ink, inks[other]), 48.0)
				<< set.Name() << ": " << n << " and " << other + 1 << " look alike";
		}
		inks.push_back(ink);
	}
}


INSTANTIATE_TEST_SUITE_P(Sets, ArtworkTest, testing::ValuesIn(kSets),
	[](const testing::TestParamInfo<const char*>& param) {
		return param.param[0] == '\0' ? std::string("BuiltIn") : std::string(param.param);
	});

}	// namespace

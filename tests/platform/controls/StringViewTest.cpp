/*
 * Checks BStringView in two ways: size and text on bare views, and the drawn result in a grab of a
 * shown window. The size tests take their expected figures straight from the font, so they need no
 * window. The drawing test turns the grabbed pixels into the leftmost and rightmost dark columns
 * and judges alignment by those.
 */
#include "ControlsTestSupport.h"

#include <Bitmap.h>
#include <StringView.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace ControlsTest;

namespace {

struct PreferredCase {
	const char* text;
	bool bold;
};

class StringViewSizeTest : public testing::TestWithParam<PreferredCase> {};

TEST_P(StringViewSizeTest, PreferredSizeIsTheTextWidthAndTheFontHeight)
{
	const PreferredCase& size = GetParam();
	// The frame is tiny and away from the origin, so ResizeToPreferred has to change the size, and
	// a moved corner would show.
	BStringView view(BRect(10, 10, 11, 11), "s", size.text);
	const BFont* font = size.bold ? be_bold_font : be_plain_font;
	view.SetFont(font);
	float width = -1;
	float height = -1;
	view.GetPreferredSize(&width, &height);
	font_height metrics;
	font->GetHeight(&metrics);
	EXPECT_FLOAT_EQ(width, std::ceil(font->StringWidth(size.text)));
	EXPECT_FLOAT_EQ(height, std::ceil(metrics.ascent + metrics.descent + metrics.leading));

	view.ResizeToPreferred();
	EXPECT_FLOAT_EQ(view.Frame().left, 10);
	EXPECT_FLOAT_EQ(view.Frame().top, 10);
	EXPECT_FLOAT_EQ(view.Bounds().Width(), width);
	EXPECT_FLOAT_EQ(view.Bounds().Height(), height);
}

INSTANTIATE_TEST_SUITE_P(Texts, StringViewSizeTest, testing::Values(
	PreferredCase{"", false},
	PreferredCase{"Beginner:", true},
	PreferredCase{"Intermediate:", true},
	PreferredCase{"Anonymous, 999 seconds", false},
	PreferredCase{"\xc3\x89tienne, 1 seconds", false}));


TEST(StringViewTest, BoldIsWiderThanPlain)
{
	BStringView plain(BRect(0, 0, 1, 1), "p", "Intermediate:");
	BStringView bold(BRect(0, 0, 1, 1), "b", "Intermediate:");
	bold.SetFont(be_bold_font);
	plain.ResizeToPreferred();
	bold.ResizeToPreferred();
	EXPECT_GT(bold.Bounds().Width(), plain.Bounds().Width());
}


TEST(StringViewTest, NullTextIsEmpty)
{
	BStringView view(BRect(0, 0, 1, 1), "s", NULL);
	EXPECT_STREQ(view.Text(), "");
	// A text is set first, so that an empty result proves NULL clears it.
	view.SetText("x");
	view.SetText(NULL);
	EXPECT_STREQ(view.Text(), "");
}


// The leftmost and rightmost columns of dark pixels in a window rectangle.
void
InkColumns(const BBitmap* grab, BRect rect, int32* left, int32* right)
{
	*left = INT32_MAX;
	*right = -1;
	// Both edges of rect are inclusive and nothing is clipped, so rect must lie inside the bitmap.
	// Without a dark pixel, left stays INT32_MAX and right stays -1.
	for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
		const uint8* row = static_cast<const uint8*>(grab->Bits()) + y * grab->BytesPerRow();
		for (int32 x = int32(rect.left); x <= int32(rect.right); x++) {
			const uint8* p = row + x * 4;
			// The three colour bytes are summed: a grey of 99 gives 297 and counts as ink, a grey
			// of 100 gives 300 and does not.
			if (p[0] + p[1] + p[2] < 300) {
				*left = std::min(*left, x);
				*right = std::max(*right, x);
			}
		}
	}
}


TEST(StringViewDrawTest, AlignmentAndSetTextAreDrawn)
{
	EnsureApplication();
	RecordingWindow* window = new RecordingWindow(BRect(100, 100, 399, 199));
	BStringView* left = new BStringView(BRect(10, 10, 289, 30), "left", "Score");
	BStringView* right = new BStringView(BRect(10, 40, 289, 60), "right", "Score");
	right->SetAlignment(B_ALIGN_RIGHT);
	window->Background()->AddChild(left);
	window->Background()->AddChild(right);
	ShowAndActivate(window);

	std::unique_ptr<BBitmap> grab(Screen()->GrabWindow(window));
	ASSERT_NE(grab, nullptr);
	int32 first;
	int32 last;
	InkColumns(grab.get(), BRect(10, 10, 289, 30), &first, &last);
	// The view spans columns 10 to 289, so ink must start within two pixels of its left edge; the
	// right-aligned text must end within three of 289.
	EXPECT_LE(first, 12);
	EXPECT_LT(last, 150);
	InkColumns(grab.get(), BRect(10, 40, 289, 60), &first, &last);
	EXPECT_GT(first, 150);
	EXPECT_GE(last, 286);
	// Drawn on the parent's colour.
	rgb_color shown = PixelAt(grab.get(), 200, 20);
	rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	EXPECT_EQ(make_color(shown.red, shown.green, shown.blue),
		make_color(panel.red, panel.green, panel.blue));

	{
		BAutolock lock(window);
		left->SetText("");
	}
	Idle();
	grab.reset(Screen()->GrabWindow(window));
	InkColumns(grab.get(), BRect(10, 10, 289, 30), &first, &last);
	EXPECT_EQ(last, -1);
	Close(window);
}

}	// namespace

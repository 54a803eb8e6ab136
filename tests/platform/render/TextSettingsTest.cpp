// Text is drawn as fontconfig answers for the font, as the toolkits draw it: each case runs
// in a process of its own with a configuration that asks for one rendering, and the drawn
// pixels show it.
#include "Canvas.h"
#include "TestEnvironment.h"

#include <Font.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const rgb_color kWhite = make_color(255, 255, 255, 255);
const rgb_color kBlack = make_color(0, 0, 0, 255);

enum Look {
	kGrey,		// antialiased in grey: shades between, never a colour
	kTwoTone,	// not antialiased: only the text colour and the background
	kRGB,		// sub-pixel rendering in RGB order: colour fringes, reddish left edges
	kBGR		// and in BGR order, bluish left edges
};

struct SettingsCase {
	const char*	what;
	const char*	edits;		// fontconfig edits applied to every font
	Look		look;
};

const SettingsCase kCases[] = {
	{"slight hinting, grey", "<edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const>"
		"</edit><edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>", kGrey},
	{"no hinting", "<edit name=\"hinting\" mode=\"assign\"><bool>false</bool></edit>"
		"<edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>", kGrey},
	{"no antialiasing", "<edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit>",
		kTwoTone},
	{"sub-pixels in RGB order", "<edit name=\"rgba\" mode=\"assign\"><const>rgb</const>"
		"</edit><edit name=\"lcdfilter\" mode=\"assign\"><const>lcddefault</const></edit>",
		kRGB},
	{"sub-pixels in BGR order, full hinting", "<edit name=\"rgba\" mode=\"assign\">"
		"<const>bgr</const></edit><edit name=\"hintstyle\" mode=\"assign\">"
		"<const>hintfull</const></edit>", kBGR},
};

// Draws a line of text under the configuration and tells whether it looks as asked.
bool
DrawnAsAsked(const SettingsCase& c, int32 scale)
{
	std::string folder = TestEnvironment::MakeTempDir("fontconfig");
	std::string file = folder + "/fonts.conf";
	std::string conf = std::string("<?xml version=\"1.0\"?>\n<fontconfig>\n"
		"<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
		"<match target=\"font\">") + c.edits + "</match>\n</fontconfig>\n";
	if (!TestEnvironment::WriteFile(file, conf))
		return false;
	setenv("FONTCONFIG_FILE", file.c_str(), 1);

	int32 width = 300 * scale;
	int32 height = 30 * scale;
	Canvas canvas(width, height, kWhite);
	BPrivate::Painter painter(canvas.Bits(), width, height, canvas.Bitmap().BytesPerRow(),
		scale);
	painter.SetHighColor(kBlack);
	painter.DrawString("Settings: Beginner, Expert", -1, BPoint(4, 20), *be_plain_font);

	int32 shades = 0;
	int32 coloured = 0;
	// Black on white: the first sub-pixels a letter's left edge covers are the pixel's
	// right-hand ones, so that edge keeps the colour of the left-hand sub-pixel.
	int32 reddishEdges = 0;
	int32 bluishEdges = 0;
	for (int32 y = 0; y < height; y++) {
		bool inside = false;
		for (int32 x = 0; x < width; x++) {
			rgb_color p = canvas.At(x, y);
			if (p.red != p.green || p.green != p.blue)
				coloured++;
			else if (p.red != 0 && p.red != 255)
				shades++;
			bool ink = p != kWhite;
			if (ink && !inside) {
				reddishEdges += p.red > p.blue;
				bluishEdges += p.blue > p.red;
			}
			inside = ink;
		}
	}
	switch (c.look) {
		case kGrey:
			return coloured == 0 && shades > 20;
		case kTwoTone:
			return coloured == 0 && shades == 0 && canvas.CountNot(kWhite) > 50;
		case kRGB:
			return coloured > 20 && reddishEdges > 2 * bluishEdges;
		case kBGR:
			return coloured > 20 && bluishEdges > 2 * reddishEdges;
	}
	return false;
}

}	// namespace


TEST(TextSettings, DrawnAsFontconfigAsks)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	for (const SettingsCase& c : kCases) {
		for (int32 scale : {1, 2}) {
			// A process of its own: fontconfig and the fonts are read once per process.
			EXPECT_EXIT(_exit(DrawnAsAsked(c, scale) ? 0 : 1), testing::ExitedWithCode(0), "")
				<< c.what << " at scale " << scale;
		}
	}
}

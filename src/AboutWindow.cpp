/*
 * Shows a picture with the application's version on it, centred on the screen, until a click posts
 * a quit request to the window. The view loads the picture and formats the version once, in its
 * constructor. Attaching it fits the window to the picture, and Draw then paints what is held.
 * Without a picture the window keeps its first size and a name is drawn instead.
 */
#include "AboutWindow.h"

#include <AppFileInfo.h>
#include <Application.h>
#include <Bitmap.h>
#include <File.h>
#include <Font.h>
#include <Roster.h>
#include <Screen.h>
#include <TranslationUtils.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

const char* VarietyWord(uint32 variety)
{
	switch (variety) {
		case 0: return "d";
		case 1: return "a";
		case 2: return "b";
		case 3: return "g";
		case 4: return "rc";
		default: return "Final";
	}
}

// The version line from the application's own version resource, or an empty string.
void
FormatVersion(char* buffer, size_t size)
{
	// Emptied first, so that each early return leaves an empty string, which Draw skips.
	buffer[0] = '\0';
	app_info info;
	if (be_app == nullptr || be_app->GetAppInfo(&info) != B_OK)
		return;
	BFile file(&info.ref, B_READ_ONLY);
	if (file.InitCheck() != B_OK)
		return;
	BAppFileInfo appFileInfo(&file);
	version_info version;
	if (appFileInfo.InitCheck() != B_OK
		|| appFileInfo.GetVersionInfo(&version, B_APP_VERSION_KIND) != B_OK)
		return;

	const char* variety = VarietyWord(version.variety);
	if (std::strcmp(variety, "Final") == 0) {
		std::snprintf(buffer, size, "%s %" PRIu32 ".%" PRIu32, "v", version.major,
			version.middle);
	} else {
		// Version 1.2 with variety 2 and internal 3 gives "v 1.2 b3"; a final one stops after "v
		// 1.2".
		std::snprintf(buffer, size, "%s %" PRIu32 ".%" PRIu32 " %s%" PRIu32, "v",
			version.major, version.middle, variety, version.internal);
	}
}

}	// namespace

AboutWindow::AboutWindow()
	:
	BWindow(BRect(100, 100, 500, 400), "About Talvane", B_NO_BORDER_WINDOW_LOOK,
		B_MODAL_APP_WINDOW_FEEL, B_NOT_ZOOMABLE | B_NOT_RESIZABLE, B_CURRENT_WORKSPACE)
{
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	// Adding the view resizes the window to the picture, so Frame() must be read after this for
	// the centring to be right.
	AddChild(new AboutView(Bounds()));
	BRect frame = Frame();
	MoveTo(((screen.right - screen.left) - (frame.right - frame.left)) * 0.5f,
		((screen.bottom - screen.top) - (frame.bottom - frame.top)) * 0.5f);
}

AboutWindow::~AboutWindow()
{
}

AboutView::AboutView(BRect frame)
	:
	BView(frame, "AboutView", B_FOLLOW_ALL, B_WILL_DRAW),
	fBitmap(nullptr)
{
	SetViewColor(126, 126, 190, 255);
	fBitmap = BTranslationUtils::GetBitmap('JPEG', "AboutTalvane.jpg");
	SetDrawingMode(B_OP_OVER);

	FormatVersion(fVersion, sizeof(fVersion));
	font_height height;
	be_plain_font->GetHeight(&height);
	float right = fBitmap != nullptr ? fBitmap->Bounds().right : frame.Width();
	// The text is right-aligned, ending 5 pixels before the edge, so its start depends on its
	// width in the view's font.
	fVersionPoint.Set(right - 5 - StringWidth(fVersion),
		height.ascent + height.descent + height.leading + 15);
}

AboutView::~AboutView()
{
	delete fBitmap;
}

void
AboutView::AttachedToWindow()
{
	if (fBitmap == nullptr)
		return;
	BRect bounds = fBitmap->Bounds();
	// Sizes here are right minus left: a picture 400 pixels wide has bounds from 0 to 399, and
	// ResizeTo(399, ...) shows all 400.
	Window()->ResizeTo(bounds.right - bounds.left, bounds.bottom - bounds.top);
}

void
AboutView::Draw(BRect)
{
	if (fBitmap != nullptr)
		DrawBitmap(fBitmap, BPoint(0, 0));
	else {
		// Without the picture, at least say what this is.
		SetHighColor(255, 255, 255);
		BFont font(be_bold_font);
		font.SetSize(36);
		SetFont(&font);
		const char* name = "Talvane";
		DrawString(name, BPoint((Bounds().Width() - StringWidth(name)) / 2,
			Bounds().Height() / 2));
		SetFont(be_plain_font);
	}
	if (fVersion[0] != '\0') {
		SetHighColor(40, 40, 40);
		DrawString(fVersion, fVersionPoint);
	}
}

void
AboutView::MouseDown(BPoint)
{
	Window()->PostMessage(B_QUIT_REQUESTED);
}

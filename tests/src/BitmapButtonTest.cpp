// The face button: which image it draws in each state, and which images it deletes.
#include "GameHarness.h"
#include "GameWidgetWindow.h"

#include <InterfaceDefs.h>

#include <memory>
#include <set>

using GamePixels::At;

namespace {

// A solid bitmap that notes its own deletion.
class TrackedBitmap : public BBitmap {
public:
	// BRect edges are inclusive, so a size of 24 gives bounds from 0 to 23. With no set given, the
	// bitmap's deletion goes unrecorded.
	TrackedBitmap(int32 size, rgb_color color, std::set<const void*>* deleted = NULL)
		:
		BBitmap(BRect(0, 0, size - 1, size - 1), B_RGBA32),
		fDeleted(deleted)
	{
		uint8* bits = static_cast<uint8*>(Bits());
		// B_RGBA32 stores its bytes as blue, green, red, alpha. At four bytes a pixel the rows
		// need no padding, so the image can be filled as one run of size * size pixels.
		for (int32 i = 0; i < size * size; i++) {
			bits[i * 4 + 0] = color.blue;
			bits[i * 4 + 1] = color.green;
			bits[i * 4 + 2] = color.red;
			bits[i * 4 + 3] = 255;
		}
	}

	~TrackedBitmap() override
	{
		// Only the address is kept, for comparing and not for following. The set must outlive the
		// bitmap, so the tests declare it first: locals are destroyed in reverse order.
		if (fDeleted != NULL)
			fDeleted->insert(this);
	}

private:
	std::set<const void*>* fDeleted;
};

// Every image has its own colour, so a single pixel from the middle of the button tells which one
// was drawn.
const rgb_color kUp = {200, 0, 0, 255};
const rgb_color kDown = {0, 200, 0, 255};
const rgb_color kUpFocus = {0, 0, 200, 255};
const rgb_color kDownFocus = {200, 200, 0, 255};
const rgb_color kDisabled = {200, 0, 200, 255};
const rgb_color kBlack = {0, 0, 0, 255};

// Leaves alpha out, so a grabbed pixel is judged by its colour alone.
bool
Same(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

}	// namespace


// One state of the button with the images it is given and the picture expected. The test looks at
// navigationOutline before blackOutline; with neither set, an expected image has to reach the
// corner.
struct DrawCase {
	const char*	name;
	bool		enabled;
	bool		pressed;
	bool		focused;
	bool		withImage;		// the image this state would draw first is present
	bool		withFocusImages;
	// What is expected: the centre's colour, or none for "only the outline".
	const rgb_color* centre;
	bool		navigationOutline;
	bool		blackOutline;
};

class BitmapButtonDrawTest : public testing::TestWithParam<DrawCase> {
protected:
	void SetUp() override
	{
		ResetGlobals();
		fGame.StartBare();
	}

	void TearDown() override { fGame.Stop(); }

	GameHarness fGame;
};

TEST_P(BitmapButtonDrawTest, DrawsTheImageOfItsState)
{
	const DrawCase& test = GetParam();
	GameWidgetWindow* window = new GameWidgetWindow();
	BitmapButton* button = NULL;
	window->Call([&]() {
		// Without withImage, only the image the state would draw first is left out. For an
		// enabled, unpressed button withUp is false and withDown true; pressed, it is the other
		// way round. A disabled button gets both, so the missing one is the disabled image, and
		// drawing up or down in its place would be noticed.
		bool withUp = test.withImage || test.pressed || !test.enabled;
		bool withDown = test.withImage || !test.pressed || !test.enabled;
		// The frame from 10 to 33 is 24 pixels each way, the size of the images. The button owns
		// its images here (the true argument), so nothing in the test deletes them.
		button = new BitmapButton(BRect(10, 10, 33, 33), "face",
			withUp ? new TrackedBitmap(24, kUp) : NULL,
			withDown ? new TrackedBitmap(24, kDown) : NULL,
			new BMessage('face'), true, B_FOLLOW_LEFT | B_FOLLOW_TOP,
			B_WILL_DRAW | B_NAVIGABLE);
		if (test.withFocusImages)
			button->SetFocusBitmaps(new TrackedBitmap(24, kUpFocus),
				new TrackedBitmap(24, kDownFocus));
		// An enabled button gets no disabled image, whatever withImage says.
		if (!test.enabled && test.withImage)
			button->SetDisabledBitmap(new TrackedBitmap(24, kDisabled));
		window->AddChild(button);
		button->SetHighColor(kBlack);
		button->SetEnabled(test.enabled);
		button->SetValue(test.pressed ? B_CONTROL_ON : B_CONTROL_OFF);
		// A view can take the focus only once it is in a window, so this has to follow AddChild().
		if (test.focused)
			button->MakeFocus(true);
		button->Invalidate();
	});
	window->Show();
	ASSERT_TRUE(fGame.Idle());
	{
		BAutolock lock(window);
		// Guards the setup: if the focus differed from what the case asks for, the pixels below
		// would be judged against the wrong state. The block ends the lock before the window is
		// grabbed.
		ASSERT_EQ(button->IsFocus(), test.focused);
	}

	std::unique_ptr<BBitmap> grab(fGame.Display()->GrabWindow(window));
	ASSERT_NE(grab, nullptr);
	// Window coordinates: (22, 22) lies inside the button, (10, 10) is its top left pixel and (33,
	// 20) is on its last column. An outline shows at the last two but not at the first.
	rgb_color centre = At(grab.get(), 22, 22);
	rgb_color corner = At(grab.get(), 10, 10);
	rgb_color edge = At(grab.get(), 33, 20);

	if (test.centre != NULL) {
		EXPECT_TRUE(Same(centre, *test.centre));
	} else {
		// With no image expected, the centre must match none of the five, so falling back to
		// another state's image fails too.
		for (rgb_color image : {kUp, kDown, kUpFocus, kDownFocus, kDisabled})
			EXPECT_FALSE(Same(centre, image));
	}
	if (test.navigationOutline) {
		EXPECT_TRUE(Same(corner, ui_color(B_KEYBOARD_NAVIGATION_COLOR)));
		EXPECT_TRUE(Same(edge, ui_color(B_KEYBOARD_NAVIGATION_COLOR)));
	} else if (test.blackOutline) {
		EXPECT_TRUE(Same(corner, kBlack));
		EXPECT_TRUE(Same(edge, kBlack));
	} else if (test.centre != NULL) {
		// No outline is expected, so the image's own colour at the corner shows that nothing was
		// drawn over it.
		EXPECT_TRUE(Same(corner, *test.centre));
	}
}

// The rows show the order of choice. Disabled wins over pressed, even with focus images present. A
// focused button with focus images draws them without an outline; lacking them, it draws the plain
// image inside the navigation outline, and lacking that too, the outline alone. The name becomes
// part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(States, BitmapButtonDrawTest, testing::Values(
	DrawCase{"DisabledImage", false, false, false, true, false, &kDisabled, false, false},
	DrawCase{"DisabledOutline", false, false, false, false, false, NULL, false, true},
	DrawCase{"DisabledPressedImage", false, true, false, true, true, &kDisabled,
		false, false},
	DrawCase{"PressedFocusImage", true, true, true, true, true, &kDownFocus, false, false},
	DrawCase{"PressedFocusFallback", true, true, true, true, false, &kDown, true, false},
	DrawCase{"PressedFocusNoImage", true, true, true, false, false, NULL, true, false},
	DrawCase{"Pressed", true, true, false, true, true, &kDown, false, false},
	DrawCase{"PressedOutline", true, true, false, false, false, NULL, false, true},
	DrawCase{"UpFocusImage", true, false, true, true, true, &kUpFocus, false, false},
	DrawCase{"UpFocusFallback", true, false, true, true, false, &kUp, true, false},
	DrawCase{"Up", true, false, false, true, true, &kUp, false, false},
	DrawCase{"UpOutline", true, false, false, false, false, NULL, false, true}),
	[](const testing::TestParamInfo<DrawCase>& test) { return test.param.name; });


// The same bitmap may fill several roles at once when the button only borrows it, as &other does
// in SetBitmaps().
TEST(BitmapButtonTest, BorrowedImagesAreNeverDeleted)
{
	std::set<const void*> deleted;
	TrackedBitmap up(24, kUp, &deleted);
	TrackedBitmap down(24, kDown, &deleted);
	TrackedBitmap other(24, kUpFocus, &deleted);
	{
		BitmapButton button(BRect(0, 0, 23, 23), "face", &up, &down, NULL, false,
			B_FOLLOW_NONE, B_WILL_DRAW);
		button.SetBitmaps(&other, &other);
		button.SetDisabledBitmap(&up);
		button.SetFocusBitmaps(&down, &other);
		button.SetBitmaps(&up, &down);
	}
	// Checked after the button is gone but while the three bitmaps still exist; their own
	// destructors add them to the set when the test ends.
	EXPECT_TRUE(deleted.empty());
}

// Follows the set through each step: empty after the first disabled image, two after SetBitmaps(),
// three after the second disabled image, and all eight once the button is deleted.
TEST(BitmapButtonTest, OwnedImagesAreDeletedWhenReplacedOrDestroyed)
{
	std::set<const void*> deleted;
	auto* up = new TrackedBitmap(24, kUp, &deleted);
	auto* down = new TrackedBitmap(24, kDown, &deleted);
	auto* up2 = new TrackedBitmap(24, kUp, &deleted);
	auto* down2 = new TrackedBitmap(24, kDown, &deleted);
	auto* disabled = new TrackedBitmap(24, kDisabled, &deleted);
	auto* disabled2 = new TrackedBitmap(24, kDisabled, &deleted);
	auto* focusUp = new TrackedBitmap(24, kUpFocus, &deleted);
	auto* focusDown = new TrackedBitmap(24, kDownFocus, &deleted);

	auto* button = new BitmapButton(BRect(0, 0, 23, 23), "face", up, down, NULL, true,
		B_FOLLOW_NONE, B_WILL_DRAW);
	button->SetDisabledBitmap(disabled);
	EXPECT_TRUE(deleted.empty());

	button->SetBitmaps(up2, down2);
	EXPECT_EQ(deleted, (std::set<const void*>{up, down}));

	button->SetDisabledBitmap(disabled2);
	EXPECT_EQ(deleted.count(disabled), 1u);
	EXPECT_EQ(deleted.size(), 3u);

	// No focus images were set before, so nothing is replaced and the count stays at 3.
	button->SetFocusBitmaps(focusUp, focusDown);
	EXPECT_EQ(deleted.size(), 3u);
	EXPECT_EQ(button->UpFocusBitmap(), focusUp);
	EXPECT_EQ(button->DownFocusBitmap(), focusDown);

	delete button;
	EXPECT_EQ(deleted, (std::set<const void*>{up, down, up2, down2, disabled, disabled2,
		focusUp, focusDown}));
}

// The set must hold the down image and nothing else; the NULL up image is passed over.
TEST(BitmapButtonTest, OwnedButtonWithMissingImagesDeletesWhatIsThere)
{
	std::set<const void*> deleted;
	auto* down = new TrackedBitmap(24, kDown, &deleted);
	delete new BitmapButton(BRect(0, 0, 23, 23), "face", NULL, down, NULL, true,
		B_FOLLOW_NONE, B_WILL_DRAW);
	EXPECT_EQ(deleted, (std::set<const void*>{down}));
}

// The up image decides the size before the down image: with 32 and 24 pixels given, the bounds end
// at 31. The disabled image counts when it is the only one. Each button starts at another size
// than its image, so a call that did nothing would fail.
TEST(BitmapButtonTest, ResizeToPreferredFitsTheFirstImagePresent)
{
	TrackedBitmap big(32, kUp);
	TrackedBitmap small(24, kDown);
	TrackedBitmap tiny(16, kDisabled);

	BitmapButton downOnly(BRect(0, 0, 9, 9), "a", NULL, &small, NULL, false, B_FOLLOW_NONE,
		B_WILL_DRAW);
	downOnly.ResizeToPreferred();
	EXPECT_EQ(downOnly.Bounds(), BRect(0, 0, 23, 23));

	BitmapButton both(BRect(0, 0, 9, 9), "b", &big, &small, NULL, false, B_FOLLOW_NONE,
		B_WILL_DRAW);
	both.ResizeToPreferred();
	EXPECT_EQ(both.Bounds(), BRect(0, 0, 31, 31));

	BitmapButton disabledOnly(BRect(0, 0, 9, 9), "c", NULL, NULL, NULL, false,
		B_FOLLOW_NONE, B_WILL_DRAW);
	disabledOnly.SetDisabledBitmap(&tiny);
	disabledOnly.ResizeToPreferred();
	EXPECT_EQ(disabledOnly.Bounds(), BRect(0, 0, 15, 15));

	// With no image at all the button keeps its size. Width and height differ, so a change to
	// either would show.
	BitmapButton none(BRect(0, 0, 9, 19), "d", NULL, NULL, NULL, false, B_FOLLOW_NONE,
		B_WILL_DRAW);
	none.ResizeToPreferred();
	EXPECT_EQ(none.Bounds(), BRect(0, 0, 9, 19));
}


// Counts how often the window is presented to tell a needed redraw from a needless one. The images
// are members and only borrowed by the button, so they must live until the game has stopped.
class BitmapButtonRedrawTest : public testing::Test {
protected:
	void SetUp() override
	{
		ResetGlobals();
		fGame.StartBare();
		fWindow = new GameWidgetWindow();
		fWindow->Call([this]() {
			fButton = new BitmapButton(BRect(10, 10, 33, 33), "face", &fUp, &fDown, NULL,
				false, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
			fWindow->AddChild(fButton);
		});
		fWindow->Show();
		fGame.Idle();
	}

	// Runs before the fixture's members are destroyed, so the images are still there while the
	// game stops.
	void TearDown() override { fGame.Stop(); }

	// Returns how many times the window was presented because of the code; 0 means no redraw. The
	// first Idle() keeps earlier drawing out of the count, and the second lets the redraw happen
	// before the count is read again.
	int32 PresentsAfter(std::function<void()> code)
	{
		fGame.Idle();
		BPrivate::HeadlessSurfaceInfo info;
		fGame.Display()->GetSurfaceInfo(fWindow, &info);
		int32 before = info.presents;
		fWindow->Call(std::move(code));
		fGame.Idle();
		fGame.Display()->GetSurfaceInfo(fWindow, &info);
		return info.presents - before;
	}

	rgb_color Centre()
	{
		std::unique_ptr<BBitmap> grab(fGame.Display()->GrabWindow(fWindow));
		return At(grab.get(), 22, 22);
	}

	GameHarness fGame;
	GameWidgetWindow* fWindow = NULL;
	BitmapButton* fButton = NULL;
	TrackedBitmap fUp{24, kUp};
	TrackedBitmap fDown{24, kDown};
	TrackedBitmap fOther{24, kUpFocus};
	TrackedBitmap fFocus{24, kDownFocus};
};

// The colours only identify bitmaps here: kUpFocus is fOther used as the up image and kDownFocus
// is fFocus used as the disabled one. No focus image is set.
TEST_F(BitmapButtonRedrawTest, ImageChangesRedrawOnlyWhenTheyShow)
{
	EXPECT_GT(PresentsAfter([this]() { fButton->SetBitmaps(&fOther, &fDown); }), 0);
	EXPECT_TRUE(Same(Centre(), kUpFocus));

	// Not shown while enabled: no redraw.
	EXPECT_EQ(PresentsAfter([this]() { fButton->SetDisabledBitmap(&fFocus); }), 0);

	// Disabling brings up the image that was set without a redraw, so skipping the redraw did not
	// lose it.
	fWindow->Call([this]() { fButton->SetEnabled(false); });
	fGame.Idle();
	EXPECT_TRUE(Same(Centre(), kDownFocus));
	// Not shown while disabled: no redraw, the disabled image stays.
	EXPECT_EQ(PresentsAfter([this]() { fButton->SetBitmaps(&fUp, &fDown); }), 0);
	EXPECT_TRUE(Same(Centre(), kDownFocus));
}

TEST_F(BitmapButtonRedrawTest, FocusImagesRedrawWhenTheyChangeWhatIsShown)
{
	// Unfocused, focus images do not show.
	EXPECT_EQ(PresentsAfter([this]() { fButton->SetFocusBitmaps(&fOther, &fFocus); }), 0);

	fWindow->Call([this]() { fButton->MakeFocus(true); });
	fGame.Idle();
	EXPECT_TRUE(Same(Centre(), kUpFocus));

	// Swaps the two focus images while the button is focused and up, so the visible one goes from
	// fOther to fFocus.
	EXPECT_GT(PresentsAfter([this]() { fButton->SetFocusBitmaps(&fFocus, &fOther); }), 0);
	EXPECT_TRUE(Same(Centre(), kDownFocus));
}

/*
 * Lists the best time of each level in two columns, labels and score lines, above the buttons.
 * UpdateLabels turns the records in gBestTimes into text, fits each line to the screen through
 * ShowLine and then sizes the window to the widest line. It runs once during construction and
 * again after a reset, and must be called with the window locked once that is shown.
 */
#include "ScoreWindow.h"

#include "CustomWindow.h"
#include "Globals.h"

#include <Button.h>
#include <Font.h>
#include <Screen.h>
#include <String.h>
#include <StringView.h>

#include <algorithm>

namespace {

// Text the score lines are created with; UpdateLabels replaces it before the window is shown.
const char* const kFreshLine = "Anonymous, 999 seconds";

BString
ScoreLine(const HighScore& record)
{
	uint16 time;
	BString name;
	record.Get(&time, &name);
	BString line(name);
	line << ", " << static_cast<uint32>(time) << " seconds";
	return line;
}

// The right edge a score line may reach so that the window, its margin included, still fits
// the main screen.
float
RightmostLineEdge(float margin)
{
	// Read afresh on each call, so a changed resolution counts. A screen from 0 to 1023 with a
	// margin of 20 gives 1003.
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	return screen.right - screen.left - margin;
}

// Sets a line and sizes it to its text; a line too long for the screen (a name can be of
// any length) is shortened with an ellipsis where it is shown, and only there.
void
ShowLine(BStringView* view, const BString& text, float margin)
{
	view->SetText(text.String());
	view->ResizeToPreferred();
	// With the edge at 1003 and the line starting at 200, 803 remain for the text. A line that
	// starts at or past the edge has no room to shorten into and keeps its full text.
	float room = RightmostLineEdge(margin) - view->Frame().left;
	if (view->Frame().right <= RightmostLineEdge(margin) || room <= 0)
		return;
	BFont font;
	view->GetFont(&font);
	// TruncateString changes the string it is given, so it works on a copy.
	BString shortened(text);
	font.TruncateString(&shortened, B_TRUNCATE_END, room);
	view->SetText(shortened.String());
	// Sized again because UpdateLabels reads the frame to find the window's width.
	view->ResizeToPreferred();
}

BStringView*
MakeLine(const char* name, const char* text)
{
	// The tiny frame only sets the position; callers size the view to its text and must add it to
	// a parent, which then owns it.
	return new BStringView(BRect(10, 10, 11, 11), name, text, B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW);
}

}	// namespace

ScoreWindow::ScoreWindow()
	:
	ZWindow(BRect(100, 100, 400, 300), "Best Times", B_TITLED_WINDOW,
		B_NOT_ZOOMABLE | B_NOT_RESIZABLE, B_CURRENT_WORKSPACE)
{
	AddCommonFilter(new EscapeCancelFilter());
	BView* background = GetBackgroundView();

	BStringView* beginnerLabel = MakeLine("beglabel", "Beginner:");
	BStringView* intermediateLabel = MakeLine("intlabel", "Intermediate:");
	BStringView* expertLabel = MakeLine("explabel", "Expert:");
	for (BStringView* label : {beginnerLabel, intermediateLabel, expertLabel}) {
		// The font comes before the sizing, since bold text is wider.
		label->SetFont(be_bold_font, B_FONT_ALL);
		label->ResizeToPreferred();
	}
	// With labels 16 high the rows start at 10, 36 and 62.
	intermediateLabel->MoveBy(0, intermediateLabel->Bounds().Height() + 10);
	expertLabel->MoveBy(0, expertLabel->Bounds().Height() * 2 + 20);
	background->AddChild(beginnerLabel);
	background->AddChild(intermediateLabel);
	background->AddChild(expertLabel);

	float scoreLeft = intermediateLabel->Frame().right + 50;
	fBeginnerScore = MakeLine("begscore", kFreshLine);
	fIntermediateScore = MakeLine("intscore", kFreshLine);
	fExpertScore = MakeLine("expscore", kFreshLine);
	BStringView* labels[] = {beginnerLabel, intermediateLabel, expertLabel};
	BStringView* scores[] = {fBeginnerScore, fIntermediateScore, fExpertScore};
	for (int i = 0; i < 3; i++) {
		// The left edge must be final before UpdateLabels, as ShowLine works out the room from it.
		scores[i]->MoveTo(scoreLeft, labels[i]->Frame().top);
		scores[i]->ResizeToPreferred();
		background->AddChild(scores[i]);
	}

	// No close button exists yet, so the height set here leaves it out; the ResizeTo at the end
	// adds it.
	UpdateLabels();

	BButton* reset = new BButton(BRect(0, 0, 1, 1), "reset", "Reset Times",
		new BMessage(M_RESET_SCORES), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM,
		B_WILL_DRAW | B_NAVIGABLE);
	reset->ResizeToPreferred();
	background->AddChild(reset);

	BButton* close = new BButton(reset->Frame(), "close", "Close",
		new BMessage(B_QUIT_REQUESTED), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM,
		B_WILL_DRAW | B_NAVIGABLE);
	// Placed against the present bounds; following right and bottom keeps the gap of 10 through
	// later resizes.
	close->MoveTo(Bounds().right - close->Bounds().Width() - 10,
		Bounds().bottom - close->Bounds().Height() - 10);
	background->AddChild(close);

	reset->MoveTo(close->Frame().left - 10 - reset->Bounds().Width(), close->Frame().top);

	// The widest line sets the width, so that no line is cut off.
	ResizeTo(std::max({fBeginnerScore->Frame().right, fIntermediateScore->Frame().right,
			fExpertScore->Frame().right}) + 10,
		fExpertScore->Frame().bottom + 20 + close->Bounds().Height());

	MakeCenteredOnShow(true);
	close->MakeDefault(true);
}

void
ScoreWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case M_RESET_SCORES:
			for (int level = DIFFICULTY_BEGINNER; level <= DIFFICULTY_EXPERT; level++)
				gBestTimes[level].Reset();
			UpdateLabels();
			break;

		default:
			BWindow::MessageReceived(message);
			break;
	}
}

void
ScoreWindow::UpdateLabels()
{
	// In the order of the levels, as the index also picks the record in gBestTimes.
	BStringView* scores[] = {fBeginnerScore, fIntermediateScore, fExpertScore};
	for (int level = 0; level < 3; level++)
		ShowLine(scores[level], ScoreLine(gBestTimes[level]), 20);

	BView* close = FindView("close");
	// The same 20 is passed to ShowLine as the margin, so a shortened line and its margin just fit
	// the screen.
	float width = std::max({fBeginnerScore->Frame().right, fIntermediateScore->Frame().right,
		fExpertScore->Frame().right}) + 20;
	float height = fExpertScore->Frame().bottom + 20
		+ (close != nullptr ? close->Bounds().Height() : 0);
	ResizeTo(width, height);
}

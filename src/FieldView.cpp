#include "FieldView.h"

#include <Alert.h>
#include <Bitmap.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <OS.h>
#include <PlaySound.h>
#include <Window.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "GameStyle.h"
#include "Globals.h"
#include "MainWindow.h"

namespace {

const rgb_color kPauseBackground = {128, 128, 128, 255};
const rgb_color kPauseText = {0, 0, 255, 255};
const rgb_color kDimming = {64, 64, 64, 72};
const rgb_color kCheatTint = {255, 0, 0, 64};

const char* kFlagLimitText = "You already have as many flags as there are mines. "
	"Unflag a tile before trying to flag another one.";

struct Board {
	uint16 width;
	uint16 height;
	uint16 mines;
};

}	// namespace


FieldView::FieldView(int32 difficulty)
	:
	BView(BRect(0, 0, 1, 1), "fieldview", B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE),
	fBoard(NULL),
	fPressed(false),
	fButtons(0),
	fSelection(0, 0),
	fFlagCount(0),
	fWindow(NULL),
	fPaused(false),
	fDimmedGeneration(0)
{
	SetDifficulty(static_cast<uint8>(difficulty & 0xff));
	SetDrawingMode(B_OP_ALPHA);

	SetSoundRefs();
}


FieldView::~FieldView()
{
	delete fBoard;
}


void
FieldView::AttachedToWindow()
{
	BView::AttachedToWindow();
	// A stand-in window in a test is not a MainWindow; faces then go nowhere.
	fWindow = dynamic_cast<MainWindow*>(Window());
}


void
FieldView::SetDifficulty(uint8 code)
{
	static const Board kBoards[3] = {{8, 8, 10}, {16, 16, 40}, {30, 16, 99}};
	if (code > DIFFICULTY_CUSTOM)
		return;
	if (code == DIFFICULTY_CUSTOM)
		SetBoard(gCustomWidth, gCustomHeight, gCustomMines);
	else
		SetBoard(kBoards[code].width, kBoards[code].height, kBoards[code].mines);
}


void
FieldView::SetBoard(uint16 width, uint16 height, uint16 mines)
{
	delete fBoard;
	fBoard = NULL;

	if (width < 2)
		width = 2;
	if (height < 2)
		height = 2;

	fBoard = new Minefield(width, height);
	fBoard->Reset(mines);
	_FitToBoard();

	gGameState = GAME_NOT_STARTED;
	fFlagCount = 0;

	if (Window() != NULL)
		_Post(M_SIZE_CHANGED);
	Invalidate();
}


bool
FieldView::_Contains(const IntPoint& point) const
{
	return point.x < fBoard->Width() && point.y < fBoard->Height();
}


void
FieldView::_InvalidateTile(const IntPoint& point)
{
	Invalidate(gGameStyle->TileRect(point.x, point.y));
}


bool
FieldView::_AllClosed() const
{
	for (uint16 y = 0; y < fBoard->Height(); y++) {
		for (uint16 x = 0; x < fBoard->Width(); x++) {
			if (fBoard->GetState(x, y) != BOX_CLOSED)
				return false;
		}
	}
	return true;
}


// The tile and its neighbours inside the board.
void
FieldView::_InvalidateBlock(const IntPoint& point)
{
	uint16 left = point.x > 0 ? point.x - 1 : 0;
	uint16 top = point.y > 0 ? point.y - 1 : 0;
	uint16 right = std::min<uint16>(point.x + 1, fBoard->Width() - 1);
	uint16 bottom = std::min<uint16>(point.y + 1, fBoard->Height() - 1);
	// The union of the corner tiles covers the gaps between the tiles too.
	Invalidate(gGameStyle->TileRect(left, top) | gGameStyle->TileRect(right, bottom));
}


void
FieldView::_UpdateNow()
{
	if (Window() != NULL)
		Window()->UpdateIfNeeded();
}


void
FieldView::_Post(uint32 what)
{
	if (Window() != NULL)
		Window()->PostMessage(what);
}


void
FieldView::_SetFace(int32 face)
{
	if (fWindow != NULL)
		fWindow->SetFace(face);
}


void
FieldView::_Play(const entry_ref& sound)
{
	play_sound(&sound, true, false, true);
}


// Opens a closed tile, or hits it when it holds a mine.
void
FieldView::_OpenOrHit(const IntPoint& point)
{
	if (fBoard->IsMine(point)) {
		fBoard->SetState(point, BOX_HIT);
		DoLose();
	} else
		fBoard->SetState(point, BOX_OPEN);
}


void
FieldView::OpenBox(const IntPoint& point)
{
	if (!_Contains(point))
		return;
	if (fBoard->GetState(point) == BOX_CLOSED)
		_OpenOrHit(point);
	_InvalidateTile(point);
}


void
FieldView::ClickBox(const IntPoint& point)
{
	if (!_Contains(point))
		return;
	if (fBoard->TileDigit(point) != 0)
		OpenBox(point);
	else {
		FloodReveal(point);
		_UpdateNow();
	}
}


// Depth-first like a recursive flood, but from an explicit stack so that no board is large
// enough to overflow the thread's stack. Each frame remembers which neighbour comes next, so
// tiles are visited in exactly the recursive order.
void
FieldView::FloodReveal(IntPoint point)
{
	if (!_Contains(point))
		return;

	struct Frame {
		IntPoint	tile;
		uint8		next;
	};

	if (fBoard->GetState(point) == BOX_CLOSED)
		_OpenOrHit(point);
	_InvalidateTile(point);

	std::vector<Frame> stack;
	stack.push_back({point, 0});
	while (!stack.empty()) {
		Frame& frame = stack.back();
		if (frame.next == Minefield::kNeighbourCount) {
			stack.pop_back();
			continue;
		}
		IntPoint neighbour;
		if (!fBoard->Neighbour(frame.tile, frame.next++, &neighbour))
			continue;
		if (fBoard->GetState(neighbour) != BOX_CLOSED)
			continue;
		if (fBoard->TileDigit(neighbour) == 0) {
			// The recursive step: the neighbour opens itself, then walks its own neighbours.
			_OpenOrHit(neighbour);
			_InvalidateTile(neighbour);
			stack.push_back({neighbour, 0});
		} else {
			_OpenOrHit(neighbour);
			_InvalidateTile(neighbour);
		}
	}
}


void
FieldView::NumberReveal(IntPoint point)
{
	if (!_Contains(point) || fBoard->GetState(point) != BOX_OPEN) {
		if (_Contains(point))
			_InvalidateTile(point);
		return;
	}

	uint8 flags = 0;
	fBoard->ForEachNeighbour(point, [&](const IntPoint& neighbour) {
		if (fBoard->GetState(neighbour) == BOX_FLAGGED)
			flags++;
	});
	if (fBoard->TileDigit(point) != flags)
		return;

	fBoard->ForEachNeighbour(point, [&](const IntPoint& target) {
		if (fBoard->TileDigit(target) != 0)
			OpenBox(target);
		else {
			FloodReveal(target);
			_UpdateNow();
		}
	});
}


void
FieldView::ToggleBox(const IntPoint& point)
{
	if (!_Contains(point))
		return;

	switch (fBoard->GetState(point)) {
		case BOX_CLOSED:
			if (fFlagCount >= MineCount()) {
				BAlert* alert = new BAlert("Talvane", kFlagLimitText, "OK", NULL, NULL,
					B_WIDTH_AS_USUAL, B_INFO_ALERT);
				alert->Go();
				break;
			}
			fBoard->SetState(point, BOX_FLAGGED);
			fFlagCount++;
			_Post(M_UPDATE_COUNT);
			if (fFlagCount == MineCount() && CheckWin())
				DoWin();
			break;

		case BOX_FLAGGED:
			fBoard->SetState(point, BOX_QUESTION);
			fFlagCount--;
			_Post(M_UPDATE_COUNT);
			break;

		case BOX_QUESTION:
			fBoard->SetState(point, BOX_CLOSED);
			break;

		default:
			break;
	}
	_InvalidateTile(point);
}


bool
FieldView::CheckWin()
{
	for (uint16 y = 0; y < fBoard->Height(); y++) {
		for (uint16 x = 0; x < fBoard->Width(); x++) {
			if (fBoard->GetState(x, y) == BOX_FLAGGED && !fBoard->IsMine(x, y))
				return false;
		}
	}
	return true;
}


void
FieldView::DoWin()
{
	if (gPlaySounds)
		_Play(fWinSound);
	gGameState = GAME_OVER;
	_SetFace(FACE_WIN);
	Invalidate();
}


void
FieldView::DoLose()
{
	if (gPlaySounds)
		_Play(fLoseSound);
	_SetFace(FACE_LOSE);
	gGameState = GAME_OVER;

	int32 area = static_cast<int32>(fBoard->Width()) * fBoard->Height();
	int32 delay = 300000 / area - 580;
	// The pauses are kept to one schedule, so a thread that wakes late does not stretch
	// the whole reveal: every tile still shows at its own moment.
	bigtime_t nextTile = system_time();

	for (uint16 y = 0; y < fBoard->Height(); y++) {
		for (uint16 x = 0; x < fBoard->Width(); x++) {
			IntPoint tile(x, y);
			bool mine = fBoard->IsMine(tile);
			switch (fBoard->GetState(tile)) {
				case BOX_CLOSED:
				case BOX_QUESTION:
					fBoard->SetState(tile, mine ? BOX_MINE : BOX_OPEN);
					break;
				case BOX_FLAGGED:
					fBoard->SetState(tile, mine ? BOX_MINE : BOX_NOT_MINE);
					break;
				default:
					break;
			}
			if (area <= 499) {
				_InvalidateTile(tile);
				_UpdateNow();
				if (delay > 100) {
					nextTile += delay;
					snooze_until(nextTile, B_SYSTEM_TIMEBASE);
				}
			}
		}
	}
	if (area >= 500)
		Invalidate();
}


void
FieldView::DoSonar(IntPoint point)
{
	fBoard->FireSonar(point);
	// Only the probed block changes; redrawing the whole board would cost a large one
	// several frames.
	_InvalidateBlock(point);
	_Post(M_SONAR_PENALTY);
	fFlagCount = fBoard->TilesInState(BOX_FLAGGED);
	_Post(M_UPDATE_COUNT);
}


void
FieldView::SetPauseMode(bool paused)
{
	fPaused = paused;
	Invalidate();
}


uint16
FieldView::MineCount()
{
	return fBoard->MineCount();
}


uint16
FieldView::FlagCount()
{
	return fFlagCount;
}


int8
FieldView::GetGameState() const
{
	return gGameState;
}


void
FieldView::SetSoundRefs()
{
	static const char* kNames[3] = {"win.ogg", "lose.ogg", "click.ogg"};
	entry_ref* refs[3] = {&fWinSound, &fLoseSound, &fClickSound};
	// The sounds of the listed theme of the current name: the built-in set, named
	// "Default", takes those of a theme folder of that name.
	BString folder = gGameStyle->StyleFolder(gGameStyle->StyleName());
	for (int i = 0; i < 3; i++) {
		*refs[i] = entry_ref();
		if (folder.Length() == 0)
			continue;
		BString path(folder);
		path << "/" << kNames[i];
		BEntry entry(path.String(), false);
		entry.GetRef(refs[i]);
	}
}


void
FieldView::_FitToBoard()
{
	BRect tile = gGameStyle->TileSize();
	ResizeTo((tile.Width() + 1) * fBoard->Width() - 1,
		(tile.Height() + 1) * fBoard->Height() - 1);
}


void
FieldView::TileSizeChanged()
{
	_FitToBoard();
	Invalidate();
}


void
FieldView::StyleChanged()
{
	SetSoundRefs();
	_FitToBoard();
	gGameState = GAME_NOT_STARTED;
	if (Window() != NULL)
		_Post(M_SIZE_CHANGED);
	Invalidate();
}


// #pragma mark - drawing


void
FieldView::Draw(BRect updateRect)
{
	BRect bounds = Bounds();

	if (fPaused) {
		SetHighColor(kPauseBackground);
		FillRect(bounds);
		SetHighColor(kPauseText);
		SetDrawingMode(B_OP_ALPHA);

		BFont font(be_plain_font);
		font.SetSize(28.0);
		font_height height;
		font.GetHeight(&height);
		float width = font.StringWidth("PAUSED");
		SetFont(&font, B_FONT_ALL);

		float y1 = bounds.Height() / 3 + height.ascent;
		DrawString("PAUSED", BPoint((bounds.Width() - width) * 0.5f, y1));

		SetFont(be_plain_font, B_FONT_ALL);
		const char* resume = "Click to resume";
		DrawString(resume, BPoint((bounds.Width() - StringWidth(resume)) * 0.5f,
			y1 + height.descent + height.leading + 10));
		return;
	}

	BRect tile = gGameStyle->TileSize();
	int32 pitchX = static_cast<int32>(std::ceil(tile.Width())) + 1;
	int32 pitchY = static_cast<int32>(std::ceil(tile.Height())) + 1;

	// Negative edges (an update reaching left of or above the view) start at the first tile.
	uint16 firstColumn = static_cast<uint16>(std::max(0.0f, updateRect.left) / pitchX);
	uint16 lastColumn = static_cast<uint16>(std::max(0.0f, updateRect.right) / pitchX);
	uint16 firstRow = static_cast<uint16>(std::max(0.0f, updateRect.top) / pitchY);
	uint16 lastRow = static_cast<uint16>(std::max(0.0f, updateRect.bottom) / pitchY);
	if (lastColumn > fBoard->Width() - 1)
		lastColumn = fBoard->Width() - 1;
	if (lastRow > fBoard->Height() - 1)
		lastRow = fBoard->Height() - 1;

	// A finished game is dimmed tile by tile: the tiles cover the field, and a tile whose
	// sprite is opaque is drawn dimmed in one pass.
	bool dimmed = gGameState == GAME_OVER;
	for (uint32 row = firstRow; row <= lastRow; row++) {
		for (uint32 column = firstColumn; column <= lastColumn; column++) {
			bool down = fPressed && fSelection.x == column && fSelection.y == row;
			DrawBox(static_cast<uint16>(column), static_cast<uint16>(row), down, dimmed);
		}
	}
}


void
FieldView::DrawBox(uint16 x, uint16 y, bool down, bool dimmed)
{
	BoxState state = fBoard->GetState(x, y);
	BRect rect = gGameStyle->TileRect(x, y);

	BBitmap* sprite = NULL;
	switch (state) {
		case BOX_CLOSED:
			sprite = down ? gGameStyle->BoxDownSprite() : gGameStyle->BoxSprite();
			break;
		case BOX_FLAGGED:
			sprite = gGameStyle->FlagSprite();
			break;
		case BOX_QUESTION:
			sprite = gGameStyle->QuestionSprite();
			break;
		case BOX_OPEN:
		{
			uint8 digit = fBoard->TileDigit(x, y);
			sprite = digit == 0 ? gGameStyle->BaseSprite() : gGameStyle->NumberSprite(digit);
			break;
		}
		case BOX_HIT:
			sprite = gGameStyle->HitSprite();
			break;
		case BOX_MINE:
			sprite = gGameStyle->MineSprite();
			break;
		case BOX_NOT_MINE:
			sprite = gGameStyle->NotMineSprite();
			break;
	}
	bool tinted = gCheatMode && fBoard->IsMine(x, y);
	BBitmap* dimmedSprite = _DimmedSprite(sprite);
	if (dimmedSprite != NULL) {
		// An opaque sprite over the field's opaque colour: copying it gives the pixels
		// blending would, without the blending.
		SetDrawingMode(B_OP_COPY);
		DrawBitmap(dimmed && !tinted ? dimmedSprite : sprite, rect);
		SetDrawingMode(B_OP_ALPHA);
		if (dimmed && !tinted)
			return;
	} else if (sprite != NULL)
		DrawBitmap(sprite, rect);
	if (tinted) {
		SetHighColor(kCheatTint);
		FillRect(rect);
	}
	if (dimmed) {
		SetHighColor(kDimming);
		FillRect(rect);
	}
}


// The sprite with the dimming laid over it as the drawing would lay it (straight alpha,
// rounded), the same pixels in one pass; null when the sprite is not opaque, since what
// shows through it would have to be dimmed too (so null also tells a sprite to blend).
BBitmap*
FieldView::_DimmedSprite(BBitmap* sprite)
{
	if (sprite == NULL)
		return NULL;
	if (fDimmedGeneration != gGameStyle->SpriteGeneration()) {
		fDimmedSprites.clear();
		fDimmedGeneration = gGameStyle->SpriteGeneration();
	}
	auto found = fDimmedSprites.find(sprite);
	if (found != fDimmedSprites.end())
		return found->second.get();

	std::unique_ptr<BBitmap> result;
	color_space space = sprite->ColorSpace();
	if (sprite->IsValid() && (space == B_RGBA32 || space == B_RGB32)) {
		result = std::make_unique<BBitmap>(sprite->Bounds(), B_RGBA32);
		int32 width = sprite->Bounds().IntegerWidth() + 1;
		int32 height = sprite->Bounds().IntegerHeight() + 1;
		const uint32 alpha = kDimming.alpha;
		const uint8 over[3] = {kDimming.blue, kDimming.green, kDimming.red};
		for (int32 y = 0; y < height && result != NULL; y++) {
			const uint8* from = static_cast<const uint8*>(sprite->Bits())
				+ y * sprite->BytesPerRow();
			uint8* to = static_cast<uint8*>(result->Bits()) + y * result->BytesPerRow();
			for (int32 x = 0; x < width; x++, from += 4, to += 4) {
				if (space == B_RGBA32 && from[3] != 255) {
					result.reset();
					break;
				}
				for (int channel = 0; channel < 3; channel++) {
					to[channel] = static_cast<uint8>((over[channel] * alpha
						+ from[channel] * (255 - alpha) + 127) / 255);
				}
				to[3] = 255;
			}
		}
	}
	BBitmap* dimmedSprite = result.get();
	fDimmedSprites[sprite] = std::move(result);
	return dimmedSprite;
}


// #pragma mark - pointer input


IntPoint
FieldView::_TileAt(const BPoint& point) const
{
	BRect tile = gGameStyle->TileSize();
	// Floored through a signed value, so any point left of or above the view (even by less
	// than a tile) wraps to a column or row no board has, never to the edge tile.
	int32 x = static_cast<int32>(std::floor(point.x / (tile.Width() + 1)));
	int32 y = static_cast<int32>(std::floor(point.y / (tile.Height() + 1)));
	return IntPoint(static_cast<uint16>(x), static_cast<uint16>(y));
}


void
FieldView::MouseDown(BPoint where)
{
	if (fPaused || gGameState == GAME_OVER)
		return;

	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
	fPressed = true;

	uint32 buttons = 0;
	GetMouse(&where, &buttons, true);
	fButtons = buttons;

	if (gGameState == GAME_NOT_STARTED) {
		_Post(M_START_TIMER);
		IntPoint tile = _TileAt(where);
		if (buttons == B_PRIMARY_MOUSE_BUTTON && _Contains(tile) && fBoard->IsMine(tile)) {
			fBoard->TeleportMine(tile);
			// A closed tile looks the same whatever lies under it: only the cheat tint, or
			// digits still open from before a theme switch, show where the mine went.
			if (gCheatMode || !_AllClosed())
				Invalidate();
		}
	}

	SelectTile(where);
	_SetFace(FACE_WORRY);
}


void
FieldView::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (fPressed && Bounds().Contains(where))
		SelectTile(where);
}


void
FieldView::MouseUp(BPoint where)
{
	if (fPaused)
		_Post(M_PAUSE_GAME);

	if (fPressed) {
		SelectTile(where);
		if (Bounds().Contains(where))
			InvokeTile(where, fButtons);
		fPressed = false;
		// The tile last drawn pressed gets its own look back, wherever the release was.
		if (_Contains(fSelection))
			_InvalidateTile(fSelection);
	}
}


void
FieldView::SelectTile(const BPoint& point)
{
	IntPoint old = fSelection;
	fSelection = _TileAt(point);
	Invalidate(gGameStyle->TileRect(old.x, old.y));
	Invalidate(gGameStyle->TileRect(fSelection.x, fSelection.y));
	_UpdateNow();
}


void
FieldView::InvokeTile(const BPoint& point, uint32 buttons)
{
	InvokeTile(_TileAt(point), buttons);
}


void
FieldView::InvokeTile(const IntPoint& point, uint32 buttons)
{
	if (!_Contains(point) || gGameState == GAME_OVER)
		return;

	_SetFace(FACE_SMILEY);

	if ((buttons & B_PRIMARY_MOUSE_BUTTON) != 0) {
		uint32 keys = modifiers();
		if ((buttons & B_SECONDARY_MOUSE_BUTTON) != 0 || (keys & B_SHIFT_KEY) != 0)
			NumberReveal(point);
		else if ((keys & B_COMMAND_KEY) != 0)
			DoSonar(point);
		else {
			ClickBox(point);
			if (gPlaySounds)
				_Play(fClickSound);
		}
	} else if (buttons == B_SECONDARY_MOUSE_BUTTON)
		ToggleBox(point);
	else if (buttons == B_TERTIARY_MOUSE_BUTTON)
		DoSonar(point);
}


IntPoint
FieldView::GetSelection() const
{
	return fSelection;
}

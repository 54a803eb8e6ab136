/*
 * Keeps plain UTF-8 text in one byte string, fText, and shows it in a single font and colour, with
 * an editable selection. Edits end in the virtual InsertText and DeleteText, which change the
 * string, move the selection offsets, rebuild the line table fLines through _Relayout and ask for
 * a redraw. Typing and pasting come in through _ReplaceSelection, and Insert calls InsertText
 * itself; both pass the text through _Filter first. Keys with an editing or moving role are looked
 * up in the table of _EditingKey. Offsets are byte positions at character starts, and scrolling is
 * kept in fScrollX and fScrollY, which drawing subtracts and hit testing adds back.
 */
#include <TextView.h>

#include <DisplayBackend.h>
#include <Message.h>
#include <Window.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "ControlLook.h"
#include <Utf8.h>

using namespace BPrivate;


BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
	uint32 flags)
	:
	BView(frame, name, resizingMode, flags)
{
	_Init(textRect, NULL, NULL);
}


BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
	const rgb_color* initialColor, uint32 resizingMode, uint32 flags)
	:
	BView(frame, name, resizingMode, flags)
{
	_Init(textRect, initialFont, initialColor);
}


BTextView::~BTextView()
{
}


// Both constructors end here. The fields must be set before _Relayout, which reads the text rect,
// the font and the wrapping flags.
void
BTextView::_Init(BRect textRect, const BFont* font, const rgb_color* color)
{
	fTextRect = textRect;
	fFont = font != NULL ? *font : *be_plain_font;
	fColor = color != NULL ? *color : ui_color(B_DOCUMENT_TEXT_COLOR);
	fSelStart = fSelEnd = fAnchor = 0;
	// In effect no limit, until SetMaxBytes sets one.
	fMaxBytes = INT32_MAX;
	fAlign = B_ALIGN_LEFT;
	fScrollX = fScrollY = 0;
	// Negative means that no column is remembered; the next vertical move then takes it from the
	// caret.
	fGoalX = -1;
	fSelectable = true;
	fEditable = true;
	fWordWrap = true;
	fStylable = false;
	fAutoindent = false;
	fResizable = false;
	fCaretVisible = true;
	fTracking = false;
	fActive = false;
	fSingleLine = false;
	SetFont(&fFont);
	SetViewColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	_Relayout();
}


// #pragma mark - hooks


void
BTextView::AttachedToWindow()
{
	BView::AttachedToWindow();
	// WindowActivated reports later changes, so the state at the time of attaching is read here.
	fActive = Window() != NULL && Window()->IsActive();
	SetLowColor(ViewColor());
	_Relayout();
}


void
BTextView::DetachedFromWindow()
{
	fTracking = false;
	BView::DetachedFromWindow();
}


float
BTextView::_Ascent() const
{
	font_height height;
	fFont.GetHeight(&height);
	return height.ascent;
}


// Each line is drawn in up to three runs: before, inside and after the selection. The highlight
// goes down first, so that the text lands on top of it.
void
BTextView::Draw(BRect updateRect)
{
	float lineHeight = LineHeight();
	float ascent = std::round(_Ascent());
	bool focused = IsFocus();
	rgb_color background = ViewColor();
	if (background == B_TRANSPARENT_COLOR)
		background = LowColor();
	rgb_color highlight = ui_color(B_CONTROL_HIGHLIGHT_COLOR);
	rgb_color selectedText = make_color(255, 255, 255);
	// Without the focus or in an inactive window the selection stays visible, but paler and with
	// the text in its normal colour.
	if (!focused || !fActive) {
		highlight = ControlLook::Mix(highlight, background, 0.6f);
		selectedText = fColor;
	}
	bool showSelection = fSelStart != fSelEnd && (fSelectable || fEditable);

	SetLowColor(background);
	for (int32 i = 0; i < static_cast<int32>(fLines.size()); i++) {
		const Line& line = fLines[i];
		float top = fTextRect.top + i * lineHeight - fScrollY;
		// Lines run downwards, so the first one below the update rect ends the loop.
		if (top > updateRect.bottom)
			break;
		if (top + lineHeight < updateRect.top)
			continue;
		float baseline = top + ascent;
		float left = _LineLeft(i) - fScrollX;
		const char* text = fText.c_str() + line.offset;

		// Cuts the selection to the drawn part of this line. For a line at offset 10 with length
		// 5, a selection of 2 to 30 becomes 10 to 15, and one of 12 to 30 becomes 12 to 15.
		int32 selFrom = std::clamp(fSelStart, line.offset, line.offset + line.length);
		int32 selTo = std::clamp(fSelEnd, line.offset, line.offset + line.length);
		// Puts both ends at the end of the line, so that the first run below covers the whole line
		// and the other two are empty.
		if (!showSelection)
			selFrom = selTo = line.offset + line.length;

		// Tests against line.end, which includes the newline, rather than the drawn length. A
		// selected empty line at offset 5 with end 6 passes for a selection of 3 to 8 and shows as
		// the tail alone.
		if (showSelection && fSelStart < line.end && fSelEnd > line.offset) {
			float x0 = left + fFont.StringWidth(text, selFrom - line.offset);
			float x1 = left + fFont.StringWidth(text, selTo - line.offset);
			// A selection that runs on past the end of the line shows a little tail.
			if (fSelEnd > line.offset + line.length && i + 1 < static_cast<int32>(fLines.size()))
				x1 += 4;
			SetHighColor(highlight);
			// Rect edges are inclusive, hence the minus one on the right and bottom.
			FillRect(BRect(std::floor(x0), top, std::ceil(x1) - 1, top + lineHeight - 1));
		}

		auto segment = [&](int32 from, int32 to, rgb_color color) {
			if (to <= from)
				return;
			SetHighColor(color);
			int32 skip = from - line.offset;
			// Measured from the start of the line, as the highlight is, so that text and highlight
			// meet at the same x.
			float start = left + (skip > 0 ? fFont.StringWidth(text, skip) : 0);
			DrawString(text + skip, to - from, BPoint(start, baseline));
		};
		segment(line.offset, selFrom, fColor);
		segment(selFrom, selTo, selectedText);
		segment(selTo, line.offset + line.length, fColor);
	}

	// The caret stands for an empty selection, and shows while the view has the focus in an active
	// window and can be edited.
	if (focused && fActive && fEditable && fCaretVisible && fSelStart == fSelEnd) {
		int32 line = LineAt(fSelStart);
		float top = fTextRect.top + line * lineHeight - fScrollY;
		float x = std::floor(_OffsetX(line, fSelStart) - fScrollX);
		SetHighColor(fColor);
		FillRect(BRect(x, top, x, top + lineHeight - 1));
	}
}


// One click places the caret and starts a drag, two select a word, three or more a line. Shift
// with a single click extends the selection from its anchor.
void
BTextView::MouseDown(BPoint where)
{
	if (!fSelectable && !fEditable)
		return;
	if (!IsFocus())
		MakeFocus(true);

	int32 clicks = 1;
	int32 mods = static_cast<int32>(modifiers());
	if (Window() != NULL && Window()->CurrentMessage() != NULL) {
		Window()->CurrentMessage()->FindInt32("clicks", &clicks);
		Window()->CurrentMessage()->FindInt32("modifiers", &mods);
	}

	int32 offset = OffsetAt(where);
	if (clicks == 2) {
		int32 start = _WordStart(offset);
		int32 end = _WordEnd(offset);
		// The anchor is the start of the word, so a later Shift movement extends from there.
		_SetSelection(start, end);
	} else if (clicks >= 3) {
		int32 line = LineAt(offset);
		// _LineEnd stops before the newline, which is therefore not part of a triple-click
		// selection.
		_SetSelection(OffsetAt(line), _LineEnd(line));
	} else {
		_SetCaret(offset, (mods & B_SHIFT_KEY) != 0);
		fTracking = true;
		// Pointer events keep coming while the button is held, even outside the view, so a drag
		// can select beyond its edges.
		SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
	}
	fGoalX = -1;
	fCaretVisible = true;
	Invalidate();
}


void
BTextView::MouseUp(BPoint)
{
	fTracking = false;
}


void
BTextView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (fTracking) {
		// A message without a "buttons" field counts as the primary button held; with no current
		// message the value stays 0 and the drag ends.
		uint32 buttons = 0;
		if (Window() != NULL && Window()->CurrentMessage() != NULL) {
			int32 held = 0;
			if (Window()->CurrentMessage()->FindInt32("buttons", &held) == B_OK)
				buttons = static_cast<uint32>(held);
			else
				buttons = B_PRIMARY_MOUSE_BUTTON;
		}
		// Ends the drag even if no MouseUp came to this view.
		if (buttons == 0) {
			fTracking = false;
		} else {
			int32 offset = OffsetAt(where);
			// Movement within the same character changes nothing, so it costs no scrolling or
			// redraw.
			if (offset != _Caret()) {
				_SetCaret(offset, true);
				ScrollToOffset(offset);
				Invalidate();
			}
		}
	}
	BView::MouseMoved(where, transit, dragMessage);
}


void
BTextView::WindowActivated(bool active)
{
	fActive = active;
	fCaretVisible = true;
	Invalidate();
	BView::WindowActivated(active);
}


// Other letters do nothing here, yet KeyDown still treats them as handled.
void
BTextView::_ShortcutKey(char key)
{
	switch (key) {
		case 'a':
			SelectAll();
			break;
		case 'c':
			Copy();
			break;
		case 'x':
			Cut();
			break;
		case 'v':
			Paste();
			break;
	}
}


// Tries Command shortcuts first, then the bound keys, then text entry; what is left goes to BView.
void
BTextView::KeyDown(const char* bytes, int32 numBytes)
{
	if (bytes == NULL || numBytes <= 0)
		return;

	int32 mods = static_cast<int32>(modifiers());
	int32 rawChar = 0;
	BMessage* message = Window() != NULL ? Window()->CurrentMessage() : NULL;
	if (message != NULL) {
		message->FindInt32("modifiers", &mods);
		message->FindInt32("raw_char", &rawChar);
	}
	bool shift = (mods & B_SHIFT_KEY) != 0;
	bool command = (mods & B_COMMAND_KEY) != 0;
	uint8 key = static_cast<uint8>(bytes[0]);

	if (command) {
		// Command with a letter is a shortcut, whatever control code the key produced.
		int32 letter = rawChar != 0 ? rawChar : key;
		if (letter < 128 && std::isalpha(letter)) {
			_ShortcutKey(static_cast<char>(std::tolower(letter)));
			return;
		}
	}

	fCaretVisible = true;
	// Comes before the printable test, since the arrows, Backspace and Enter arrive as control
	// codes. A key the view may not act on falls through.
	if (_EditingKey(key, shift, command))
		return;

	// Bytes from 0x80 up count as printable, so a multi-byte character passes on its first byte:
	// C3 A9 is inserted whole through numBytes.
	bool printable = key >= 0x20 && key != B_DELETE;
	if (printable && fEditable && !command) {
		_ReplaceSelection(bytes, numBytes);
		fGoalX = -1;
		_ShowCaret();
		return;
	}
	BView::KeyDown(bytes, numBytes);
}


// Returns true when the key was taken, even if nothing changed, as with Backspace at the start of
// the text. False lets KeyDown pass the key on.
bool
BTextView::_EditingKey(uint8 key, bool shift, bool command)
{
	struct Binding {
		uint8	key;
		// Editing keys need an editable text; the others one that is editable or
		// selectable.
		bool	edits;
		// One signature for the handlers lets the table hold them; a handler leaves the parameters
		// it has no use for unnamed.
		void	(BTextView::*handle)(uint8 key, bool shift, bool command);
	};
	static const Binding kBindings[] = {
		{B_LEFT_ARROW, false, &BTextView::_MoveAcross},
		{B_RIGHT_ARROW, false, &BTextView::_MoveAcross},
		{B_UP_ARROW, false, &BTextView::_MoveByLine},
		{B_DOWN_ARROW, false, &BTextView::_MoveByLine},
		{B_PAGE_UP, false, &BTextView::_MoveByPage},
		{B_PAGE_DOWN, false, &BTextView::_MoveByPage},
		{B_HOME, false, &BTextView::_MoveToEdge},
		{B_END, false, &BTextView::_MoveToEdge},
		{B_BACKSPACE, true, &BTextView::_DeleteByKey},
		{B_DELETE, true, &BTextView::_DeleteByKey},
		{B_ENTER, true, &BTextView::_BreakLine},
	};
	for (const Binding& binding : kBindings) {
		if (binding.key != key)
			continue;
		// An editable view takes every binding, a selectable one just the movements, and a view
		// that is neither takes none.
		if (!fEditable && (binding.edits || !fSelectable))
			return false;
		(this->*binding.handle)(key, shift, command);
		return true;
	}
	return false;
}


// Left and right: a character, or a word with Command; a selection collapses to its edge.
void
BTextView::_MoveAcross(uint8 key, bool shift, bool command)
{
	// Command-Left starts one character back, or a caret already at the start of a word would stay
	// there. In "ab cd" it goes from 5 to 3, then to 2, as a run of spaces is a stop of its own.
	int32 caret = _Caret();
	bool left = key == B_LEFT_ARROW;
	int32 target;
	if (!shift && fSelStart != fSelEnd)
		target = left ? fSelStart : fSelEnd;
	else if (command)
		target = left ? _WordStart(_PreviousChar(caret)) : _WordEnd(caret);
	else
		target = left ? _PreviousChar(caret) : _NextChar(caret);
	_SetCaret(target, shift);
	fGoalX = -1;
	_ShowCaret();
}


void
BTextView::_MoveByLine(uint8 key, bool shift, bool)
{
	// fGoalX is left alone here, so that repeated moves keep to the same column.
	_MoveVertically(key == B_UP_ARROW ? -1 : 1, shift);
	_ShowCaret();
}


// A page is what the view shows, less a line.
void
BTextView::_MoveByPage(uint8 key, bool shift, bool)
{
	// A view 199 high with lines of 20 gives 9 - 1 = 8 lines. The lower bound of one keeps the key
	// working in a very small view.
	int32 page = std::max<int32>(1, static_cast<int32>(Bounds().Height() / LineHeight()) - 1);
	_MoveVertically(key == B_PAGE_UP ? -page : page, shift);
	_ShowCaret();
}


// Home and End: the line's ends, or the text's with Command.
void
BTextView::_MoveToEdge(uint8 key, bool shift, bool command)
{
	int32 target;
	if (command)
		target = key == B_HOME ? 0 : TextLength();
	else {
		int32 line = LineAt(_Caret());
		// These are the edges of the wrapped line, not of the paragraph. End stops before the
		// newline and before spaces left at a wrap.
		target = key == B_HOME ? OffsetAt(line) : _LineEnd(line);
	}
	_SetCaret(target, shift);
	fGoalX = -1;
	_ShowCaret();
}


// The selection, or else the character (the word, with Command) before or after the caret.
void
BTextView::_DeleteByKey(uint8 key, bool, bool command)
{
	// With a selection, Command makes no difference: the selection is what goes.
	if (fSelStart == fSelEnd) {
		int32 caret = _Caret();
		int32 from = caret;
		int32 to = caret;
		if (key == B_BACKSPACE)
			from = command ? _WordStart(_PreviousChar(caret)) : _PreviousChar(caret);
		else
			to = command ? _WordEnd(caret) : _NextChar(caret);
		// At either end of the text there is nothing to remove, and a subclass hears of no
		// deletion.
		if (from == to)
			return;
		DeleteText(from, to);
	} else
		DeleteText(fSelStart, fSelEnd);
	fGoalX = -1;
	_ShowCaret();
}


void
BTextView::_BreakLine(uint8, bool, bool)
{
	// Goes through _Filter like other typed text, so a single-line view gets a space instead of a
	// newline.
	_ReplaceSelection("\n", 1);
	_ShowCaret();
}


// Each pulse flips the caret, and just its own strip is redrawn, a pixel wider on both sides.
// Moving the caret turns it on again, so it stays visible while typing.
void
BTextView::Pulse()
{
	if (!IsFocus() || !fEditable || fSelStart != fSelEnd)
		return;
	fCaretVisible = !fCaretVisible;
	int32 line = LineAt(fSelStart);
	float lineHeight = LineHeight();
	float top = fTextRect.top + line * lineHeight - fScrollY;
	float x = std::floor(_OffsetX(line, fSelStart) - fScrollX);
	Invalidate(BRect(x - 1, top, x + 1, top + lineHeight));
}


// Wrapping follows fTextRect, not the frame, so a new size needs a redraw but no new layout;
// SetTextRect is what changes the line breaks.
void
BTextView::FrameResized(float width, float height)
{
	Invalidate();
	BView::FrameResized(width, height);
}


void
BTextView::MakeFocus(bool focused)
{
	BView::MakeFocus(focused);
	fCaretVisible = true;
	// A drag does not survive a change of focus.
	fTracking = false;
	if (focused && Window() != NULL)
		fActive = Window()->IsActive();
	Invalidate();
}


void
BTextView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case B_CUT:
			Cut();
			break;
		case B_COPY:
			Copy();
			break;
		case B_PASTE:
			Paste();
			break;
		case B_SELECT_ALL:
			SelectAll();
			break;
		default:
			BView::MessageReceived(message);
	}
}


// #pragma mark - text


void
BTextView::SetText(const char* text, const text_run_array*)
{
	SetText(text, text != NULL ? static_cast<int32>(strlen(text)) : 0, NULL);
}


// Removes the old text and inserts the new through the virtual hooks, so a subclass sees both
// steps. The text goes in without passing through _Filter. Null or empty text leaves the view
// empty.
void
BTextView::SetText(const char* text, int32 length, const text_run_array*)
{
	if (!fText.empty())
		DeleteText(0, TextLength());
	if (text != NULL && length > 0) {
		// Stops at a NUL within length, then cuts to the byte limit through the Utf8 helper, so
		// that the limit need not split a character.
		length = static_cast<int32>(strnlen(text, length));
		length = Utf8::TruncateToBytes(text, length, std::max<int32>(0, fMaxBytes));
		InsertText(text, length, 0, NULL);
	}
	fScrollX = fScrollY = 0;
	_SetSelection(TextLength(), TextLength());
	Invalidate();
}


// Inserts at the start of the selection without replacing it; the selected text moves along and
// stays selected.
void
BTextView::Insert(const char* text, const text_run_array* runs)
{
	Insert(fSelStart, text, text != NULL ? static_cast<int32>(strlen(text)) : 0, runs);
}


void
BTextView::Insert(const char* text, int32 length, const text_run_array* runs)
{
	Insert(fSelStart, text, length, runs);
}


void
BTextView::Insert(int32 offset, const char* text, int32 length, const text_run_array*)
{
	if (text == NULL || length <= 0)
		return;
	length = static_cast<int32>(strnlen(text, length));
	// The room can be zero or negative when the limit was lowered below the present length;
	// _Filter then returns nothing and the text stays as it is.
	std::string filtered = _Filter(text, length, fMaxBytes - TextLength());
	if (filtered.empty())
		return;
	InsertText(filtered.c_str(), static_cast<int32>(filtered.size()), _SnapOffset(offset),
		NULL);
}


void
BTextView::Delete()
{
	if (fSelStart != fSelEnd)
		DeleteText(fSelStart, fSelEnd);
}


// Takes the offsets in either order and moves them to character starts.
void
BTextView::Delete(int32 startOffset, int32 endOffset)
{
	startOffset = _SnapOffset(startOffset);
	endOffset = _SnapOffset(endOffset);
	if (startOffset > endOffset)
		std::swap(startOffset, endOffset);
	if (startOffset != endOffset)
		DeleteText(startOffset, endOffset);
}


// Neither filters nor checks the byte limit; callers do that beforehand. A subclass that overrides
// this must call it for the text to change.
void
BTextView::InsertText(const char* text, int32 length, int32 offset, const text_run_array*)
{
	if (text == NULL || length <= 0)
		return;
	offset = _SnapOffset(offset);
	fText.insert(static_cast<size_t>(offset), text, static_cast<size_t>(length));
	// Offsets at or after the insertion move along: 3 bytes inserted at 4 take a caret at 4 to 7
	// and leave one at 2.
	auto shift = [offset, length](int32& value) {
		if (value >= offset)
			value += length;
	};
	shift(fSelStart);
	shift(fSelEnd);
	shift(fAnchor);
	// The line table holds offsets into the old text, so it has to be rebuilt before anything
	// reads it again.
	_Relayout();
	Invalidate();
}


// Clamps the range to the text but does not move it to character starts, so callers pass character
// boundaries. An empty or reversed range does nothing.
void
BTextView::DeleteText(int32 fromOffset, int32 toOffset)
{
	int32 length = TextLength();
	fromOffset = std::clamp(fromOffset, 0, length);
	toOffset = std::clamp(toOffset, 0, length);
	if (fromOffset >= toOffset)
		return;
	fText.erase(static_cast<size_t>(fromOffset), static_cast<size_t>(toOffset - fromOffset));
	// Offsets after the gap move back and those inside it fall to its start. With 3 to 7 deleted,
	// 9 becomes 5, 5 becomes 3 and 2 stays.
	auto shift = [fromOffset, toOffset](int32& value) {
		if (value >= toOffset)
			value -= toOffset - fromOffset;
		else if (value > fromOffset)
			value = fromOffset;
	};
	shift(fSelStart);
	shift(fSelEnd);
	shift(fAnchor);
	_Relayout();
	Invalidate();
}


// The pointer belongs to the view and holds until the text next changes.
const char*
BTextView::Text() const
{
	return fText.c_str();
}


// In bytes, not characters.
int32
BTextView::TextLength() const
{
	return static_cast<int32>(fText.size());
}


// The buffer needs room for length bytes and the closing NUL. A range past the end is shortened to
// what the text has.
void
BTextView::GetText(int32 offset, int32 length, char* buffer) const
{
	if (buffer == NULL)
		return;
	int32 total = TextLength();
	offset = std::clamp(offset, 0, total);
	length = std::clamp(length, 0, total - offset);
	memcpy(buffer, fText.data() + offset, static_cast<size_t>(length));
	buffer[length] = '\0';
}


uchar
BTextView::ByteAt(int32 offset) const
{
	if (offset < 0 || offset >= TextLength())
		return 0;
	return static_cast<uchar>(fText[static_cast<size_t>(offset)]);
}


// #pragma mark - lines


void
BTextView::_Relayout()
{
	// Each line records its start, the length drawn and its end, where the next line starts; the
	// newline and spaces at a wrap lie between the last two. There is at least one line, even for
	// empty text, and "ab\n" gives two: 0, 2, 3 and the empty 3, 0, 3.
	fLines.clear();
	const char* text = fText.c_str();
	int32 length = TextLength();
	bool wrap = fWordWrap && !fSingleLine;
	float wrapWidth = std::max(fTextRect.Width(), 1.0f);

	auto push = [&](int32 offset, int32 drawn, int32 end) {
		Line line;
		line.offset = offset;
		line.length = drawn;
		line.end = end;
		line.width = drawn > 0 ? fFont.StringWidth(text + offset, drawn) : 0;
		fLines.push_back(line);
	};

	int32 start = 0;
	while (true) {
		const char* newline = static_cast<const char*>(
			memchr(text + start, '\n', static_cast<size_t>(length - start)));
		int32 paraEnd = newline != NULL ? static_cast<int32>(newline - text) : length;
		int32 lineEnd = newline != NULL ? paraEnd + 1 : length;

		// A paragraph that fits, or any when not wrapping, is one line and needs no search for
		// breaks.
		if (!wrap || fFont.StringWidth(text + start, paraEnd - start) <= wrapWidth) {
			push(start, paraEnd - start, lineEnd);
		} else {
			int32 lineStart = start;
			while (lineStart < paraEnd) {
				int32 lastBreak = -1;
				int32 fitEnd = lineStart;
				int32 pos = lineStart;
				while (pos < paraEnd) {
					int32 next = Utf8::NextChar(text, length, pos);
					if (next > paraEnd)
						next = paraEnd;
					// The first character is accepted even if it is wider than the rect. Otherwise
					// the line would be empty and the loop would not advance.
					if (pos > lineStart
						&& fFont.StringWidth(text + lineStart, next - lineStart) > wrapWidth)
						break;
					// A break falls after the space, so the next line starts with the following
					// word.
					if (text[pos] == ' ')
						lastBreak = next;
					fitEnd = next;
					pos = next;
				}
				if (fitEnd >= paraEnd) {
					push(lineStart, paraEnd - lineStart, lineEnd);
					break;
				}
				// Breaks after the last space that fitted, or within the word if there was none.
				// With room for five equal characters, "aaa bbb" breaks at 4: the first line draws
				// 3 bytes and ends at 4.
				int32 breakAt = lastBreak > lineStart ? lastBreak : fitEnd;
				// Spaces at a wrap stay at the end of the line they end.
				while (breakAt < paraEnd && text[breakAt] == ' ')
					breakAt++;
				int32 drawn = breakAt - lineStart;
				// Trailing spaces are not drawn or measured, so they do not push aligned text
				// aside.
				while (drawn > 0 && text[lineStart + drawn - 1] == ' ')
					drawn--;
				// Just spaces were left, so this line also takes the newline, and no blank line
				// follows from the wrap.
				if (breakAt >= paraEnd) {
					push(lineStart, drawn, lineEnd);
					break;
				}
				push(lineStart, drawn, breakAt);
				lineStart = breakAt;
			}
		}
		if (newline == NULL)
			break;
		start = paraEnd + 1;
	}
}


int32
BTextView::CountLines() const
{
	return static_cast<int32>(fLines.size());
}


int32
BTextView::CurrentLine() const
{
	return LineAt(fSelStart);
}


void
BTextView::GoToLine(int32 lineNumber)
{
	lineNumber = std::clamp(lineNumber, 0, CountLines() - 1);
	Select(OffsetAt(lineNumber), OffsetAt(lineNumber));
}


// An offset on a boundary belongs to the line that starts there. With lines at 0, 3 and 8, offset
// 5 finds the third as the first one beyond it and steps back to the second.
int32
BTextView::LineAt(int32 offset) const
{
	if (fLines.empty())
		return 0;
	offset = std::clamp(offset, 0, TextLength());
	// The last line that starts at or before offset.
	auto it = std::upper_bound(fLines.begin(), fLines.end(), offset,
		[](int32 value, const Line& line) { return value < line.offset; });
	int32 index = static_cast<int32>(it - fLines.begin()) - 1;
	return std::max<int32>(index, 0);
}


int32
BTextView::LineAt(BPoint point) const
{
	float lineHeight = LineHeight();
	int32 line = static_cast<int32>(std::floor((point.y - fTextRect.top + fScrollY) / lineHeight));
	// Points above or below the text give the first or last line, which lets a drag run past the
	// edges.
	return std::clamp(line, 0, std::max<int32>(CountLines() - 1, 0));
}


// Does not include scrolling. A line wider than the rect starts at its left edge, whatever the
// alignment.
float
BTextView::_LineLeft(int32 line) const
{
	float width = line >= 0 && line < CountLines() ? fLines[line].width : 0;
	float room = fTextRect.Width() - width;
	if (fAlign == B_ALIGN_CENTER)
		return fTextRect.left + std::floor(std::max(room, 0.0f) / 2);
	if (fAlign == B_ALIGN_RIGHT)
		return fTextRect.left + std::max(room, 0.0f);
	return fTextRect.left;
}


float
BTextView::_OffsetX(int32 line, int32 offset) const
{
	if (line < 0 || line >= CountLines())
		return fTextRect.left;
	const Line& info = fLines[line];
	// Offsets in the undrawn part of a line, such as spaces at a wrap, land at its drawn end.
	int32 within = std::clamp(offset - info.offset, 0, info.length);
	return _LineLeft(line) + (within > 0
		? fFont.StringWidth(fText.c_str() + info.offset, within) : 0);
}


// The result is in view coordinates, with the scrolling taken off.
BPoint
BTextView::PointAt(int32 offset, float* height) const
{
	int32 line = LineAt(offset);
	if (height != NULL)
		*height = LineHeight();
	return BPoint(_OffsetX(line, offset) - fScrollX,
		fTextRect.top + line * LineHeight() - fScrollY);
}


// The reverse of PointAt: finds the line from y, then the nearest character boundary from x. A
// point left or right of the line gives its start or drawn end.
int32
BTextView::OffsetAt(BPoint point) const
{
	if (fLines.empty())
		return 0;
	int32 line = LineAt(point);
	const Line& info = fLines[line];
	const char* text = fText.c_str() + info.offset;
	float x = point.x + fScrollX - _LineLeft(line);
	if (x <= 0)
		return info.offset;

	if (x >= info.width)
		return info.offset + info.length;
	// The character boundary nearest to x; widths add up one character at a time so that
	// a very long line costs no more than its length.
	int32 previous = 0;
	float previousWidth = 0;
	while (previous < info.length) {
		int32 next = Utf8::NextChar(text, info.length, previous);
		float width = previousWidth + fFont.StringWidth(text + previous, next - previous);
		// Picks the nearer side, and the later one on a tie: between boundaries at 10 and 18, an x
		// of 13 gives the first and 14 the second.
		if (width >= x)
			return info.offset + (x - previousWidth < width - x ? previous : next);
		previous = next;
		previousWidth = width;
	}
	// Widths measured one by one may add up to less than the line measured as a whole, so the loop
	// can run out.
	return info.offset + info.length;
}


// A line before the first gives 0, one past the last gives the text length.
int32
BTextView::OffsetAt(int32 line) const
{
	if (fLines.empty() || line < 0)
		return 0;
	if (line >= CountLines())
		return TextLength();
	return fLines[line].offset;
}


int32
BTextView::_LineEnd(int32 line) const
{
	if (fLines.empty())
		return 0;
	line = std::clamp(line, 0, CountLines() - 1);
	return fLines[line].offset + fLines[line].length;
}


float
BTextView::LineWidth(int32 lineNumber) const
{
	if (lineNumber < 0 || lineNumber >= CountLines())
		return 0;
	return fLines[lineNumber].width;
}


// The text has one font, so every line is equally high and the line number is ignored.
float
BTextView::LineHeight(int32) const
{
	return ControlLook::LineHeight(fFont);
}


// Both lines are included, and endLine may exceed the last line.
float
BTextView::TextHeight(int32 startLine, int32 endLine) const
{
	int32 count = CountLines();
	startLine = std::max<int32>(startLine, 0);
	endLine = std::min(endLine, count - 1);
	if (endLine < startLine)
		return 0;
	return (endLine - startLine + 1) * LineHeight();
}


// #pragma mark - clipboard


void
BTextView::Cut(BClipboard* clipboard)
{
	// In a text that cannot be edited, Cut works as Copy.
	if (!fEditable) {
		Copy(clipboard);
		return;
	}
	if (fSelStart == fSelEnd)
		return;
	Copy(clipboard);
	DeleteText(fSelStart, fSelEnd);
	_ShowCaret();
}


// Uses the display's clipboard, whichever one is passed. An empty selection leaves the clipboard's
// content alone.
void
BTextView::Copy(BClipboard*)
{
	if (fSelStart == fSelEnd || (!fSelectable && !fEditable))
		return;
	std::string selected = fText.substr(static_cast<size_t>(fSelStart),
		static_cast<size_t>(fSelEnd - fSelStart));
	Display()->SetClipboardText(selected.c_str());
}


void
BTextView::Paste(BClipboard* clipboard)
{
	if (!AcceptsPaste(clipboard))
		return;
	BString text = Display()->ClipboardText();
	if (text.IsEmpty())
		return;
	// Pasted text is filtered and limited like typed text.
	_ReplaceSelection(text.String(), text.Length());
	_ShowCaret();
}


void
BTextView::Clear()
{
	Delete();
}


bool
BTextView::AcceptsPaste(BClipboard*)
{
	return fEditable;
}


// #pragma mark - selection


int32
BTextView::_SnapOffset(int32 offset) const
{
	// Clamps first, so the helper is given an offset within the text. Callers may pass offsets
	// from outside without checking them.
	offset = std::clamp(offset, 0, TextLength());
	return Utf8::CharStart(fText.c_str(), TextLength(), offset);
}


// The caret is the end opposite the anchor: with the anchor at 8 and a selection of 3 to 8 it is
// 3.
int32
BTextView::_Caret() const
{
	return fAnchor == fSelStart ? fSelEnd : fSelStart;
}


// Keeps the rule the rest relies on: fSelStart is not above fSelEnd, and the anchor equals one of
// them.
void
BTextView::_SetSelection(int32 anchor, int32 caret)
{
	anchor = _SnapOffset(anchor);
	caret = _SnapOffset(caret);
	fAnchor = anchor;
	fSelStart = std::min(anchor, caret);
	fSelEnd = std::max(anchor, caret);
	Invalidate();
}


void
BTextView::_SetCaret(int32 offset, bool extend)
{
	if (extend)
		_SetSelection(fAnchor, offset);
	else
		_SetSelection(offset, offset);
}


// The anchor goes to the lower offset, so the caret ends up at the higher one, whatever the order
// given.
void
BTextView::Select(int32 startOffset, int32 endOffset)
{
	if (startOffset > endOffset)
		std::swap(startOffset, endOffset);
	_SetSelection(startOffset, endOffset);
	fCaretVisible = true;
}


void
BTextView::SelectAll()
{
	Select(0, TextLength());
}


void
BTextView::GetSelection(int32* startOffset, int32* endOffset) const
{
	if (startOffset != NULL)
		*startOffset = fSelStart;
	if (endOffset != NULL)
		*endOffset = fSelEnd;
}


// Scrolls no further than needed to show the offset, and redraws if the position changed.
void
BTextView::ScrollToOffset(int32 offset)
{
	int32 line = LineAt(offset);
	float x = _OffsetX(line, offset);
	float visibleLeft = fTextRect.left;
	float visibleRight = std::max(fTextRect.right, visibleLeft + 1) - 1;
	float oldX = fScrollX;
	float oldY = fScrollY;

	// Wrapped text fits the width, so it has no horizontal scrolling.
	if (fWordWrap && !fSingleLine) {
		fScrollX = 0;
	} else {
		// With a rect from 0 to 100 the last visible x is 99, so a caret at 150 scrolls by 51.
		if (x - fScrollX > visibleRight)
			fScrollX = x - visibleRight;
		else if (x - fScrollX < visibleLeft)
			fScrollX = x - visibleLeft;
		float widest = LineWidth(line);
		// Keeps a line that became shorter from leaving empty space at the right: with 99 pixels
		// shown, one 120 wide scrolls by at most 21.
		fScrollX = std::clamp(fScrollX, 0.0f,
			std::max(0.0f, widest - (visibleRight - visibleLeft)));
		if (x - fScrollX > visibleRight)
			fScrollX = x - visibleRight;
	}

	float lineHeight = LineHeight();
	float top = fTextRect.top + line * lineHeight;
	float bottomEdge = std::max(Bounds().bottom, fTextRect.bottom);
	if (top + lineHeight - 1 - fScrollY > bottomEdge)
		fScrollY = top + lineHeight - 1 - bottomEdge;
	else if (top - fScrollY < fTextRect.top)
		fScrollY = std::max(0.0f, top - fTextRect.top);

	if (oldX != fScrollX || oldY != fScrollY)
		Invalidate();
}


void
BTextView::ScrollToSelection()
{
	ScrollToOffset(_Caret());
}


// Called after edits and movements by key, so the caret is in view and lit, whatever the phase of
// its blinking.
void
BTextView::_ShowCaret()
{
	fCaretVisible = true;
	ScrollToOffset(_Caret());
	Invalidate();
}


void
BTextView::_MoveVertically(int32 lines, bool extend)
{
	int32 caret = _Caret();
	int32 line = LineAt(caret);
	if (fGoalX < 0)
		fGoalX = _OffsetX(line, caret);
	int32 target = line + lines;
	int32 offset;
	// Moving above the first line goes to the start of the text, and below the last line to its
	// end.
	if (target < 0)
		offset = 0;
	else if (target >= CountLines())
		offset = TextLength();
	else {
		// OffsetAt adds the scrolling back, so it is taken off here. The extra pixel puts the
		// point inside the target line instead of on its upper edge.
		offset = OffsetAt(BPoint(fGoalX - fScrollX,
			fTextRect.top + target * LineHeight() - fScrollY + 1));
	}
	float goal = fGoalX;
	_SetCaret(offset, extend);
	fGoalX = goal;
}


int32
BTextView::_PreviousChar(int32 offset) const
{
	return Utf8::PreviousChar(fText.c_str(), TextLength(), offset);
}


int32
BTextView::_NextChar(int32 offset) const
{
	return Utf8::NextChar(fText.c_str(), TextLength(), offset);
}


static bool
IsWordByte(uint8 byte)
{
	// Bytes of non-ASCII characters count as part of a word, so accented letters do not split it;
	// neither do punctuation marks outside ASCII.
	return byte >= 0x80 || std::isalnum(byte) || byte == '_';
}


// Walks back over characters of the same kind, word or not, and stops after a newline. In "foo
// bar", 5 gives 4.
int32
BTextView::_WordStart(int32 offset) const
{
	offset = _SnapOffset(offset);
	// At the end of the text there is no character to look at, so the last one decides.
	if (offset >= TextLength() && offset > 0)
		offset = _PreviousChar(offset);
	if (fText.empty())
		return 0;
	bool word = IsWordByte(static_cast<uint8>(fText[offset]));
	while (offset > 0) {
		int32 previous = _PreviousChar(offset);
		if (IsWordByte(static_cast<uint8>(fText[previous])) != word || fText[previous] == '\n')
			break;
		offset = previous;
	}
	return offset;
}


int32
BTextView::_WordEnd(int32 offset) const
{
	offset = _SnapOffset(offset);
	int32 length = TextLength();
	if (offset >= length)
		return length;
	bool word = IsWordByte(static_cast<uint8>(fText[offset]));
	// A newline is a step of its own, or Command-Right would stay stuck at the end of a line.
	if (fText[offset] == '\n')
		return offset + 1;
	// A run of spaces counts like a word: in "ab  cd", 2 gives 4.
	while (offset < length) {
		if (IsWordByte(static_cast<uint8>(fText[offset])) != word || fText[offset] == '\n')
			break;
		offset = _NextChar(offset);
	}
	return offset;
}


// #pragma mark - editing


std::string
BTextView::_Filter(const char* text, int32 length, int32 room) const
{
	// Copies text character by character, leaving out what this view does not take; room is in
	// bytes. In a single-line view "a\r\nb" becomes "a b".
	std::string result;
	if (room <= 0)
		return result;
	result.reserve(static_cast<size_t>(std::min(length, room)));
	int32 offset = 0;
	while (offset < length) {
		const char* cursor = text + offset;
		uint32 code = Utf8::Decode(cursor, text + length);
		offset = static_cast<int32>(cursor - text);
		// Dropping carriage returns turns a CR LF pair into one newline.
		if (code == '\r')
			continue;
		if (fSingleLine && (code == '\n' || code == '\t'))
			code = ' ';
		if (code < 0x20 && code != '\n' && code != '\t')
			continue;
		if (code == 0x7f || fDisallowed.count(code) != 0)
			continue;
		char encoded[4];
		int32 size = Utf8::Encode(code, encoded);
		// Stops at a whole character: with room for 3 bytes, one ASCII letter and a two-byte
		// character fit, and a second two-byte one is left out.
		if (static_cast<int32>(result.size()) + size > room)
			break;
		result.append(encoded, static_cast<size_t>(size));
	}
	return result;
}


void
BTextView::_ReplaceSelection(const char* text, int32 length)
{
	// The selection is about to go, so its bytes count as free: with a limit of 10, a text of 10
	// and 4 selected, there is room for 4.
	int32 room = fMaxBytes - (TextLength() - (fSelEnd - fSelStart));
	std::string filtered = _Filter(text, length, room);
	// Checked before deleting, so input that is filtered away entirely does not cost the user the
	// selection.
	if (filtered.empty())
		return;
	// Kept because the two calls below move the selection.
	int32 start = fSelStart;
	if (fSelStart != fSelEnd)
		DeleteText(fSelStart, fSelEnd);
	InsertText(filtered.c_str(), static_cast<int32>(filtered.size()), start, NULL);
	int32 caret = start + static_cast<int32>(filtered.size());
	_SetSelection(caret, caret);
}


// #pragma mark - properties


void
BTextView::SetTextRect(BRect rect)
{
	fTextRect = rect;
	// The width of the rect decides where lines wrap.
	_Relayout();
	Invalidate();
}


BRect
BTextView::TextRect() const
{
	return fTextRect;
}


void
BTextView::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color)
{
	if (font != NULL) {
		// A full mode takes the font as it is; otherwise just the parts named by mode are copied
		// and the rest of the present font stays.
		if ((mode & B_FONT_ALL) == B_FONT_ALL) {
			fFont = *font;
		} else {
			if ((mode & B_FONT_FAMILY_AND_STYLE) != 0) {
				font_family family;
				font_style style;
				font->GetFamilyAndStyle(&family, &style);
				fFont.SetFamilyAndStyle(family, style);
			}
			if ((mode & B_FONT_SIZE) != 0)
				fFont.SetSize(font->Size());
			if ((mode & B_FONT_FACE) != 0)
				fFont.SetFace(font->Face());
		}
		// The view draws with its own font while fFont measures, so the two have to agree or the
		// caret and the highlight would drift from the text.
		SetFont(&fFont);
	}
	if (color != NULL)
		fColor = *color;
	_Relayout();
	Invalidate();
}


void
BTextView::GetFontAndColor(BFont* font, rgb_color* color) const
{
	if (font != NULL)
		*font = fFont;
	if (color != NULL)
		*color = fColor;
}


void
BTextView::SetStylable(bool stylable)
{
	fStylable = stylable;
}


bool
BTextView::IsStylable() const
{
	return fStylable;
}


void
BTextView::MakeSelectable(bool selectable)
{
	if (selectable == fSelectable)
		return;
	fSelectable = selectable;
	// Collapses to the start of the selection, as no range should remain in a text that is not
	// selectable.
	if (!selectable)
		_SetSelection(fSelStart, fSelStart);
	Invalidate();
}


bool
BTextView::IsSelectable() const
{
	return fSelectable;
}


void
BTextView::MakeEditable(bool editable)
{
	if (editable == fEditable)
		return;
	fEditable = editable;
	Invalidate();
}


bool
BTextView::IsEditable() const
{
	return fEditable;
}


void
BTextView::SetWordWrap(bool wrap)
{
	if (wrap == fWordWrap)
		return;
	fWordWrap = wrap;
	// Wrapped text is not scrolled sideways, and a position from the old layout means little in
	// the new one.
	fScrollX = 0;
	_Relayout();
	Invalidate();
}


bool
BTextView::DoesWordWrap() const
{
	return fWordWrap;
}


// Text already longer than the limit is not cut; the limit acts on what is inserted later.
void
BTextView::SetMaxBytes(int32 max)
{
	fMaxBytes = std::max<int32>(max, 0);
}


int32
BTextView::MaxBytes() const
{
	return fMaxBytes;
}


// Takes effect in _Filter, so occurrences already in the text stay.
void
BTextView::DisallowChar(uint32 character)
{
	fDisallowed.insert(character);
}


void
BTextView::AllowChar(uint32 character)
{
	fDisallowed.erase(character);
}


void
BTextView::SetAlignment(alignment flag)
{
	if (flag == fAlign)
		return;
	// Needs no new layout: _LineLeft works out the position from the stored width whenever it is
	// asked.
	fAlign = flag;
	Invalidate();
}


alignment
BTextView::Alignment() const
{
	return fAlign;
}


void
BTextView::SetAutoindent(bool state)
{
	fAutoindent = state;
}


bool
BTextView::DoesAutoindent() const
{
	return fAutoindent;
}


void
BTextView::MakeResizable(bool resize, BView*)
{
	fResizable = resize;
}


bool
BTextView::IsResizable() const
{
	return fResizable;
}

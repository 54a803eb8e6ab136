/*
 * Declares an editable text view in which one std::string holds the text and a vector of Line
 * records holds its layout. Keys, mouse and clipboard calls enter through the public methods and
 * hooks, and the resulting edits reach the string through the two protected virtuals. After a
 * change of text, font or wrapping the line records no longer fit, so _Relayout() has to run
 * before offsets are mapped to points or lines. The selection is kept beside the text as byte
 * offsets, so it too has to follow an edit.
 */
#ifndef _TEXT_VIEW_H
#define _TEXT_VIEW_H

#include <Font.h>
#include <InterfaceDefs.h>
#include <String.h>
#include <View.h>

#include <set>
#include <string>
#include <vector>

class BClipboard;

namespace BPrivate {
class TextInput;
}

// Gives the style of the text from the byte at offset up to the offset of the next run, or to the
// end of the text for the last run.
struct text_run {
	int32		offset;
	BFont		font;
	rgb_color	color;
};

struct text_run_array {
	int32		count;
	// Declared with one element but meant as the first of count: an array of three runs has to be
	// allocated with room for two more behind the struct, since sizeof covers just one.
	text_run	runs[1];
};

// Editable or read-only UTF-8 text, word-wrapped inside its text rectangle. Offsets are
// byte offsets; the view never splits a character.
class BTextView : public BView {
public:
							BTextView(BRect frame, const char* name, BRect textRect,
								uint32 resizingMode, uint32 flags);
							BTextView(BRect frame, const char* name, BRect textRect,
								const BFont* initialFont, const rgb_color* initialColor,
								uint32 resizingMode, uint32 flags);
	virtual					~BTextView();

	virtual	void			AttachedToWindow();
	virtual	void			DetachedFromWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit,
								const BMessage* dragMessage);
	virtual	void			WindowActivated(bool active);
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			Pulse();
	virtual	void			FrameResized(float width, float height);
	virtual	void			MakeFocus(bool focused = true);
	virtual	void			MessageReceived(BMessage* message);

			void			SetText(const char* text, const text_run_array* runs = NULL);
			void			SetText(const char* text, int32 length,
								const text_run_array* runs = NULL);
			void			Insert(const char* text, const text_run_array* runs = NULL);
			void			Insert(const char* text, int32 length,
								const text_run_array* runs = NULL);
			void			Insert(int32 offset, const char* text, int32 length,
								const text_run_array* runs = NULL);
			void			Delete();
			void			Delete(int32 startOffset, int32 endOffset);

			const char*		Text() const;
			int32			TextLength() const;
			void			GetText(int32 offset, int32 length, char* buffer) const;
			uchar			ByteAt(int32 offset) const;

			int32			CountLines() const;
			int32			CurrentLine() const;
			void			GoToLine(int32 lineNumber);
			int32			LineAt(int32 offset) const;
			int32			LineAt(BPoint point) const;
			BPoint			PointAt(int32 offset, float* height = NULL) const;
			int32			OffsetAt(BPoint point) const;
			int32			OffsetAt(int32 line) const;
			float			LineWidth(int32 lineNumber = 0) const;
			float			LineHeight(int32 lineNumber = 0) const;
			// Sum of the heights of lines startLine to endLine (both clamped to the text).
			float			TextHeight(int32 startLine, int32 endLine) const;

	virtual	void			Cut(BClipboard* clipboard = NULL);
	virtual	void			Copy(BClipboard* clipboard = NULL);
	virtual	void			Paste(BClipboard* clipboard = NULL);
			void			Clear();
	virtual	bool			AcceptsPaste(BClipboard* clipboard = NULL);

	virtual	void			Select(int32 startOffset, int32 endOffset);
			void			SelectAll();
			void			GetSelection(int32* startOffset, int32* endOffset) const;
			void			ScrollToOffset(int32 offset);
			void			ScrollToSelection();

			void			SetTextRect(BRect rect);
			BRect			TextRect() const;

			void			SetFontAndColor(const BFont* font, uint32 mode = B_FONT_ALL,
								const rgb_color* color = NULL);
			void			GetFontAndColor(BFont* font, rgb_color* color) const;
			void			SetStylable(bool stylable);
			bool			IsStylable() const;

			void			MakeSelectable(bool selectable = true);
			bool			IsSelectable() const;
			void			MakeEditable(bool editable = true);
			bool			IsEditable() const;
			void			SetWordWrap(bool wrap);
			bool			DoesWordWrap() const;
			void			SetMaxBytes(int32 max);
			int32			MaxBytes() const;
			// Takes a character code, not a byte. The codes sit in a set, so disallowing one twice
			// still leaves a single entry.
			void			DisallowChar(uint32 character);
			void			AllowChar(uint32 character);
			void			SetAlignment(alignment flag);
			alignment		Alignment() const;
			void			SetAutoindent(bool state);
			bool			DoesAutoindent() const;
			void			MakeResizable(bool resize, BView* resizeView = NULL);
			bool			IsResizable() const;

protected:
	// Every change of the text goes through these two.
	virtual	void			InsertText(const char* text, int32 length, int32 offset,
								const text_run_array* runs);
	virtual	void			DeleteText(int32 fromOffset, int32 toOffset);

private:
	// The entry box of BTextControl. fSingleLine has no public setter and is within reach through
	// this friendship.
	friend class BPrivate::TextInput;

	// The ranges follow one another without gaps. With "ab cd" wrapped after the space, the first
	// line has offset 0, length 2 and end 3, and the second has offset 3, length 2 and end 5.
	// Drawing goes by length; walking through the text goes by end, or the space would be lost.
	struct Line {
		int32	offset;		// first byte of the line
		int32	length;		// bytes drawn: without a wrapping space or newline at the end
		int32	end;		// where the next line starts
		float	width;
	};

			void			_Init(BRect textRect, const BFont* font, const rgb_color* color);
			void			_Relayout();
			void			_ReplaceSelection(const char* text, int32 length);
			std::string		_Filter(const char* text, int32 length, int32 room) const;
			int32			_Caret() const;
			void			_SetSelection(int32 anchor, int32 caret);
			// Needed because offsets count bytes: in "aé" the second character takes bytes 1 and
			// 2, so offset 2 lies inside it and is no place for a caret or a cut.
			int32			_SnapOffset(int32 offset) const;
			int32			_LineEnd(int32 line) const;
			float			_OffsetX(int32 line, int32 offset) const;
			void			_ShortcutKey(char key);
	// The keys that move the caret or edit: each handler takes the key and whether Shift
	// and Command are held. False when the key is none of them or does nothing here.
			bool			_EditingKey(uint8 key, bool shift, bool command);
			void			_MoveAcross(uint8 key, bool shift, bool command);
			void			_MoveByLine(uint8 key, bool shift, bool command);
			void			_MoveByPage(uint8 key, bool shift, bool command);
			void			_MoveToEdge(uint8 key, bool shift, bool command);
			void			_DeleteByKey(uint8 key, bool shift, bool command);
			void			_BreakLine(uint8 key, bool shift, bool command);
			int32			_PreviousChar(int32 offset) const;
			int32			_NextChar(int32 offset) const;
			int32			_WordStart(int32 offset) const;
			int32			_WordEnd(int32 offset) const;
			float			_LineLeft(int32 line) const;
			float			_Ascent() const;
			void			_SetCaret(int32 offset, bool extend);
			void			_ShowCaret();
			void			_MoveVertically(int32 lines, bool extend);

			std::string		fText;
			BRect			fTextRect;
			BFont			fFont;
			rgb_color		fColor;
			std::vector<Line> fLines;
			std::set<uint32> fDisallowed;
			// There is no caret field: the caret is the end of the selection that is not the
			// anchor. An anchor at 8 and a caret at 3 give a start of 3 and an end of 8.
			int32			fSelStart;
			int32			fSelEnd;
			int32			fAnchor;
			int32			fMaxBytes;
			alignment		fAlign;
			float			fScrollX;
			float			fScrollY;
			float			fGoalX;
			bool			fSelectable;
			bool			fEditable;
			bool			fWordWrap;
			bool			fStylable;
			bool			fAutoindent;
			bool			fResizable;
			bool			fCaretVisible;
			bool			fTracking;
			bool			fActive;
			bool			fSingleLine;	// newlines typed or pasted become spaces
};

#endif	// _TEXT_VIEW_H

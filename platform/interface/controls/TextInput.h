#ifndef _TEXT_INPUT_H
#define _TEXT_INPUT_H

#include <TextView.h>

class BTextControl;

namespace BPrivate {

// The one-line text view inside a BTextControl: tells the control about edits, Enter and
// focus changes so that it can send its messages.
class TextInput : public BTextView {
public:
							TextInput(BRect frame, BTextControl* control);
	virtual					~TextInput();

	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			MakeFocus(bool focused = true);
	virtual	void			MouseDown(BPoint where);
	virtual	void			FrameResized(float width, float height);

			void			SetTextQuietly(const char* text);

protected:
	virtual	void			InsertText(const char* text, int32 length, int32 offset,
								const text_run_array* runs);
	virtual	void			DeleteText(int32 fromOffset, int32 toOffset);

private:
			BTextControl*	fControl;
			bool			fQuiet;
			bool			fFocused;
};

}	// namespace BPrivate

#endif	// _TEXT_INPUT_H

#ifndef _TEXT_CONTROL_H
#define _TEXT_CONTROL_H

#include <Control.h>
#include <InterfaceDefs.h>

class BTextView;

namespace BPrivate {
class TextInput;
}

// A label and a one-line entry box. The invocation message is sent when the text was
// changed and the user presses Enter or moves the focus away.
class BTextControl : public BControl {
public:
							BTextControl(BRect frame, const char* name, const char* label,
								const char* text, BMessage* message,
								uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual					~BTextControl();

	virtual	void			SetText(const char* text);
			const char*		Text() const;
			BTextView*		TextView() const;

	// Sent (a copy) on every change of the text; owned.
	virtual	void			SetModificationMessage(BMessage* message);
			BMessage*		ModificationMessage() const;

	virtual	void			SetAlignment(alignment label, alignment text);
			void			GetAlignment(alignment* label, alignment* text) const;
	virtual	void			SetDivider(float position);
			float			Divider() const;

	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			AttachedToWindow();
	virtual	void			MakeFocus(bool focused = true);
	virtual	void			SetLabel(const char* label);
	virtual	void			SetEnabled(bool enabled);
	virtual	void			FrameResized(float width, float height);
	virtual	void			GetPreferredSize(float* width, float* height);
	virtual	void			ResizeToPreferred();
	virtual	status_t		Invoke(BMessage* message = NULL);

private:
	friend class BPrivate::TextInput;

			void			_LayoutTextView();
			void			_UpdateTextRect();
			void			_TextChanged();
			void			_Commit();
			void			_FocusChanged();
			BRect			_EntryFrame() const;

			BPrivate::TextInput* fText;
			BMessage*		fModificationMessage;
			alignment		fLabelAlign;
			float			fDivider;
			bool			fDividerSet;
			bool			fChanged;
};

#endif	// _TEXT_CONTROL_H

#ifndef _BUTTON_H
#define _BUTTON_H

#include <Control.h>

// A push button. Its value is B_CONTROL_ON while it is held down with the pointer inside
// it; it is invoked once when released inside, or with Space/Enter while focused.
class BButton : public BControl {
public:
							BButton(BRect frame, const char* name, const char* label,
								BMessage* message,
								uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
							BButton(const char* label, BMessage* message = NULL);
	virtual					~BButton();

	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit,
								const BMessage* dragMessage);
	virtual	void			MouseUp(BPoint where);
	virtual	void			KeyDown(const char* bytes, int32 numBytes);
	virtual	void			AttachedToWindow();
	virtual	void			DetachedFromWindow();
	virtual	void			MakeFocus(bool focused = true);

	// The default button answers Enter anywhere in its window and wears a ring.
	virtual	void			MakeDefault(bool flag);
			bool			IsDefault() const;

	virtual	void			SetLabel(const char* label);
	virtual	void			GetPreferredSize(float* width, float* height);
	virtual	void			ResizeToPreferred();
	virtual	status_t		Invoke(BMessage* message = NULL);

private:
			bool			fDefault;
			bool			fHover;
};

#endif	// _BUTTON_H

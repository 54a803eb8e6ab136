#ifndef _CONTROL_H
#define _CONTROL_H

#include <Invoker.h>
#include <String.h>
#include <View.h>

enum {
	B_CONTROL_OFF = 0,
	B_CONTROL_ON = 1
};

// A view the user operates: it has a label, a value, an enabled state, and sends its
// message to its target (the window by default) when invoked.
class BControl : public BView, public BInvoker {
public:
							BControl(BRect frame, const char* name, const char* label,
								BMessage* message, uint32 resizingMode, uint32 flags);
	virtual					~BControl();

	virtual	void			AttachedToWindow();
	virtual	void			DetachedFromWindow();
	virtual	void			MakeFocus(bool focused = true);
	virtual	void			WindowActivated(bool active);

	virtual	void			SetLabel(const char* label);
			const char*		Label() const;

	virtual	void			SetValue(int32 value);
			int32			Value() const;

	virtual	void			SetEnabled(bool enabled);
			bool			IsEnabled() const;

	virtual	void			GetPreferredSize(float* width, float* height);
	virtual	void			ResizeToPreferred();

	// Adds "when" (int64), "source" (pointer) and "be:value" (int32) to the copy it sends.
	virtual	status_t		Invoke(BMessage* message = NULL);

protected:
			bool			IsFocusChanging() const;
			bool			IsTracking() const;
			void			SetTracking(bool state);
			void			SetValueNoUpdate(int32 value);

private:
			BString			fLabel;
			int32			fValue;
			bool			fEnabled;
			bool			fTracking;
			bool			fFocusChanging;
};

#endif	// _CONTROL_H

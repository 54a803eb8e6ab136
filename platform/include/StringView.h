#ifndef _STRING_VIEW_H
#define _STRING_VIEW_H

#include <InterfaceDefs.h>
#include <String.h>
#include <View.h>

// One line of static text, drawn in the panel text colour on its parent's colour.
class BStringView : public BView {
public:
							BStringView(BRect frame, const char* name, const char* text,
								uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
								uint32 flags = B_WILL_DRAW);
	virtual					~BStringView();

			void			SetText(const char* text);
			const char*		Text() const;

	virtual	void			SetAlignment(alignment flag);
			alignment		Alignment() const;

	virtual	void			AttachedToWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			GetPreferredSize(float* width, float* height);
	virtual	void			ResizeToPreferred();

private:
			BString			fText;
			alignment		fAlign;
};

#endif	// _STRING_VIEW_H

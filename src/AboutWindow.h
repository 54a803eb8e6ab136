#ifndef ABOUT_WINDOW_H
#define ABOUT_WINDOW_H

#include <View.h>
#include <Window.h>

class BBitmap;

// The about picture in a borderless window in the middle of the screen; a click closes it.
class AboutWindow : public BWindow {
public:
							AboutWindow();
	virtual					~AboutWindow();
};

class AboutView : public BView {
public:
							AboutView(BRect frame);
	virtual					~AboutView();

	virtual	void			AttachedToWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);

private:
			BBitmap*		fBitmap;
			char			fVersion[64];
			BPoint			fVersionPoint;
};

#endif	// ABOUT_WINDOW_H

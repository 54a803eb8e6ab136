/*
 * Declares a button whose look comes from bitmaps handed to it, with images for the up, down,
 * disabled and focused states.
 */
#ifndef BITMAP_BUTTON_H
#define BITMAP_BUTTON_H

#include <Button.h>

class BBitmap;

// A push button drawn only from bitmaps; clicking and keyboard use are the plain button's.
class BitmapButton : public BButton {
public:
							// Either image may be null. The owns flag also governs images that are
							// set later.
							BitmapButton(const BRect& frame, const char* name, BBitmap* up,
								BBitmap* down, BMessage* message, bool owns,
								const int32& resizingMode, const int32& flags);
	virtual					~BitmapButton();

	virtual	void			Draw(BRect updateRect);
	virtual	void			ResizeToPreferred();

			void			SetBitmaps(BBitmap* up, BBitmap* down);
			BBitmap*		UpBitmap();
			BBitmap*		DownBitmap();

			void			SetDisabledBitmap(BBitmap* bitmap);
			BBitmap*		DisabledBitmap() const;

			void			SetFocusBitmaps(BBitmap* up, BBitmap* down);
			BBitmap*		UpFocusBitmap();
			BBitmap*		DownFocusBitmap();

private:
			BBitmap*		_Shown() const;

			// When false, the caller must keep the images alive for as long as they are set.
			bool			fOwns;
			BBitmap*		fUp;
			BBitmap*		fDown;
			BBitmap*		fDisabled;
			BBitmap*		fUpFocus;
			BBitmap*		fDownFocus;
};

#endif	// BITMAP_BUTTON_H

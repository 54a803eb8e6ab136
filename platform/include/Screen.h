#ifndef _SCREEN_H
#define _SCREEN_H

#include <GraphicsDefs.h>
#include <Rect.h>

class BWindow;

// The screen a window is on. There is one screen, the display backend's.
class BScreen {
public:
							BScreen(screen_id id = B_MAIN_SCREEN_ID);
							BScreen(BWindow* window);
							~BScreen();

			bool			IsValid();
			status_t		SetToNext();

			BRect			Frame();
			color_space		ColorSpace();
			screen_id		ID();
			status_t		WaitForRetrace();
			status_t		WaitForRetrace(bigtime_t timeout);

private:
			screen_id		fID;
			bool			fValid;
};

#endif	// _SCREEN_H

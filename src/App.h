#ifndef APP_H
#define APP_H

#include <Application.h>

// The application object: makes the theme and the main window, then the loop runs.
class App : public BApplication {
public:
							App();
};

#endif	// APP_H

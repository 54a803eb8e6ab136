#ifndef APP_H
#define APP_H

#include <Application.h>

// The application object: makes the theme and the main window, then the loop runs.
class App : public BApplication {
public:
							App();
};

// True for exactly one argument that is exactly "-cheat".
bool IsCheatCommandLine(int argc, const char* const* argv);

#endif	// APP_H

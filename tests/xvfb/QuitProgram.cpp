// The game as main() runs it, with the custom level dialog opened at start, so that the
// real-display checks can reach its alerts by typing.
//   xvfb_QuitProgram
#include "App.h"
#include "Globals.h"
#include "MainWindow.h"

int
main()
{
	App app;
	// The only window yet, and nothing closes before the loop runs.
	for (int32 i = 0; BWindow* window = app.WindowAt(i); i++) {
		if (dynamic_cast<MainWindow*>(window) != nullptr)
			window->PostMessage(M_SHOW_CUSTOM);
	}
	app.Run();

	MainWindow::SaveSettings();
	return 0;
}

#ifndef GAME_WIDGET_WINDOW_H
#define GAME_WIDGET_WINDOW_H

#include <Message.h>
#include <Window.h>

#include <functional>

// A plain window that holds one widget under test and runs test code in its own thread,
// where the game would call the widget.
class GameWidgetWindow : public BWindow {
public:
	enum { kCall = 'Gcal' };

	GameWidgetWindow(BRect frame = BRect(50, 50, 249, 149))
		:
		BWindow(frame, "widget", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
	}

	// Posts the code to the window's thread; the caller waits for idle to see it done.
	void Call(std::function<void()> code)
	{
		BMessage message(kCall);
		message.AddPointer("code", new std::function<void()>(std::move(code)));
		PostMessage(&message);
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kCall) {
			BWindow::MessageReceived(message);
			return;
		}
		void* pointer = NULL;
		if (message->FindPointer("code", &pointer) == B_OK && pointer != NULL) {
			auto* code = static_cast<std::function<void()>*>(pointer);
			(*code)();
			delete code;
		}
	}
};

#endif	// GAME_WIDGET_WINDOW_H

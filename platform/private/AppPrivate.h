#ifndef _PRIVATE_APP_PRIVATE_H
#define _PRIVATE_APP_PRIVATE_H

#include <SupportDefs.h>

class BLooper;
class BWindow;

namespace BPrivate {

// The application's window list, in creation order. BWindow's constructor registers the
// window (with itself as the looper, since BWindow is a BLooper); its destructor removes it.
void RegisterWindow(BWindow* window, BLooper* looper);
void UnregisterWindow(BWindow* window);
// Locks a window taken from the list, as Lock() would, but uses the pointer only to find
// it in the list: one that closed meanwhile (its pointer dangling) fails and is not
// touched. False when it is gone or going.
bool LockListedWindow(BWindow* window);

// Makes GetAppInfo() report this file as the executable (null: the real one again), so
// tests can put theme folders beside a fake executable.
void SetExecutablePathForTesting(const char* path);

// The executable's absolute path (the testing override when set).
const char* ExecutablePath();

// The looper whose message loop runs on the calling thread, or null.
BLooper* CurrentLooper();

}	// namespace BPrivate

#endif	// _PRIVATE_APP_PRIVATE_H

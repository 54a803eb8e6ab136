#ifndef _PRIVATE_MODAL_WAIT_H
#define _PRIVATE_MODAL_WAIT_H

#include <SupportDefs.h>

class BLooper;
class BMessenger;

namespace BPrivate {

// Waits that block a looper's thread inside its dispatch (a synchronous alert's Go()). A quit
// must never wait for one: a quit request posted to the blocked looper, and the application's
// quit round, answer the wait by sending the answer message to its target.

// Registers a wait of the calling thread. Returns its id, or 0 when a quit is already under
// way for the caller (a quit request waits in its queue, or the application is quitting):
// then it must not wait at all.
int32 BeginModalWait(const BMessenger& target, uint32 answer);
void EndModalWait(int32 id);

// Answers the waits of the looper with this token (a quit request was posted to it).
void AnswerModalWaitsOf(int32 looperToken);

// While the application is quitting, every wait, running or new, is answered at once.
void SetApplicationQuitting(bool quitting);

// The looper whose loop runs on the calling thread, or null.
BLooper* LooperOfThisThread();

}	// namespace BPrivate

#endif	// _PRIVATE_MODAL_WAIT_H

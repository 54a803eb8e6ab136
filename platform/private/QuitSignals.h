#ifndef _PRIVATE_QUIT_SIGNALS_H
#define _PRIVATE_QUIT_SIGNALS_H

class BMessenger;

namespace BPrivate {

// From Start until Stop, SIGTERM, SIGINT and SIGHUP (each unless it was ignored when the
// program began) become a B_QUIT_REQUESTED to the target, so that the program ends the way
// it does when the user quits. The handler only writes a byte to a pipe; a thread of its own
// posts the message.
void StartQuitSignals(const BMessenger& target);
void StopQuitSignals();

}	// namespace BPrivate

#endif	// _PRIVATE_QUIT_SIGNALS_H

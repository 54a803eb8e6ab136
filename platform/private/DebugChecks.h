#ifndef _PRIVATE_DEBUG_CHECKS_H
#define _PRIVATE_DEBUG_CHECKS_H

#include <Debug.h>

// Checks of the rules the code states (which thread may do what, which lock it must hold),
// in debug builds only: a broken rule stops the program through debugger() where it is
// broken. In a release build (NDEBUG) the condition is not even evaluated.
#ifdef NDEBUG
#define DEBUG_CHECK(condition, message) ((void)0)
#else
#define DEBUG_CHECK(condition, message) \
	((condition) ? (void)0 : debugger(message))
#endif

#endif	// _PRIVATE_DEBUG_CHECKS_H

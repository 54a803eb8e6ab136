#ifndef _DEBUG_H
#define _DEBUG_H

// Reports a programming error: writes the message to standard error and stops the program.
[[noreturn]] void debugger(const char* message);

#endif	// _DEBUG_H

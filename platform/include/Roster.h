/*
 * Declares the record that describes an application, combining its numeric ids, launch flags, file
 * reference and signature text.
 */
#ifndef _ROSTER_H
#define _ROSTER_H

#include <Entry.h>
#include <OS.h>
#include <SupportDefs.h>

typedef int32 team_id;
typedef int32 port_id;

#ifndef B_MIME_TYPE_LENGTH
#	define B_MIME_TYPE_LENGTH 256
#endif

// Launch flags of app_info, and of an executable's 'APPF' resource.
enum {
	B_SINGLE_LAUNCH = 0x0,
	B_MULTIPLE_LAUNCH = 0x1,
	B_EXCLUSIVE_LAUNCH = 0x2,
	// Launch modes are values, not separate bits: mask first, then compare, as B_SINGLE_LAUNCH is
	// zero.
	B_LAUNCH_MASK = 0x3,
	B_BACKGROUND_APP = 0x4,
	B_ARGV_ONLY = 0x8
};


struct app_info {
							app_info();
							~app_info();

			thread_id		thread;
			team_id			team;
			port_id			port;
			uint32			flags;
			entry_ref		ref;
			char			signature[B_MIME_TYPE_LENGTH];
};

#endif	// _ROSTER_H

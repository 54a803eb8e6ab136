#ifndef _FIND_DIRECTORY_H
#define _FIND_DIRECTORY_H

#include <StorageDefs.h>

class BPath;
class BVolume;

typedef enum {
	B_DESKTOP_DIRECTORY = 0,
	B_TRASH_DIRECTORY,

	B_SYSTEM_DIRECTORY = 1000,
	B_SYSTEM_TEMP_DIRECTORY = 1012,

	B_USER_DIRECTORY = 3000,
	B_USER_CONFIG_DIRECTORY,
	B_USER_ADDONS_DIRECTORY,
	B_USER_BOOT_DIRECTORY,
	B_USER_FONTS_DIRECTORY,
	B_USER_LIB_DIRECTORY,
	B_USER_SETTINGS_DIRECTORY,
	B_USER_DESKBAR_DIRECTORY,
	B_USER_PRINTERS_DIRECTORY,
	B_USER_TRANSLATORS_DIRECTORY,
	B_USER_MEDIA_NODES_DIRECTORY,
	B_USER_SOUNDS_DIRECTORY,
	B_USER_DATA_DIRECTORY,
	B_USER_CACHE_DIRECTORY,

	B_APPS_DIRECTORY = 4000,
	B_PREFERENCES_DIRECTORY,
	B_UTILITIES_DIRECTORY
} directory_which;

// On Linux: the settings and config folders are $XDG_CONFIG_HOME (default ~/.config),
// data is $XDG_DATA_HOME (~/.local/share), cache $XDG_CACHE_HOME (~/.cache), the user
// folder is $HOME. With createIt a missing folder is made.
status_t find_directory(directory_which which, BPath* path, bool createIt = false,
	BVolume* volume = NULL);
status_t find_directory(directory_which which, dev_t volume, bool createIt,
	char* pathString, int32 length);

#endif	// _FIND_DIRECTORY_H

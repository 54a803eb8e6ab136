#ifndef _PRIVATE_COMPOSE_CACHE_H
#define _PRIVATE_COMPOSE_CACHE_H

#include <string>

namespace BPrivate {

// What decides where libX11 may keep the Compose table it parsed, so that later starts
// read it instead of parsing the locale's table again.
struct ComposeCacheSetting {
	const char*	composeCache;	// XCOMPOSECACHE; null when unset
	const char*	home;			// HOME
	const char*	cacheHome;		// XDG_CACHE_HOME
	bool		cachingUser;	// libX11 caches only for a user not root, setuid or setgid
	const char*	program;		// the name of the program's own cache folder
};

// The folder to name in XCOMPOSECACHE, made (mode 0700) when missing, or "" when libX11
// is best left to its own choice: the variable is set, ~/.compose-cache exists, the user
// gets no cache, the program's name is no plain folder name, or the folder cannot be made.
std::string ComposeCacheFolder(const ComposeCacheSetting& setting);

// Points libX11 at the program's cache folder (named by its desktop id) when it would otherwise parse the table on
// every start. It changes the environment: call it before the display opens and while no
// other thread may read the environment.
void UseComposeCache();

}	// namespace BPrivate

#endif	// _PRIVATE_COMPOSE_CACHE_H

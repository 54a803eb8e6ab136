// In a UTF-8 locale libX11 parses a Compose table of some 5700 lines when SDL opens the
// input method, about a third of a bare SDL window's start-up. It can keep the parsed table
// in a file, but by default only in /var/cache/libx11/compose or an existing
// ~/.compose-cache, which most machines lack; so the program offers a folder of its own.
// Whether a cache file is trusted (owner, age against the table, damage) stays libX11's
// business.

#include <ComposeCache.h>
#include <Directory.h>
#include <ProgramIdentity.h>

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>


std::string
BPrivate::ComposeCacheFolder(const ComposeCacheSetting& setting)
{
	if (!setting.cachingUser || setting.composeCache != nullptr)
		return "";
	// One plain folder name, never a path of its own.
	if (setting.program == nullptr || setting.program[0] == '\0'
		|| strchr(setting.program, '/') != nullptr || strcmp(setting.program, ".") == 0
		|| strcmp(setting.program, "..") == 0)
		return "";
	bool homeIsAbsolute = setting.home != nullptr && setting.home[0] == '/';
	if (setting.home != nullptr && setting.home[0] != '\0') {
		// libX11 looks there by itself.
		std::string own = std::string(setting.home) + "/.compose-cache";
		struct stat st;
		if (lstat(own.c_str(), &st) == 0)
			return "";
	}

	std::string base;
	if (setting.cacheHome != nullptr && setting.cacheHome[0] == '/')
		base = setting.cacheHome;
	else if (homeIsAbsolute)
		base = std::string(setting.home) + "/.cache";
	else
		return "";
	std::string folder = base + "/" + setting.program + "/compose";
	if (create_directory(folder.c_str(), 0700) != B_OK)
		return "";
	return folder;
}


void
BPrivate::UseComposeCache()
{
	ComposeCacheSetting setting;
	setting.composeCache = getenv("XCOMPOSECACHE");
	setting.home = getenv("HOME");
	setting.cacheHome = getenv("XDG_CACHE_HOME");
	setting.cachingUser = geteuid() != 0 && getuid() == geteuid() && getgid() == getegid();
	BString program = DesktopId();
	setting.program = program.String();
	std::string folder = ComposeCacheFolder(setting);
	if (!folder.empty())
		setenv("XCOMPOSECACHE", folder.c_str(), 0);
}

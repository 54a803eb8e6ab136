/*
 * Gives a test process a throwaway home by pointing environment variables at folders under one
 * freshly made temporary directory. The path of that directory is kept in a file-wide string,
 * which the root, temp-folder and cleanup functions all read, so one of the two isolating
 * functions has to run before them. The full form builds on the folders-only form, because its
 * font configuration is written inside the new directory. Scoped variables stand apart from this
 * and touch only the process environment.
 */
#include "TestEnvironment.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::string sRoot;
std::atomic<int> sCounter{0};
}

void
TestEnvironment::Isolate()
{
	IsolateFolders();
	// The last argument 0 keeps a value that is already set, while the 1 used for the folders and
	// the font file replaces it.
	setenv("TALVANE_DISPLAY", "headless", 0);
	setenv("TALVANE_AUDIO", "record", 0);
	// Drawn at one pixel per unit unless a test asks for more.
	unsetenv("TALVANE_SCALE");
	unsetenv("GDK_SCALE");
	// Text as a stock desktop draws it (slightly hinted grey), whatever this machine's own
	// font settings ask for; a test of those settings gives its own configuration.
	std::string fonts = sRoot + "/fonts.conf";
	// The unnamed stream is destroyed at the end of this statement, so the file is complete before
	// FONTCONFIG_FILE names it. The edits follow the include so that they override what it sets.
	std::ofstream(fonts) << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
		"<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
		"<match target=\"font\">"
		"<edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>"
		"<edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>"
		"<edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const></edit>"
		"<edit name=\"autohint\" mode=\"assign\"><bool>false</bool></edit>"
		"<edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>"
		"</match>\n</fontconfig>\n";
	setenv("FONTCONFIG_FILE", fonts.c_str(), 1);
}

void
TestEnvironment::IsolateFolders()
{
	// A writable array, because mkdtemp() replaces the X's in place.
	char pattern[] = "/tmp/talvane-test-XXXXXX";
	const char* made = mkdtemp(pattern);
	// Going on without a private folder would run the tests against the caller's real HOME.
	if (made == nullptr)
		std::abort();
	sRoot = made;
	fs::create_directories(sRoot + "/home");
	fs::create_directories(sRoot + "/config");
	fs::create_directories(sRoot + "/data");
	setenv("HOME", (sRoot + "/home").c_str(), 1);
	setenv("XDG_CONFIG_HOME", (sRoot + "/config").c_str(), 1);
	// The player's own themes would otherwise join every test's theme list.
	setenv("XDG_DATA_HOME", (sRoot + "/data").c_str(), 1);
}

void
TestEnvironment::CleanUp()
{
	if (sRoot.empty())
		return;
	// With an error code given, a file that cannot be removed does not throw after the tests have
	// finished.
	std::error_code error;
	fs::remove_all(sRoot, error);
}

const std::string&
TestEnvironment::Root()
{
	return sRoot;
}

std::string
TestEnvironment::MakeTempDir(const char* hint)
{
	// The atomic counter keeps names apart across threads and repeated hints: two first calls with
	// "t" give t0 and t1.
	std::string path = sRoot + "/" + hint + std::to_string(sCounter++);
	fs::create_directories(path);
	return path;
}

bool
TestEnvironment::WriteFile(const std::string& path, const std::string& bytes)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
	return static_cast<bool>(out);
}

std::string
TestEnvironment::ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}


// Keeps only the pointer to the name, which must stay valid until the destructor has used it.
TestEnvironment::ScopedVariable::ScopedVariable(const char* name, const char* value)
	:
	fName(name)
{
	// Copied before setenv() can overwrite it. An unset variable leaves fOld without a value,
	// unlike one set to an empty string, so the destructor knows to unset it again.
	if (const char* old = getenv(name))
		fOld = old;
	if (value != nullptr)
		setenv(name, value, 1);
	else
		unsetenv(name);
}


TestEnvironment::ScopedVariable::~ScopedVariable()
{
	if (fOld)
		setenv(fName, fOld->c_str(), 1);
	else
		unsetenv(fName);
}

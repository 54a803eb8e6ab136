#ifndef TEST_ENVIRONMENT_H
#define TEST_ENVIRONMENT_H

#include <optional>
#include <string>

namespace TestEnvironment {

// Points HOME, XDG_CONFIG_HOME and XDG_DATA_HOME at a new private folder and selects the headless
// display and the recording sound backend (unless the caller's environment chose others).
void Isolate();

// Only the folders of Isolate(): what a benchmark of the real display and sound needs, so
// that it never reads or writes the player's settings and themes.
void IsolateFolders();

// Removes the private folder made by Isolate().
void CleanUp();

// The private folder made by Isolate().
const std::string& Root();

// A new empty folder inside Root(), for one test's files.
std::string MakeTempDir(const char* hint = "t");

// Writes bytes to a file, creating or replacing it.
bool WriteFile(const std::string& path, const std::string& bytes);

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// Sets (or, given null, clears) an environment variable for one test and puts the earlier
// value back when it goes.
class ScopedVariable {
public:
								ScopedVariable(const char* name, const char* value);
								~ScopedVariable();

								ScopedVariable(const ScopedVariable&) = delete;
			ScopedVariable&		operator=(const ScopedVariable&) = delete;

private:
			const char*					fName;
			std::optional<std::string>	fOld;
};

}	// namespace TestEnvironment

#endif	// TEST_ENVIRONMENT_H

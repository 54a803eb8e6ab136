/*
 * Checks which folders find_directory returns for given values of HOME and XDG_CONFIG_HOME, and
 * when it creates them. Each test points these variables at temporary folders through
 * ScopedVariable before asking, so the results do not depend on the user's real settings. The
 * settings folder is created without being asked for, whereas the desktop folder needs the create
 * argument. Both the BPath form and the buffer form are covered.
 */
#include <Entry.h>
#include <FindDirectory.h>
#include <Path.h>

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using TestEnvironment::ScopedVariable;

TEST(FindDirectoryTest, SettingsFolderFollowsXdgConfigHomeAndIsCreated)
{
	// Two levels are missing, "not" and "yet", so the parent folder has to be created as well.
	std::string config = TestEnvironment::MakeTempDir("xdg") + "/not/yet";
	ScopedVariable variable("XDG_CONFIG_HOME", config.c_str());
	ASSERT_FALSE(BEntry(config.c_str()).Exists());

	BPath path;
	ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_OK);
	EXPECT_STREQ(path.Path(), config.c_str());
	EXPECT_TRUE(BEntry(config.c_str()).IsDirectory());
}


TEST(FindDirectoryTest, FallsBackToDotConfigInHome)
{
	std::string home = TestEnvironment::MakeTempDir("home");
	ScopedVariable homeVariable("HOME", home.c_str());
	// An empty or relative value counts as if the variable were unset, and the answer comes from
	// HOME.
	for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/path"}) {
		SCOPED_TRACE(xdg == nullptr ? "(unset)" : xdg);
		ScopedVariable variable("XDG_CONFIG_HOME", xdg);
		BPath path;
		ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_OK);
		EXPECT_EQ(std::string(path.Path()), home + "/.config");
		EXPECT_TRUE(BEntry(path.Path()).IsDirectory());
	}
}


TEST(FindDirectoryTest, UserFolders)
{
	std::string home = TestEnvironment::MakeTempDir("user");
	ScopedVariable homeVariable("HOME", home.c_str());
	// Unset here, or a value from the surrounding session would win over HOME.
	ScopedVariable config("XDG_CONFIG_HOME", nullptr);

	BPath path;
	ASSERT_EQ(find_directory(B_USER_DIRECTORY, &path), B_OK);
	EXPECT_EQ(std::string(path.Path()), home);
	ASSERT_EQ(find_directory(B_USER_CONFIG_DIRECTORY, &path), B_OK);
	EXPECT_EQ(std::string(path.Path()), home + "/.config");

	// Only asked-for folders are made for the others.
	ASSERT_EQ(find_directory(B_DESKTOP_DIRECTORY, &path), B_OK);
	EXPECT_FALSE(BEntry(path.Path()).Exists());
	ASSERT_EQ(find_directory(B_DESKTOP_DIRECTORY, &path, true), B_OK);
	EXPECT_TRUE(BEntry(path.Path()).IsDirectory());

	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, nullptr), B_BAD_VALUE);
	// The cast makes a value outside the known constants, which must be refused and not mapped to
	// some folder.
	EXPECT_EQ(find_directory(static_cast<directory_which>(-5), &path), B_BAD_VALUE);
}


TEST(FindDirectoryTest, BufferForm)
{
	std::string config = TestEnvironment::MakeTempDir("buffer");
	ScopedVariable variable("XDG_CONFIG_HOME", config.c_str());
	char buffer[B_PATH_NAME_LENGTH];
	ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, 0, false, buffer, sizeof(buffer)), B_OK);
	EXPECT_STREQ(buffer, config.c_str());
	// Too short for the path and its terminating null, so the call reports B_BUFFER_OVERFLOW.
	char small[4];
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, 0, false, small, sizeof(small)),
		B_BUFFER_OVERFLOW);
}

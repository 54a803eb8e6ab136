#ifndef GAME_THEME_FIXTURE_H
#define GAME_THEME_FIXTURE_H

// Theme folders for tests, beside a fake executable in a temporary folder, so the game's
// themes folder is one the test controls; the player's themes folder is one of its own too.

#include <AppPrivate.h>
#include <Bitmap.h>
#include <Directory.h>
#include <HeadlessDisplay.h>

#include "TestEnvironment.h"

#include <cstring>
#include <string>
#include <sys/stat.h>

class GameThemeFixture {
public:
	GameThemeFixture()
		:
		fRoot(TestEnvironment::MakeTempDir("app")),
		fDataHome("XDG_DATA_HOME", (fRoot + "/data").c_str())
	{
		mkdir((fRoot + "/themes").c_str(), 0755);
		TestEnvironment::WriteFile(Executable(), "");
		BPrivate::SetExecutablePathForTesting(Executable().c_str());
	}

	~GameThemeFixture()
	{
		BPrivate::SetExecutablePathForTesting(NULL);
	}

	std::string Executable() const { return fRoot + "/Talvane"; }
	std::string Themes() const { return fRoot + "/themes"; }

	std::string AddTheme(const char* name)
	{
		std::string folder = Themes() + "/" + name;
		mkdir(folder.c_str(), 0755);
		return folder;
	}

	// A theme of the player's, in $XDG_DATA_HOME/talvane/themes.
	std::string AddPlayerTheme(const char* name)
	{
		std::string folder = fRoot + "/data/talvane/themes/" + name;
		create_directory(folder.c_str(), 0755);
		return folder;
	}

	// A solid image of the given size and colour, written as a PNG.
	static bool WriteImage(const std::string& path, int32 width, int32 height, rgb_color color)
	{
		BBitmap bitmap(BRect(0, 0, width - 1, height - 1), B_RGBA32);
		uint8* bits = static_cast<uint8*>(bitmap.Bits());
		for (int32 y = 0; y < height; y++) {
			uint8* row = bits + y * bitmap.BytesPerRow();
			for (int32 x = 0; x < width; x++) {
				row[x * 4 + 0] = color.blue;
				row[x * 4 + 1] = color.green;
				row[x * 4 + 2] = color.red;
				row[x * 4 + 3] = 255;
			}
		}
		return BPrivate::HeadlessDisplay::SavePNG(&bitmap, path.c_str());
	}

	// Every image a theme can hold, tiles w x h, faces f x f, LED digits dw x dh.
	static void WriteFullTheme(const std::string& folder, int32 w, int32 h, int32 f,
		int32 dw, int32 dh, rgb_color color)
	{
		static const char* kTiles[] = {"unmarked.png", "down.png", "tilebase.png", "hit.png",
			"mine.png", "notmine.png", "flag.png", "question.png", "mine1.png", "mine2.png",
			"mine3.png", "mine4.png", "mine5.png", "mine6.png", "mine7.png", "mine8.png"};
		static const char* kFaces[] = {"smileybase.png", "smileybasedown.png",
			"smiley-win.png", "smiley-windown.png", "smiley-lose.png", "smiley-losedown.png",
			"smiley-worry.png"};
		for (const char* name : kTiles)
			WriteImage(folder + "/" + name, w, h, color);
		for (const char* name : kFaces)
			WriteImage(folder + "/" + name, f, f, color);
		for (int d = 0; d < 10; d++)
			WriteImage(folder + "/led" + std::to_string(d) + ".png", dw, dh, color);
	}

	// The three sound files; their content does not matter to the game.
	static void WriteSounds(const std::string& folder)
	{
		for (const char* name : {"win.ogg", "lose.ogg", "click.ogg"})
			TestEnvironment::WriteFile(folder + "/" + name, "OggS");
	}

private:
	std::string fRoot;
	TestEnvironment::ScopedVariable fDataHome;
};

#endif	// GAME_THEME_FIXTURE_H

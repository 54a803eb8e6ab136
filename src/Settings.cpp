#include "Settings.h"

#include <Autolock.h>
#include <DataIO.h>
#include <Entry.h>
#include <File.h>
#include <FindDirectory.h>
#include <Message.h>
#include <Path.h>
#include <String.h>

#include "CustomWindow.h"
#include "GameStyle.h"
#include "Globals.h"
#include "SettingsFile.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace {

const char* kSettingsName = "Talvane";

const char* kTimeFields[3] = {"begbest", "intbest", "expbest"};
const char* kNameFields[3] = {"begname", "intname", "expname"};

// The largest custom board a hand-edited file may ask for on any screen, and the smallest
// side, as the custom level dialog has it.
const uint16 kMaxCustomWidth = 400;
const uint16 kMaxCustomHeight = 250;
const uint16 kMinCustomSide = 6;
const uint16 kMaxTime = 999;

// The dialogs, the main window and main() may save at once from their threads; one at a
// time, so each save writes a whole file of its own.
std::mutex sSaveLock;


// Reads the stream to its end into bytes, or stops one byte past most and gives false.
bool
ReadAtMost(BDataIO* stream, size_t most, std::string* bytes)
{
	const size_t kPiece = 65536;
	bytes->clear();
	while (bytes->size() <= most) {
		size_t start = bytes->size();
		bytes->resize(std::min(start + kPiece, most + 1));
		ssize_t got = stream->Read(&(*bytes)[start], bytes->size() - start);
		bytes->resize(start + static_cast<size_t>(std::max<ssize_t>(got, 0)));
		if (got <= 0)
			break;
	}
	return bytes->size() <= most;
}

}	// namespace


status_t
GameSettingsPath(BPath* path)
{
	status_t status = find_directory(B_USER_SETTINGS_DIRECTORY, path, true);
	if (status != B_OK)
		return status;
	return path->Append(kSettingsName);
}


void
MakeGameSettings(BMessage* settings)
{
	settings->MakeEmpty();
	settings->what = 0;

	BString theme;
	if (gGameStyle != nullptr) {
		BAutolock locked(gGameStyle->Locker());
		theme = gGameStyle->StyleName();
	}

	uint16 times[3];
	BString names[3];
	for (int i = 0; i < 3; i++)
		gBestTimes[i].Get(&times[i], &names[i]);

	settings->AddBool("playsounds", gPlaySounds);
	settings->AddInt32("level", gDifficulty);
	settings->AddString("theme", theme.String());
	for (int i = 0; i < 3; i++)
		settings->AddInt16(kTimeFields[i], static_cast<int16>(times[i]));
	for (int i = 0; i < 3; i++)
		settings->AddString(kNameFields[i], names[i].String());
	settings->AddInt16("customwidth", static_cast<int16>(gCustomWidth.load()));
	settings->AddInt16("customheight", static_cast<int16>(gCustomHeight.load()));
	settings->AddInt16("customcount", static_cast<int16>(gCustomMines.load()));
}


void
ApplyGameSettings(const BMessage& settings)
{
	const char* theme;
	if (settings.FindString("theme", &theme) == B_OK && gGameStyle != NULL) {
		gGameStyle->SetStyle(theme != NULL ? theme : "");
		// No face button exists yet while settings are read, so nothing holds the old faces.
		gGameStyle->ReleaseRetiredFaces();
	}

	int32 level;
	if (settings.FindInt32("level", &level) == B_OK)
		gDifficulty = level < DIFFICULTY_BEGINNER || level > DIFFICULTY_CUSTOM
			? DIFFICULTY_BEGINNER : level;

	bool sounds;
	if (settings.FindBool("playsounds", &sounds) == B_OK)
		gPlaySounds = sounds;

	for (int i = 0; i < 3; i++) {
		int16 time;
		if (settings.FindInt16(kTimeFields[i], &time) == B_OK) {
			uint16 seconds = static_cast<uint16>(time);
			gBestTimes[i].SetTime(seconds > kMaxTime ? kMaxTime : seconds);
		}
	}
	for (int i = 0; i < 3; i++) {
		const char* name;
		if (settings.FindString(kNameFields[i], &name) == B_OK)
			gBestTimes[i].SetName(name != NULL ? name : "");
	}

	int16 value;
	if (settings.FindInt16("customwidth", &value) == B_OK)
		gCustomWidth = static_cast<uint16>(value);
	if (settings.FindInt16("customheight", &value) == B_OK)
		gCustomHeight = static_cast<uint16>(value);
	if (settings.FindInt16("customcount", &value) == B_OK)
		gCustomMines = static_cast<uint16>(value);

	// A board is brought within what the custom dialog allows for this screen and theme, as
	// the dialog would correct it: a board too large for the screen makes a window whose
	// backing store cannot be had, one below six tiles hides the face and cuts the menus.
	uint16 maxWidth = kMaxCustomWidth;
	uint16 maxHeight = kMaxCustomHeight;
	if (gGameStyle != NULL) {
		uint16 screenWidth;
		uint16 screenHeight;
		GetCustomBoardLimits(&screenWidth, &screenHeight);
		maxWidth = std::min(maxWidth, screenWidth);
		maxHeight = std::min(maxHeight, screenHeight);
	}
	uint16 width = std::max(kMinCustomSide, std::min<uint16>(gCustomWidth, maxWidth));
	uint16 height = std::max(kMinCustomSide, std::min<uint16>(gCustomHeight, maxHeight));
	uint32 mostMines = static_cast<uint32>(width) * height - 1;
	if (gCustomMines > mostMines)
		gCustomMines = static_cast<uint16>(mostMines);
	gCustomWidth = width;
	gCustomHeight = height;
}


status_t
LoadGameSettingsFrom(BDataIO* stream)
{
	// Whatever the header claims, no more than a settings file's worth is read: a huge
	// file cost seconds and hundreds of megabytes before the first window.
	std::string bytes;
	if (!ReadAtMost(stream, static_cast<size_t>(kMostKept), &bytes))
		return B_BAD_DATA;

	BMemoryIO memory(bytes.data(), bytes.size());
	BMessage settings;
	status_t status = settings.Unflatten(&memory);
	if (status != B_OK)
		return status;

	ApplyGameSettings(settings);
	return B_OK;
}


status_t
LoadGameSettings(const char* path)
{
	// Another user's link at the path is no settings of the player's: the save replaces it.
	BEntry entry(path, true);
	if (entry.IsSymLink())
		return B_NOT_ALLOWED;
	BFile file(&entry, B_READ_ONLY);
	status_t status = file.InitCheck();
	if (status != B_OK)
		return status;
	// Refused before a byte is read; the stream's own limit holds for a file still growing.
	off_t size;
	if (file.GetSize(&size) == B_OK && size > kMostKept)
		return B_BAD_DATA;
	return LoadGameSettingsFrom(&file);
}


void
LoadGameSettings()
{
	BPath path;
	if (GameSettingsPath(&path) == B_OK)
		LoadGameSettings(path.Path());
}


status_t
SaveGameSettings(const char* path)
{
	std::lock_guard<std::mutex> saving(sSaveLock);

	BMessage settings;
	MakeGameSettings(&settings);
	std::string bytes(static_cast<size_t>(settings.FlattenedSize()), '\0');
	status_t status = settings.Flatten(&bytes[0], static_cast<ssize_t>(bytes.size()));
	if (status != B_OK)
		return status;
	return ReplaceFileContents(path, bytes.data(), bytes.size());
}


void
SaveGameSettings()
{
	BPath path;
	if (GameSettingsPath(&path) == B_OK)
		SaveGameSettings(path.Path());
}

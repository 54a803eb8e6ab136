#ifndef SETTINGS_H
#define SETTINGS_H

#include <SupportDefs.h>

class BDataIO;
class BMessage;
class BPath;

// The settings file: level, theme, sound switch, custom board and best times, kept as one
// flattened message. The main window loads it at construction and saves it when it closes;
// main() saves once more after the last window has gone.

// The settings file's path in the per-user settings folder.
status_t GameSettingsPath(BPath* path);

// The twelve fields, in the order they are written.
void MakeGameSettings(BMessage* settings);

// Takes every field present with its type; values only a hand-edited file can hold are
// brought into range.
void ApplyGameSettings(const BMessage& settings);

// Reads one flattened settings message from a stream and applies it; damaged data, and
// a stream longer than a settings file can be (read no further), change nothing.
status_t LoadGameSettingsFrom(BDataIO* stream);

// Loads from a file; a missing, unreadable or damaged file changes nothing, and so does a
// link another user made.
status_t LoadGameSettings(const char* path);
void LoadGameSettings();

// Writes the settings as ReplaceFileContents does (a failed or killed save never loses the
// previous settings; the file keeps its permissions). A path that is not a writable plain
// file is left alone. Saves from several threads run one at a time.
status_t SaveGameSettings(const char* path);
void SaveGameSettings();

#endif	// SETTINGS_H

#ifndef SETTINGS_FILE_H
#define SETTINGS_FILE_H

#include <SupportDefs.h>

// Makes the bytes the whole content of the file at path (a link is followed to the file it
// names when the player or root made it; another user's link is replaced by a file). A
// path that is not a plain file we may read and write is left alone. The new content goes
// into a temporary file of a name no other save uses, beside the file, which then replaces
// it in one step, keeping the old file's permissions (and owner and group where allowed):
// a save that fails or is killed leaves the old content whole. Where no file can be made
// in that folder, the file is rewritten in place, every write checked, and the old content
// put back when one fails. Temporary files an earlier killed save left behind are removed.
status_t ReplaceFileContents(const char* path, const void* data, size_t size);

// No settings file is larger (the game writes a few hundred bytes): a larger one counts as
// damaged, is never read whole, and is no content an in-place rewrite would put back.
extern const off_t kMostKept;

// The temporary files of a save go by the file's name with this after it, then six letters
// or digits; a killed save of an older version left the name with this alone.
extern const char* const kTemporarySuffix;

#endif	// SETTINGS_FILE_H

#include "GameStyle.h"

#include <Application.h>
#include <Autolock.h>
#include <Bitmap.h>
#include <Debug.h>
#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <FindDirectory.h>
#include <Path.h>
#include <Roster.h>
#include <TranslationUtils.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const char* const kDefaultName = "Default";

#ifndef TALVANE_THEMES_FROM_EXECUTABLE
#define TALVANE_THEMES_FROM_EXECUTABLE "../share/games/talvane/themes"
#endif
const char* const kThemesFromExecutable = TALVANE_THEMES_FROM_EXECUTABLE;
const uint32 kPNGType = 'PNG ';

// The order the scan checks a theme folder for completeness.
const char* const kCheckedFiles[] = {
	"tilebase.png", "unmarked.png", "down.png", "mine.png", "notmine.png",
	"question.png", "flag.png", "hit.png", "smileybase.png", "smileybasedown.png",
	"smiley-worry.png", "smiley-win.png", "smiley-windown.png", "smiley-lose.png",
	"smiley-losedown.png",
	"mine1.png", "mine2.png", "mine3.png", "mine4.png", "mine5.png", "mine6.png",
	"mine7.png", "mine8.png",
	"led0.png", "led1.png", "led2.png", "led3.png", "led4.png", "led5.png",
	"led6.png", "led7.png", "led8.png", "led9.png"
};

// Used only when no closed-tile image could be had at all, so the board keeps a size.
const BRect kFallbackTile(0, 0, 23, 23);

// The largest edge a theme image may have; a larger one counts as missing. Far above what
// any tile, face or LED digit needs, it holds the whole set of 33 images to under 9 MB
// decoded, where one small file of huge pixel dimensions could otherwise cost gigabytes.
const uint32 kMaxThemeImageEdge = 256;
// No image within that edge needs a larger file (256 x 256 at 16 bits a channel, stored
// uncompressed, is half a megabyte): a larger one counts as missing before it is read, so
// the 33 files of a theme are never more than a few tens of megabytes to read.
const off_t kMaxThemeImageFileSize = 2 * 1024 * 1024;

uint32
BigEndian32(const uint8* bytes)
{
	return (uint32)bytes[0] << 24 | (uint32)bytes[1] << 16 | (uint32)bytes[2] << 8 | bytes[3];
}

uint32
BigEndian16(const uint8* bytes)
{
	return (uint32)bytes[0] << 8 | bytes[1];
}

// The pixel size a PNG or JPEG file declares, read from its header without decoding it;
// false when the file is neither or its header cannot be read.
bool
DeclaredImageSize(const char* path, uint32* width, uint32* height)
{
	BFile file(path, B_READ_ONLY);
	if (file.InitCheck() != B_OK)
		return false;

	uint8 header[24];
	if (file.ReadAt(0, header, sizeof(header)) < 4)
		return false;
	static const uint8 kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
	if (memcmp(header, kPngSignature, sizeof(kPngSignature)) == 0) {
		if (file.ReadAt(0, header, sizeof(header)) != (ssize_t)sizeof(header)
			|| memcmp(header + 12, "IHDR", 4) != 0)
			return false;
		*width = BigEndian32(header + 16);
		*height = BigEndian32(header + 20);
		return true;
	}
	if (header[0] != 0xff || header[1] != 0xd8)
		return false;

	// JPEG: walk the marker segments up to the frame header, which holds the size.
	off_t position = 2;
	for (int32 segment = 0; segment < 1000; segment++) {
		uint8 marker[9];
		if (file.ReadAt(position, marker, 4) != 4 || marker[0] != 0xff)
			return false;
		uint8 code = marker[1];
		if (code == 0xff) {
			position++;		// fill byte
			continue;
		}
		if (code == 0x01 || (code >= 0xd0 && code <= 0xd8)) {
			position += 2;	// markers without a segment
			continue;
		}
		bool frame = code >= 0xc0 && code <= 0xcf && code != 0xc4 && code != 0xc8
			&& code != 0xcc;
		if (frame) {
			if (file.ReadAt(position, marker, sizeof(marker)) != (ssize_t)sizeof(marker))
				return false;
			*height = BigEndian16(marker + 5);
			*width = BigEndian16(marker + 7);
			return true;
		}
		uint32 length = BigEndian16(marker + 2);
		if (length < 2)
			return false;
		position += 2 + length;
	}
	return false;
}

// The theme menu's order: letters alike whatever their case (ASCII only, so the order never
// depends on the locale), then byte by byte, so names differing only in case keep one order.
bool
MenuOrder(const StyleData* a, const StyleData* b)
{
	const char* left = a->fName.String();
	const char* right = b->fName.String();
	for (size_t i = 0;; i++) {
		unsigned char l = (unsigned char)left[i];
		unsigned char r = (unsigned char)right[i];
		unsigned char foldedLeft = l >= 'A' && l <= 'Z' ? l - 'A' + 'a' : l;
		unsigned char foldedRight = r >= 'A' && r <= 'Z' ? r - 'A' + 'a' : r;
		if (foldedLeft != foldedRight)
			return foldedLeft < foldedRight;
		if (l == '\0')
			break;
	}
	return strcmp(left, right) < 0;
}


bool
WithinThemeLimits(uint32 width, uint32 height)
{
	return width >= 1 && height >= 1 && width <= kMaxThemeImageEdge
		&& height <= kMaxThemeImageEdge;
}

}	// namespace


StyleData::StyleData()
	:
	fIncomplete(false)
{
}


StyleData::StyleData(const char* name, const char* path, bool incomplete)
	:
	fName(name),
	fPath(path),
	fIncomplete(incomplete)
{
}


GameStyle::GameStyle(const char* name)
	:
	fSmileyUp(NULL),
	fSmileyDown(NULL),
	fWinUp(NULL),
	fWinDown(NULL),
	fLoseUp(NULL),
	fLoseDown(NULL),
	fWorry(NULL),
	fBoxSprite(NULL),
	fBoxDownSprite(NULL),
	fBaseSprite(NULL),
	fHitSprite(NULL),
	fMineSprite(NULL),
	fNotMineSprite(NULL),
	fFlagSprite(NULL),
	fQuestionSprite(NULL),
	fNumberSprites(),
	fLEDSprites(),
	fStyleName(kDefaultName)
{
	ScanStyles();
	if (name == NULL || !SetStyle(name))
		SetStyle(NULL);
}


GameStyle::~GameStyle()
{
	MakeEmpty();
	_RetireFaces();
	fSpriteGeneration++;
	ReleaseRetiredFaces();
	for (StyleData* data : fStyleList)
		delete data;
}


BBitmap*
GameStyle::NumberSprite(uint8 n) const
{
	if (n < 1 || n > 8)
		debugger("Bad number sprite value");
	return fNumberSprites[n - 1];
}


BRect
GameStyle::TileSize() const
{
	return fBoardTile.IsValid() ? fBoardTile : SpriteTileSize();
}


BRect
GameStyle::SpriteTileSize() const
{
	if (fBoxSprite == NULL)
		return kFallbackTile;
	return fBoxSprite->Bounds();
}


void
GameStyle::SetBoardTileSize(BRect tile)
{
	fBoardTile = tile;
}


GameStyle::Metrics
GameStyle::ShownMetrics() const
{
	Metrics metrics;
	metrics.tile = SpriteTileSize();
	metrics.face = fSmileyUp != NULL ? fSmileyUp->Bounds() : metrics.tile;
	metrics.digit = fLEDSprites[0] != NULL ? fLEDSprites[0]->Bounds() : BRect(0, 0, 0, 0);
	return metrics;
}


bool
GameStyle::ShowThemeImages(bool show)
{
	BAutolock lock(fLocker);
	if (show == fShowsThemeImages || fFolder == entry_ref())
		return false;
	_LoadSprites(show ? fFolder : entry_ref());
	fShowsThemeImages = show;
	return true;
}


BRect
GameStyle::TileRect(int32 x, int32 y) const
{
	BRect r = TileSize();
	// Worked out wide and rounded once, so far columns land on whole pixels (a double holds
	// a float's width times any column exactly).
	double dx = ((double)r.right - (double)r.left + 1.0) * (double)x;
	double dy = ((double)r.bottom - (double)r.top + 1.0) * (double)y;
	r.OffsetBy((float)dx, (float)dy);
	return r;
}


int32
GameStyle::CountStyles() const
{
	return (int32)fStyleList.size();
}


const char*
GameStyle::StyleAt(const int32& index) const
{
	if (index < 0 || index >= CountStyles())
		return NULL;
	return fStyleList[(size_t)index]->fName.String();
}


void
GameStyle::MakeEmpty()
{
	// The slots are cleared as well, so a second call (or the destructor after an
	// explicit call) can never delete a bitmap twice.
	BBitmap** tiles[] = {
		&fBoxSprite, &fBoxDownSprite, &fBaseSprite, &fHitSprite, &fMineSprite,
		&fNotMineSprite, &fFlagSprite, &fQuestionSprite
	};
	for (BBitmap** sprite : tiles) {
		delete *sprite;
		*sprite = NULL;
	}
	for (BBitmap*& sprite : fNumberSprites) {
		delete sprite;
		sprite = NULL;
	}
	for (BBitmap*& sprite : fLEDSprites) {
		delete sprite;
		sprite = NULL;
	}
}


BBitmap*
GameStyle::GetStyleBitmap(entry_ref folder, const char* fileName)
{
	BBitmap* bitmap = NULL;
	BPath path(&folder);
	if (path.InitCheck() == B_OK && path.Append(fileName, false) == B_OK) {
		// Only regular files (or links to them) are read: opening a FIFO or a
		// device named like an image could block the window for good.
		BEntry entry(path.Path(), true);
		off_t fileSize;
		uint32 width;
		uint32 height;
		if (entry.IsFile() && entry.GetSize(&fileSize) == B_OK
			&& fileSize <= kMaxThemeImageFileSize
			&& DeclaredImageSize(path.Path(), &width, &height)
			&& WithinThemeLimits(width, height))
			bitmap = BTranslationUtils::GetBitmap(path.Path());
		// The decoder has the last word on the size, whatever the header said.
		if (bitmap != NULL && !WithinThemeLimits(bitmap->Bounds().IntegerWidth() + 1,
				bitmap->Bounds().IntegerHeight() + 1)) {
			delete bitmap;
			bitmap = NULL;
		}
	}
	if (bitmap == NULL)
		bitmap = BTranslationUtils::GetBitmap(kPNGType, fileName);
	return bitmap;
}


bool
GameStyle::SetStyle(const char* name)
{
	BAutolock lock(fLocker);

	if (name == NULL) {
		fFolder = entry_ref();
		_LoadSprites(fFolder);
		fShowsThemeImages = true;
		fThemeMetrics = ShownMetrics();
		fStyleName = kDefaultName;
		return true;
	}

	for (StyleData* data : fStyleList) {
		if (data->fName != name)
			continue;
		entry_ref ref;
		BEntry entry(data->fPath.String(), false);
		if (entry.GetRef(&ref) != B_OK)
			get_ref_for_path(data->fPath.String(), &ref);
		fFolder = ref;
		_LoadSprites(ref);
		fShowsThemeImages = true;
		fThemeMetrics = ShownMetrics();
		fStyleName = data->fName;
		return true;
	}

	fStyleName = kDefaultName;
	return false;
}


void
GameStyle::ScanStyles()
{
	BString installed;
	if (FindThemesFolder(&installed))
		_ScanFolder(installed.String());
	// Read second, so a theme of the player's takes the place of an installed one.
	BString own;
	if (FindPlayerThemesFolder(&own))
		_ScanFolder(own.String());
	std::sort(fStyleList.begin(), fStyleList.end(), MenuOrder);
}


void
GameStyle::_ScanFolder(const char* themesPath)
{
	BDirectory folder(themesPath);
	folder.Rewind();
	BEntry entry;
	while (folder.GetNextEntry(&entry, false) == B_OK) {
		if (!entry.IsDirectory())
			continue;

		char name[B_FILE_NAME_LENGTH];
		BPath path;
		if (entry.GetName(name) != B_OK || entry.GetPath(&path) != B_OK)
			continue;

		bool incomplete = false;
		BDirectory theme(path.Path());
		for (const char* file : kCheckedFiles) {
			BEntry image(&theme, file, false);
			if (!image.Exists()) {
				incomplete = true;
				break;
			}
		}
		StyleData* data = new StyleData(name, path.Path(), incomplete);
		auto same = std::find_if(fStyleList.begin(), fStyleList.end(),
			[&](const StyleData* listed) { return listed->fName == data->fName; });
		if (same != fStyleList.end()) {
			delete *same;
			*same = data;
		} else
			fStyleList.push_back(data);
	}
}


BString
GameStyle::StyleFolder(const char* name) const
{
	for (const StyleData* data : fStyleList) {
		if (name != NULL && data->fName == name)
			return data->fPath;
	}
	return BString();
}


void
GameStyle::ReleaseRetiredFaces()
{
	BAutolock lock(fLocker);
	for (BBitmap* face : fRetiredFaces)
		delete face;
	fRetiredFaces.clear();
}


int32
GameStyle::CountRetiredFaces() const
{
	BAutolock lock(fLocker);
	return (int32)fRetiredFaces.size();
}


void
GameStyle::GetDialogMetrics(BRect* tileSize, BRect* faceBounds)
{
	BAutolock lock(fLocker);
	// The sprites' own sizes: the dialog's limits do not follow how small the current
	// board is drawn.
	if (tileSize != NULL)
		*tileSize = SpriteTileSize();
	if (faceBounds != NULL)
		*faceBounds = fSmileyUp != NULL ? fSmileyUp->Bounds() : SpriteTileSize();
}


void
GameStyle::_LoadSprites(const entry_ref& folder)
{
	MakeEmpty();
	_RetireFaces();
	// New sprites may reuse the addresses of the old ones.
	fSpriteGeneration++;
	fBoardTile = BRect();

	fBoxSprite = GetStyleBitmap(folder, "unmarked.png");
	fBoxDownSprite = GetStyleBitmap(folder, "down.png");
	fBaseSprite = GetStyleBitmap(folder, "tilebase.png");
	fHitSprite = GetStyleBitmap(folder, "hit.png");
	fMineSprite = GetStyleBitmap(folder, "mine.png");
	fNotMineSprite = GetStyleBitmap(folder, "notmine.png");
	fFlagSprite = GetStyleBitmap(folder, "flag.png");
	fQuestionSprite = GetStyleBitmap(folder, "question.png");
	fSmileyUp = GetStyleBitmap(folder, "smileybase.png");
	fSmileyDown = GetStyleBitmap(folder, "smileybasedown.png");
	fWinUp = GetStyleBitmap(folder, "smiley-win.png");
	fWinDown = GetStyleBitmap(folder, "smiley-windown.png");
	fLoseUp = GetStyleBitmap(folder, "smiley-lose.png");
	fLoseDown = GetStyleBitmap(folder, "smiley-losedown.png");
	fWorry = GetStyleBitmap(folder, "smiley-worry.png");

	char fileName[16];
	for (int n = 1; n <= 8; n++) {
		snprintf(fileName, sizeof(fileName), "mine%d.png", n);
		fNumberSprites[n - 1] = GetStyleBitmap(folder, fileName);
	}
	for (int d = 0; d <= 9; d++) {
		snprintf(fileName, sizeof(fileName), "led%d.png", d);
		fLEDSprites[d] = GetStyleBitmap(folder, fileName);
	}
}


void
GameStyle::_RetireFaces()
{
	BBitmap** faces[] = {
		&fSmileyUp, &fSmileyDown, &fWinUp, &fWinDown, &fLoseUp, &fLoseDown, &fWorry
	};
	for (BBitmap** face : faces) {
		if (*face != NULL)
			fRetiredFaces.push_back(*face);
		*face = NULL;
	}
}


bool
GameStyle::FindThemesFolder(BString* path)
{
	if (be_app == NULL)
		return false;

	app_info info;
	if (be_app->GetAppInfo(&info) != B_OK)
		return false;

	BPath executable(&info.ref);
	BPath folder;
	if (executable.InitCheck() != B_OK || executable.GetParent(&folder) != B_OK)
		return false;

	BPath beside(folder);
	if (beside.Append("themes", false) != B_OK)
		return false;
	// An installed game keeps its themes with the architecture-independent data, at the
	// same place relative to the executable under every prefix.
	BPath installed(folder);
	if (!BEntry(beside.Path(), true).IsDirectory()
		&& installed.Append(kThemesFromExecutable, true) == B_OK
		&& BEntry(installed.Path(), true).IsDirectory())
		beside = installed;

	*path = beside.Path();
	return true;
}


bool
GameStyle::FindPlayerThemesFolder(BString* path)
{
	BPath folder;
	if (find_directory(B_USER_DATA_DIRECTORY, &folder) != B_OK
		|| folder.Append("talvane/themes", false) != B_OK)
		return false;
	*path = folder.Path();
	return true;
}

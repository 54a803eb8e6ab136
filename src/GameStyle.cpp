#include "GameStyle.h"

#include <Application.h>
#include <Bitmap.h>
#include <Debug.h>
#include <Directory.h>
#include <Entry.h>
#include <Path.h>
#include <Roster.h>
#include <TranslationUtils.h>

#include <cstdio>

namespace {

const char* const kDefaultName = "Default";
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
	if (fBoxSprite == NULL)
		return kFallbackTile;
	return fBoxSprite->Bounds();
}


BRect
GameStyle::TileRect(int32 x, int32 y) const
{
	BRect r = TileSize();
	// Worked out wide and rounded once, so far columns land on whole pixels.
	long double dx = ((long double)r.right - (long double)r.left + 1.0L) * (long double)x;
	long double dy = ((long double)r.bottom - (long double)r.top + 1.0L) * (long double)y;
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
		if (entry.IsFile())
			bitmap = BTranslationUtils::GetBitmap(path.Path());
	}
	if (bitmap == NULL)
		bitmap = BTranslationUtils::GetBitmap(kPNGType, fileName);
	return bitmap;
}


bool
GameStyle::SetStyle(const char* name)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);

	if (name == NULL) {
		_LoadSprites(entry_ref());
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
		_LoadSprites(ref);
		fStyleName = data->fName;
		return true;
	}

	fStyleName = kDefaultName;
	return false;
}


void
GameStyle::ScanStyles()
{
	BString themesPath;
	if (!_FindThemesFolder(&themesPath))
		return;

	BDirectory folder(themesPath.String());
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
		fStyleList.push_back(new StyleData(name, path.Path(), incomplete));
	}
}


void
GameStyle::ReleaseRetiredFaces()
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	for (BBitmap* face : fRetiredFaces)
		delete face;
	fRetiredFaces.clear();
}


int32
GameStyle::CountRetiredFaces() const
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	return (int32)fRetiredFaces.size();
}


bool
GameStyle::Lock()
{
	fLock.lock();
	return true;
}


void
GameStyle::Unlock()
{
	fLock.unlock();
}


void
GameStyle::GetDialogMetrics(BRect* tileSize, BRect* faceBounds)
{
	std::lock_guard<std::recursive_mutex> lock(fLock);
	if (tileSize != NULL)
		*tileSize = TileSize();
	if (faceBounds != NULL)
		*faceBounds = fSmileyUp != NULL ? fSmileyUp->Bounds() : TileSize();
}


void
GameStyle::_LoadSprites(const entry_ref& folder)
{
	MakeEmpty();
	_RetireFaces();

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
GameStyle::_FindThemesFolder(BString* path)
{
	if (be_app == NULL)
		return false;

	app_info info;
	if (be_app->GetAppInfo(&info) != B_OK)
		return false;

	BPath executable(&info.ref);
	BPath folder;
	if (executable.InitCheck() != B_OK || executable.GetParent(&folder) != B_OK
		|| folder.Append("themes", false) != B_OK)
		return false;

	*path = folder.Path();
	return true;
}

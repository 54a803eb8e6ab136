#ifndef GAMESTYLE_H
#define GAMESTYLE_H

#include <Entry.h>
#include <Locker.h>
#include <Rect.h>
#include <String.h>
#include <SupportDefs.h>

#include <vector>

class BBitmap;

// One entry of the theme list: a folder under the installed or the player's themes folder.
class StyleData {
public:
							StyleData();
							StyleData(const char* name, const char* path,
								bool incomplete = false);

			BString			fName;
			BString			fPath;
			// True when the scan found one of the theme's image files missing. Such
			// themes are listed and loaded like the others (missing images are built in).
			bool			fIncomplete;
};

// The current theme: the sprites that draw the board, the LED displays and the face
// button, the theme's name and the list of theme folders. One instance lives for the
// whole run (gGameStyle) and owns every sprite; users fetch sprites again after each
// theme change instead of keeping them.
class GameStyle {
public:
							GameStyle(const char* name);
							~GameStyle();

			// Face sprites.
			BBitmap*		SmileyUp() const { return fSmileyUp; }
			BBitmap*		SmileyDown() const { return fSmileyDown; }
			BBitmap*		WinUp() const { return fWinUp; }
			BBitmap*		WinDown() const { return fWinDown; }
			BBitmap*		LoseUp() const { return fLoseUp; }
			BBitmap*		LoseDown() const { return fLoseDown; }
			BBitmap*		Worry() const { return fWorry; }

			// Tile sprites.
			BBitmap*		BoxSprite() const { return fBoxSprite; }
			BBitmap*		BoxDownSprite() const { return fBoxDownSprite; }
			BBitmap*		BaseSprite() const { return fBaseSprite; }
			BBitmap*		HitSprite() const { return fHitSprite; }
			BBitmap*		MineSprite() const { return fMineSprite; }
			BBitmap*		NotMineSprite() const { return fNotMineSprite; }
			BBitmap*		FlagSprite() const { return fFlagSprite; }
			BBitmap*		QuestionSprite() const { return fQuestionSprite; }

			// n from 1 to 8; anything else stops the program.
			BBitmap*		NumberSprite(uint8 n) const;
			// d from 0 to 9, kept in range by the caller.
			BBitmap*		LEDSprite(uint8 d) const { return fLEDSprites[d]; }

			// The tables inside the object: their address never changes, only their
			// contents do when a theme is loaded.
			BBitmap**		LEDSprites() { return fLEDSprites; }
			BBitmap**		NumberSprites() { return fNumberSprites; }

			// The bounds the board's tiles are drawn in, which set the tile pitch: the
			// closed tile's, unless the board is drawn smaller to fit the screen.
			BRect			TileSize() const;
			// The closed tile's own bounds, whatever the board is drawn at.
			BRect			SpriteTileSize() const;
			// Draws the board's tiles in these bounds (the sprites are scaled to them),
			// until the next load; an invalid rectangle goes back to the sprite's size.
			void			SetBoardTileSize(BRect tile);
			// Column x, row y (from 0) in the play field's coordinates.
			BRect			TileRect(int32 x, int32 y) const;

			// Changes whenever the sprites are replaced, so what is worked out from
			// them can tell it is out of date (a new sprite may reuse an old address).
			uint32			SpriteGeneration() const { return fSpriteGeneration; }

			const char*		StyleName() const { return fStyleName.String(); }
			int32			CountStyles() const;
			const char*		StyleAt(const int32& index) const;

			// Deletes the tile, number and LED sprites (not the faces, which the face
			// button may still hold) and clears their slots; it is meant to be followed
			// at once by a complete load or by the destructor.
			void			MakeEmpty();

			// One sprite: the file in the theme folder, else the built-in image of that
			// name. The caller owns the result, which may be null.
			BBitmap*		GetStyleBitmap(entry_ref folder, const char* fileName);

			// Loads the named theme (null: the built-in set); false when no theme of
			// that name is listed, leaving the sprites and naming the theme "Default".
			bool			SetStyle(const char* name);

			// The sizes of the images that set the window's layout.
			struct Metrics {
				BRect		tile;		// the closed tile
				BRect		face;		// the face button's picture
				BRect		digit;		// an LED digit
			};
			// Those of the current theme's own images, even while it shows the built-in
			// ones instead; of the built-in set for it.
			Metrics			ThemeMetrics() const { return fThemeMetrics; }
			Metrics			ShownMetrics() const;
			// A theme whose images cannot make a board fit the screen shows the built-in
			// images under its own name; true when that replaced the sprites (the
			// holders of sprites then re-read them, as after SetStyle).
			bool			ShowThemeImages(bool show);
			bool			ShowsThemeImages() const { return fShowsThemeImages; }

			// Fills the theme list from the installed themes folder and the player's own,
			// sorted by name; a theme of the player's replaces an installed one of its name.
			void			ScanStyles();

			// The folder of the listed theme of that name (its images and sounds), or an
			// empty string.
			BString			StyleFolder(const char* name) const;

			// The installed themes folder: "themes" beside the running executable, or where
			// an install puts the themes relative to it when there is no such folder. False
			// when the application cannot tell where its executable is.
	static	bool			FindThemesFolder(BString* path);
			// The player's themes: talvane/themes in the user's data folder
			// ($XDG_DATA_HOME, normally ~/.local/share). False when there is no such folder
			// to name.
	static	bool			FindPlayerThemesFolder(BString* path);

			// A successful SetStyle keeps the faces it replaced, since the face button
			// may still draw them. Call this once the face button has the new faces.
			void			ReleaseRetiredFaces();
			int32			CountRetiredFaces() const;

			// The custom level dialog reads the tile size and the face size from its own
			// thread while the main window may be switching themes: SetStyle holds this
			// lock while it replaces sprites, and GetDialogMetrics reads under it. The
			// main window's own reads need no lock, since every SetStyle runs there.
			// Others hold it with a BAutolock.
			BLocker*		Locker() const { return &fLocker; }
			void			GetDialogMetrics(BRect* tileSize, BRect* faceBounds);

private:
							GameStyle(const GameStyle&) = delete;
			GameStyle&		operator=(const GameStyle&) = delete;

			void			_ScanFolder(const char* themesPath);
			void			_LoadSprites(const entry_ref& folder);
			void			_RetireFaces();

			BBitmap*		fSmileyUp;
			BBitmap*		fSmileyDown;
			BBitmap*		fWinUp;
			BBitmap*		fWinDown;
			BBitmap*		fLoseUp;
			BBitmap*		fLoseDown;
			BBitmap*		fWorry;

			BBitmap*		fBoxSprite;
			BBitmap*		fBoxDownSprite;
			BBitmap*		fBaseSprite;
			BBitmap*		fHitSprite;
			BBitmap*		fMineSprite;
			BBitmap*		fNotMineSprite;
			BBitmap*		fFlagSprite;
			BBitmap*		fQuestionSprite;

			BBitmap*		fNumberSprites[8];
			BBitmap*		fLEDSprites[10];

			std::vector<StyleData*> fStyleList;
			BString			fStyleName;

			entry_ref		fFolder;		// of the current theme, none for the built-in set
			bool			fShowsThemeImages = true;
			Metrics			fThemeMetrics;
			BRect			fBoardTile;

			std::vector<BBitmap*> fRetiredFaces;
			uint32			fSpriteGeneration = 0;
	mutable	BLocker			fLocker;
};

#endif	// GAMESTYLE_H

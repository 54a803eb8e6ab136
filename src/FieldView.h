#ifndef FIELD_VIEW_H
#define FIELD_VIEW_H

#include <Entry.h>
#include <String.h>
#include <View.h>

#include "Minefield.h"

#include <map>
#include <memory>

class BBitmap;
class MainWindow;

// The play field: one game on one board, drawn from the current theme and played with the
// mouse. It reports to its window through SetFace and bare command messages.
class FieldView : public BView {
public:
							FieldView(int32 difficulty);
	virtual					~FieldView();

	virtual	void			AttachedToWindow();
	virtual	void			Draw(BRect updateRect);
	virtual	void			MouseDown(BPoint where);
	virtual	void			MouseUp(BPoint where);
	virtual	void			MouseMoved(BPoint where, uint32 transit,
								const BMessage* dragged);

			void			SetDifficulty(uint8 code);
			void			SetBoard(uint16 width, uint16 height, uint16 mines);

			void			ClickBox(const IntPoint& point);
			void			OpenBox(const IntPoint& point);
			void			FloodReveal(IntPoint point);
			void			NumberReveal(IntPoint point);
			void			ToggleBox(const IntPoint& point);
			bool			CheckWin();
			void			DoWin();
			void			DoLose();
			void			DoSonar(IntPoint point);

			void			SetPauseMode(bool paused);
			uint16			MineCount();
			uint16			FlagCount();
			int8			GetGameState() const;
			void			SetSoundRefs();
			void			StyleChanged();
			// The board is drawn at another tile size (GameStyle::TileSize); the game
			// goes on.
			void			TileSizeChanged();
			uint16			Columns() const { return fBoard->Width(); }
			uint16			Rows() const { return fBoard->Height(); }

			void			SelectTile(const BPoint& point);
			void			InvokeTile(const BPoint& point, uint32 buttons);
			void			InvokeTile(const IntPoint& point, uint32 buttons);
			IntPoint		GetSelection() const;

private:
	friend class FieldViewTestAccess;

			void			DrawBox(uint16 x, uint16 y, bool down, bool dimmed);
			BBitmap*		_DimmedSprite(BBitmap* sprite);

			bool			_Contains(const IntPoint& point) const;
			IntPoint		_TileAt(const BPoint& point) const;
			void			_InvalidateTile(const IntPoint& point);
			void			_InvalidateBlock(const IntPoint& point);
			bool			_AllClosed() const;
			void			_UpdateNow();
			void			_Post(uint32 what);
			void			_SetFace(int32 face);
			void			_Play(const entry_ref& sound);
			void			_OpenOrHit(const IntPoint& point);
			void			_FitToBoard();

			Minefield*		fBoard;
			bool			fPressed;
			uint32			fButtons;
			IntPoint		fSelection;
			uint16			fFlagCount;
			MainWindow*		fWindow;
			entry_ref		fWinSound;
			entry_ref		fLoseSound;
			entry_ref		fClickSound;
			bool			fPaused;

			// Opaque sprites with the dimming of a finished game laid over them, made
			// on first use for the current sprites; null for a sprite that is not opaque.
			std::map<const BBitmap*, std::unique_ptr<BBitmap>> fDimmedSprites;
			uint32			fDimmedGeneration;
};

#endif	// FIELD_VIEW_H

#ifndef FIELD_VIEW_TEST_ACCESS_H
#define FIELD_VIEW_TEST_ACCESS_H

#include "FieldView.h"
#include "MinefieldTestAccess.h"

#include <string>
#include <vector>

// Lays known boards into a play field and reads its private state; the game never uses it.
// Callers hold the field's window lock.
class FieldViewTestAccess {
public:
	static Minefield& Board(FieldView* view) { return *view->fBoard; }

	// One character a tile, for mines and states together:
	//   '.' closed       '*' closed mine
	//   'F' flag         'f' flag on a mine
	//   '?' question     'q' question on a mine
	//   'o' open (any digit)
	// The flag count becomes the number of flags laid.
	static void Lay(FieldView* view, const std::vector<std::string>& rows)
	{
		Minefield& board = *view->fBoard;
		std::vector<std::string> mines;
		for (const std::string& row : rows) {
			std::string layer = row;
			for (char& c : layer)
				c = (c == '*' || c == 'f' || c == 'q') ? '*' : '.';
			mines.push_back(layer);
		}
		MinefieldTestAccess::Lay(board, mines);

		uint16 flags = 0;
		for (uint16 y = 0; y < board.Height() && y < rows.size(); y++) {
			for (uint16 x = 0; x < board.Width() && x < rows[y].size(); x++) {
				BoxState state = BOX_CLOSED;
				switch (rows[y][x]) {
					case 'F': case 'f': state = BOX_FLAGGED; flags++; break;
					case '?': case 'q': state = BOX_QUESTION; break;
					case 'o': state = BOX_OPEN; break;
					default: break;
				}
				board.SetState(IntPoint(x, y), state);
			}
		}
		view->fFlagCount = flags;
		view->Invalidate();
	}

	// The tile states as text, one string a row:
	//   '.' closed  'F' flag  '?' question  '0'..'8' open with that digit
	//   'H' the mine that was hit  '*' a mine shown after a loss  'X' a wrong flag
	static std::vector<std::string> Picture(FieldView* view)
	{
		Minefield& board = *view->fBoard;
		std::vector<std::string> rows;
		for (uint16 y = 0; y < board.Height(); y++) {
			std::string row;
			for (uint16 x = 0; x < board.Width(); x++) {
				switch (board.GetState(x, y)) {
					case BOX_CLOSED: row += '.'; break;
					case BOX_FLAGGED: row += 'F'; break;
					case BOX_QUESTION: row += '?'; break;
					case BOX_OPEN: row += static_cast<char>('0' + board.TileDigit(x, y)); break;
					case BOX_HIT: row += 'H'; break;
					case BOX_MINE: row += '*'; break;
					case BOX_NOT_MINE: row += 'X'; break;
				}
			}
			rows.push_back(row);
		}
		return rows;
	}

	static bool Pressed(FieldView* view) { return view->fPressed; }
	static bool Paused(FieldView* view) { return view->fPaused; }
	static uint32 Buttons(FieldView* view) { return view->fButtons; }
	static const entry_ref& ClickSound(FieldView* view) { return view->fClickSound; }
	static const entry_ref& WinSound(FieldView* view) { return view->fWinSound; }
	static const entry_ref& LoseSound(FieldView* view) { return view->fLoseSound; }
};

#endif	// FIELD_VIEW_TEST_ACCESS_H

#ifndef MINEFIELD_H
#define MINEFIELD_H

#include <SupportDefs.h>

// A tile coordinate.
class IntPoint {
public:
							IntPoint() : x(0), y(0) {}
							IntPoint(uint16 column, uint16 row) : x(column), y(row) {}
							IntPoint(const IntPoint& other) = default;
			IntPoint&		operator=(const IntPoint& other) = default;

			uint16			x;
			uint16			y;
};

enum BoxState {
	BOX_CLOSED = 0,
	BOX_FLAGGED,
	BOX_QUESTION,
	BOX_OPEN,
	BOX_HIT,
	BOX_MINE,
	BOX_NOT_MINE
};

// The board: which tiles hold a mine and what has been done to each tile.
class Minefield {
public:
							Minefield(uint16 width, uint16 height);
							~Minefield();

			void			Reset(uint16 mineCount);

			uint16			MineCount() const { return fMineCount; }
			uint16			Width() const { return fWidth; }
			uint16			Height() const { return fHeight; }

			bool			IsMine(const uint16& x, const uint16& y) const;
			bool			IsMine(const IntPoint& point) const;

			BoxState		GetState(const uint16& x, const uint16& y);
			BoxState		GetState(const IntPoint& point);
			void			SetState(const IntPoint& point, const BoxState& state);

			uint16			TilesInState(const BoxState& state);

			uint8			TileDigit(const uint16& x, const uint16& y) const;
			uint8			TileDigit(const IntPoint& point) const;

			void			TeleportMine(const IntPoint& point);
			void			FireSonar(const IntPoint& point);

	// The neighbour walk every rule uses: the tiles around a point in one fixed order (the
	// row above left to right, left, right, the row below left to right), skipping those
	// off the board. Neighbour gives the index-th of the eight (false when off the board),
	// so that a walk can be paused and resumed.
	static	const uint8		kNeighbourCount = 8;
			bool			Neighbour(const IntPoint& point, uint8 index,
								IntPoint* neighbour) const;
	template<typename Visit>
			void			ForEachNeighbour(const IntPoint& point, Visit visit) const;

private:
							Minefield(const Minefield&) = delete;
			Minefield&		operator=(const Minefield&) = delete;

	friend class MinefieldTestAccess;

			uint32			_Index(uint16 x, uint16 y) const;
			bool			_Contains(const IntPoint& point) const;
			void			_Check(uint16 x, uint16 y) const;
			uint32			_RandomTile() const;

			uint8*			fMines;
			uint8*			fStates;
			uint16			fWidth;
			uint16			fHeight;
			uint16			fMineCount;
};


template<typename Visit>
void
Minefield::ForEachNeighbour(const IntPoint& point, Visit visit) const
{
	IntPoint neighbour;
	for (uint8 i = 0; i < kNeighbourCount; i++) {
		if (Neighbour(point, i, &neighbour))
			visit(neighbour);
	}
}

#endif	// MINEFIELD_H

#include "Minefield.h"

#include <OS.h>

#include <cstdlib>
#include <cstring>

Minefield::Minefield(uint16 width, uint16 height)
	:
	fMines(new uint8[static_cast<uint32>(width) * height]()),
	fStates(new uint8[static_cast<uint32>(width) * height]()),
	fWidth(width),
	fHeight(height),
	fMineCount(0)
{
}

Minefield::~Minefield()
{
	delete[] fMines;
	delete[] fStates;
}

uint32
Minefield::_Index(uint16 x, uint16 y) const
{
	return static_cast<uint32>(y) * fWidth + x;
}

bool
Minefield::_Contains(const IntPoint& point) const
{
	return point.x < fWidth && point.y < fHeight;
}

void
Minefield::_Check(uint16 x, uint16 y) const
{
	if (x >= fWidth || y >= fHeight)
		debugger("Invalid (x,y)");
}

// The index is drawn over the whole board: keeping only 16 bits of it would leave every tile
// past the 65,536th without mines on very large boards. rand() alone gives only 31 bits, so
// two draws are combined for boards that large.
uint32
Minefield::_RandomTile() const
{
	uint32 tiles = static_cast<uint32>(fWidth) * fHeight;
	uint32 r = static_cast<uint32>(rand());
	if (tiles > static_cast<uint32>(RAND_MAX))
		r = (r << 15) ^ static_cast<uint32>(rand());
	return r % tiles;
}

void
Minefield::Reset(uint16 mineCount)
{
	srand(static_cast<unsigned int>(system_time() & 0xffffffff));

	uint32 tiles = static_cast<uint32>(fWidth) * fHeight;
	std::memset(fMines, 0, tiles);
	std::memset(fStates, BOX_CLOSED, tiles);

	// More mines than tiles cannot all be laid: every tile gets one and the count says so.
	if (mineCount >= tiles) {
		std::memset(fMines, 1, tiles);
		fMineCount = static_cast<uint16>(tiles);
		return;
	}

	fMineCount = mineCount;
	uint16 laid = 0;
	while (laid < mineCount) {
		uint32 index = _RandomTile();
		if (fMines[index] == 0) {
			fMines[index] = 1;
			laid++;
		}
	}
}

bool
Minefield::IsMine(const uint16& x, const uint16& y) const
{
	_Check(x, y);
	return fMines[_Index(x, y)] == 1;
}

bool
Minefield::IsMine(const IntPoint& point) const
{
	return IsMine(point.x, point.y);
}

BoxState
Minefield::GetState(const uint16& x, const uint16& y)
{
	_Check(x, y);
	return static_cast<BoxState>(fStates[_Index(x, y)]);
}

BoxState
Minefield::GetState(const IntPoint& point)
{
	return GetState(point.x, point.y);
}

void
Minefield::SetState(const IntPoint& point, const BoxState& state)
{
	_Check(point.x, point.y);
	fStates[_Index(point.x, point.y)] = static_cast<uint8>(state);
}

uint16
Minefield::TilesInState(const BoxState& state)
{
	uint32 tiles = static_cast<uint32>(fWidth) * fHeight;
	uint16 count = 0;
	for (uint32 i = 0; i < tiles; i++) {
		if (fStates[i] == state)
			count++;
	}
	return count;
}

bool
Minefield::Neighbour(const IntPoint& point, uint8 index, IntPoint* neighbour) const
{
	static const int8 kDx[kNeighbourCount] = {-1, 0, 1, -1, 1, -1, 0, 1};
	static const int8 kDy[kNeighbourCount] = {-1, -1, -1, 0, 0, 1, 1, 1};
	if (index >= kNeighbourCount)
		return false;
	int32 x = static_cast<int32>(point.x) + kDx[index];
	int32 y = static_cast<int32>(point.y) + kDy[index];
	if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
		return false;
	*neighbour = IntPoint(static_cast<uint16>(x), static_cast<uint16>(y));
	return true;
}

uint8
Minefield::TileDigit(const uint16& x, const uint16& y) const
{
	_Check(x, y);
	uint8 digit = 0;
	ForEachNeighbour(IntPoint(x, y), [&](const IntPoint& neighbour) {
		digit += fMines[_Index(neighbour.x, neighbour.y)];
	});
	return digit;
}

uint8
Minefield::TileDigit(const IntPoint& point) const
{
	return TileDigit(point.x, point.y);
}

void
Minefield::TeleportMine(const IntPoint& point)
{
	if (!_Contains(point) || fMines[_Index(point.x, point.y)] == 0)
		return;

	fMines[_Index(point.x, point.y)] = 0;
	// The vacated tile is a candidate too, so the loop always ends.
	while (true) {
		uint32 index = _RandomTile();
		if (fMines[index] == 0) {
			fMines[index] = 1;
			return;
		}
	}
}

void
Minefield::FireSonar(const IntPoint& point)
{
	if (!_Contains(point))
		return;

	// The block is the tile and its neighbours; each tile's result does not depend on the
	// others, so the order of the walk does not matter here.
	auto probe = [&](const IntPoint& tile) {
		uint32 index = _Index(tile.x, tile.y);
		fStates[index] = fMines[index] ? BOX_FLAGGED : BOX_OPEN;
	};
	probe(point);
	ForEachNeighbour(point, probe);
}

#ifndef MINEFIELD_TEST_ACCESS_H
#define MINEFIELD_TEST_ACCESS_H

#include "Minefield.h"

#include <cstring>
#include <string>
#include <vector>

// Lays known boards for tests; the game itself never calls this.
class MinefieldTestAccess {
public:
	// Clears every mine and tile state.
	static void Clear(Minefield& field)
	{
		uint32 tiles = static_cast<uint32>(field.fWidth) * field.fHeight;
		std::memset(field.fMines, 0, tiles);
		std::memset(field.fStates, BOX_CLOSED, tiles);
		field.fMineCount = 0;
	}

	// Lays mines from rows of text, '*' for a mine and anything else for none, and sets the
	// mine count to match. Every tile becomes BOX_CLOSED.
	static void Lay(Minefield& field, const std::vector<std::string>& rows)
	{
		Clear(field);
		uint16 count = 0;
		for (uint16 y = 0; y < field.fHeight && y < rows.size(); y++) {
			for (uint16 x = 0; x < field.fWidth && x < rows[y].size(); x++) {
				if (rows[y][x] == '*') {
					field.fMines[field._Index(x, y)] = 1;
					count++;
				}
			}
		}
		field.fMineCount = count;
	}

	static void SetMine(Minefield& field, uint16 x, uint16 y, bool mine)
	{
		uint8& cell = field.fMines[field._Index(x, y)];
		if (cell != 0 && !mine)
			field.fMineCount--;
		else if (cell == 0 && mine)
			field.fMineCount++;
		cell = mine ? 1 : 0;
	}

	static uint32 CountMines(const Minefield& field)
	{
		uint32 tiles = static_cast<uint32>(field.fWidth) * field.fHeight;
		uint32 count = 0;
		for (uint32 i = 0; i < tiles; i++)
			count += field.fMines[i];
		return count;
	}
};

#endif	// MINEFIELD_TEST_ACCESS_H

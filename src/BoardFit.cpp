/*
 * Works in whole pixel counts per tile, scales both sides by one factor, and converts back to
 * inclusive bounds at the end.
 */
#include "BoardFit.h"

#include <algorithm>
#include <cmath>

bool
FitBoardTile(BRect spriteTile, uint16 columns, uint16 rows, int32 roomWidth,
	int32 roomHeight, BRect* tile)
{
	// A BRect spans one less than its pixel count: width 31 means 32 pixels.
	double width = std::max(1.0, std::floor(static_cast<double>(spriteTile.Width())) + 1);
	double height = std::max(1.0, std::floor(static_cast<double>(spriteTile.Height())) + 1);
	double widest = std::floor(std::max(0, roomWidth) / std::max(1.0, double(columns)));
	double tallest = std::floor(std::max(0, roomHeight) / std::max(1.0, double(rows)));

	if (width <= widest && height <= tallest) {
		*tile = BRect(0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1));
		return true;
	}

	double factor = std::min(widest / width, tallest / height);
	// The 1e-9 stops a product that rounding left just under a whole number from losing a pixel.
	// For 32-pixel tiles, 30 x 16 in 600 x 400, the factor is 0.625, giving 20 x 20.
	double fittedWidth = std::min(widest, std::floor(width * factor + 1e-9));
	double fittedHeight = std::min(tallest, std::floor(height * factor + 1e-9));
	if (std::min(fittedWidth, fittedHeight) >= kSmallestFittedTile) {
		*tile = BRect(0, 0, static_cast<float>(fittedWidth - 1),
			static_cast<float>(fittedHeight - 1));
		return true;
	}

	// The smallest allowed tile, in the sprite's proportions.
	double least = kSmallestFittedTile / std::min(width, height);
	*tile = BRect(0, 0, static_cast<float>(std::round(width * least) - 1),
		static_cast<float>(std::round(height * least) - 1));
	return false;
}

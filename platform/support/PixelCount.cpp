#include <PixelCount.h>

#include <cmath>


int32
BPrivate::PixelCount(float extent)
{
	// Rounded half up, as the painter rounds a rectangle's edges.
	double pixels = std::floor(static_cast<double>(extent) + 0.5) + 1;
	if (!(pixels > 0))
		return 0;
	return pixels < kMaxPixelCount ? static_cast<int32>(pixels) : kMaxPixelCount;
}

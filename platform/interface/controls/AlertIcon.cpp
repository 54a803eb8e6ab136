/*
 * Paints an alert's sign pixel by pixel onto a view, smoothing the edges by sampling.
 * DrawAlertIcon fetches a Sign for the alert type, and Coverage asks the sign's two shape
 * functions what share of each pixel they cover. Those shares mix gradient, mark and background
 * into one solid colour per pixel, so the background passed in must be the colour that really lies
 * under the icon.
 */
#include "AlertIcon.h"

#include <View.h>

#include <cmath>
#include <functional>

#include "ControlLook.h"

namespace BPrivate {

namespace {

typedef std::function<bool(float, float)> Shape;

bool
InDisc(float x, float y, float cx, float cy, float r)
{
	return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}


// A vertical bar with round ends.
bool
InStem(float x, float y, float cx, float top, float bottom, float halfWidth)
{
	if (y >= top && y <= bottom)
		return std::fabs(x - cx) <= halfWidth;
	return InDisc(x, y, cx, top, halfWidth) || InDisc(x, y, cx, bottom, halfWidth);
}


bool
InTriangle(float x, float y)
{
	// Rounded enough by the sampling; apex at the top centre.
	const float top = 3;
	const float bottom = 29;
	if (y < top || y > bottom)
		return false;
	// The half width grows evenly from 0 at the apex to 14.5 at the base: at y = 16 it is 13 / 26
	// * 14.5 = 7.25, so the row runs from x = 8.75 to 23.25.
	float half = (y - top) / (bottom - top) * 14.5f;
	return std::fabs(x - 16) <= half;
}


float
Coverage(const Shape& shape, int32 px, int32 py)
{
	const int32 kSamples = 4;
	int32 inside = 0;
	for (int32 sy = 0; sy < kSamples; sy++) {
		for (int32 sx = 0; sx < kSamples; sx++) {
			// Samples sit at the centres of a 4 x 4 grid inside the pixel, at offsets 0.125,
			// 0.375, 0.625 and 0.875. With 12 of the 16 inside the shape, the result is 0.75.
			float x = px + (sx + 0.5f) / kSamples;
			float y = py + (sy + 0.5f) / kSamples;
			if (shape(x, y))
				inside++;
		}
	}
	return float(inside) / (kSamples * kSamples);
}

// A sign's outline, its mark, the top and bottom of its gradient and the mark's colour.
struct Sign {
	Shape		base;
	Shape		mark;
	rgb_color	top;
	rgb_color	bottom;
	rgb_color	markColor;
};


Sign
SignFor(alert_type type)
{
	// Every sign but the warning is round; stop and idea carry the same mark.
	const Shape disc = [](float x, float y) { return InDisc(x, y, 16, 16, 15); };
	const Shape exclamation = [](float x, float y) {
		return InStem(x, y, 16, 8.5f, 18.5f, 2.0f) || InDisc(x, y, 16, 23.5f, 2.2f);
	};
	const rgb_color white = make_color(255, 255, 255);
	switch (type) {
		case B_WARNING_ALERT:
			return Sign{[](float x, float y) { return InTriangle(x, y); },
				[](float x, float y) {
					return InStem(x, y, 16, 11.5f, 20.5f, 1.7f) || InDisc(x, y, 16, 25, 1.9f);
				},
				make_color(252, 206, 70), make_color(236, 160, 20), make_color(60, 50, 30)};
		case B_STOP_ALERT:
			return Sign{disc, exclamation, make_color(232, 84, 72), make_color(190, 36, 36),
				white};
		case B_IDEA_ALERT:
			return Sign{disc, exclamation, make_color(120, 196, 96), make_color(58, 150, 60),
				white};
		case B_INFO_ALERT:
		default:
			return Sign{disc,
				[](float x, float y) {
					return InDisc(x, y, 16, 9, 2.3f) || InStem(x, y, 16, 14, 23.5f, 2.0f);
				},
				make_color(80, 150, 230), make_color(30, 96, 196), white};
	}
}

}	// namespace


void
DrawAlertIcon(BView* view, BPoint leftTop, alert_type type, rgb_color background)
{
	if (type == B_EMPTY_ALERT)
		return;

	const Sign sign = SignFor(type);

	const int32 size = static_cast<int32>(kAlertIconSize);
	for (int32 y = 0; y < size; y++) {
		// Dividing by size - 1 lets row 0 take the pure top colour and row 31 the pure bottom
		// colour.
		rgb_color fill = ControlLook::Mix(sign.top, sign.bottom, float(y) / (size - 1));
		for (int32 x = 0; x < size; x++) {
			float baseCover = Coverage(sign.base, x, y);
			// Pixels wholly outside the outline are not painted and keep what the view already
			// shows.
			if (baseCover <= 0)
				continue;
			rgb_color color = ControlLook::Mix(fill, sign.markColor, Coverage(sign.mark, x, y));
			// The background goes in last, over face and mark together, so the outline also cuts
			// off the mark.
			color = ControlLook::Mix(background, color, baseCover);
			view->SetHighColor(color);
			view->FillRect(BRect(leftTop.x + x, leftTop.y + y, leftTop.x + x, leftTop.y + y));
		}
	}
}

}	// namespace BPrivate

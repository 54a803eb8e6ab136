#include <DisplayScale.h>

#include <ProgramIdentity.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace BPrivate {

namespace {

// A whole number from 1 to the largest scale, nothing else (no sign, space or fraction).
int32
ParseWhole(const char* text)
{
	if (text == nullptr || *text < '1' || *text > '9' || text[1] != '\0')
		return 0;
	int32 value = *text - '0';
	return value <= kMaxDisplayScale ? value : 0;
}


// The value of the Xft.dpi line of a resource database, or 0.
double
XftDpi(const char* resources)
{
	static const char kName[] = "Xft.dpi:";
	const char* line = resources;
	while (line != nullptr && *line != '\0') {
		if (strncmp(line, kName, sizeof(kName) - 1) == 0) {
			const char* value = line + sizeof(kName) - 1;
			while (*value == ' ' || *value == '\t')
				value++;
			char* end = nullptr;
			double dpi = strtod(value, &end);
			if (end != value && std::isfinite(dpi) && dpi > 0)
				return dpi;
			return 0;
		}
		line = strchr(line, '\n');
		if (line != nullptr)
			line++;
	}
	return 0;
}

}	// namespace


int32
ParseDisplayScale(const char* programScale, const char* gdkScale, const char* resources)
{
	if (int32 scale = ParseWhole(programScale))
		return scale;
	if (int32 scale = ParseWhole(gdkScale))
		return scale;
	double dpi = XftDpi(resources);
	if (dpi > 0) {
		// Half down: 144 dpi is still 1, 192 is 2.
		double scale = std::ceil(dpi / 96.0 - 0.5);
		if (scale >= kMaxDisplayScale)
			return kMaxDisplayScale;
		if (scale >= 1)
			return static_cast<int32>(scale);
	}
	return 1;
}


int32
DisplayScaleFromEnvironment(const char* resources)
{
	return ParseDisplayScale(ProgramEnvironment("SCALE"), getenv("GDK_SCALE"), resources);
}

int32
LargestFittingScale(int32 scale, int32 screenWidth, int32 screenHeight, int32 width,
	int32 height)
{
	for (; scale > 1; scale--) {
		if (width <= screenWidth / scale && height <= screenHeight / scale)
			return scale;
	}
	return 1;
}

}	// namespace BPrivate

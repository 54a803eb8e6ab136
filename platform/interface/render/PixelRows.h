#ifndef _RENDER_PIXEL_ROWS_H
#define _RENDER_PIXEL_ROWS_H

// The blends that large views go through, a row at a time and four pixels per step. They
// give exactly the results of the painter's per-pixel rules (straight alpha, rounded
// division by 255, the destination keeps its alpha) for every alpha, so a caller may use
// them wherever those rules apply. Written with the compiler's vector types, which become
// SIMD instructions where the processor has them and plain code elsewhere.

#include <SupportDefs.h>

#include <cstring>

namespace BPrivate {

namespace PixelRows {

typedef uint8 Bytes __attribute__((vector_size(16)));	// four pixels
typedef uint8 HalfBytes __attribute__((vector_size(8)));	// two of them
typedef uint16 Lanes __attribute__((vector_size(16)));	// two pixels, a lane per channel

inline Bytes
Load(const uint32* pixels)
{
	Bytes bytes;
	memcpy(&bytes, pixels, sizeof(bytes));
	return bytes;
}

inline void
Store(uint32* pixels, Bytes bytes)
{
	memcpy(pixels, &bytes, sizeof(bytes));
}

// The alpha bytes of four pixels set, the colour bytes clear.
inline Bytes
AlphaMask()
{
	return Bytes{0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff};
}

// Rounded x / 255 in every lane, for x up to 255 * 255.
inline Lanes
Divide255(Lanes x)
{
	x += 128;
	return (x + (x >> 8)) >> 8;
}

inline Lanes
Widen(Bytes bytes, bool high)
{
	HalfBytes half = high
		? __builtin_shufflevector(bytes, bytes, 8, 9, 10, 11, 12, 13, 14, 15)
		: __builtin_shufflevector(bytes, bytes, 0, 1, 2, 3, 4, 5, 6, 7);
	return __builtin_convertvector(half, Lanes);
}

inline Bytes
Narrow(Lanes low, Lanes high)
{
	HalfBytes first = __builtin_convertvector(low, HalfBytes);
	HalfBytes second = __builtin_convertvector(high, HalfBytes);
	return __builtin_shufflevector(first, second, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
		13, 14, 15);
}

// The colour channels of two source pixels over two destination pixels by source alpha.
inline Lanes
BlendTwo(Lanes s, Lanes d)
{
	Lanes a = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
	return Divide255(s * a + d * (255 - a));
}

// The colour of source over destination by the source's alpha, the destination's alpha.
inline Bytes
BlendFour(Bytes source, Bytes destination)
{
	Bytes colour = Narrow(BlendTwo(Widen(source, false), Widen(destination, false)),
		BlendTwo(Widen(source, true), Widen(destination, true)));
	Bytes alpha = AlphaMask();
	return (colour & ~alpha) | (destination & alpha);
}

// True when all four source pixels have the given alpha.
inline bool
AllAlpha(Bytes source, uint8 value)
{
	Bytes alpha = AlphaMask();
	Bytes difference = (source & alpha) ^ (alpha & value);
	uint64 halves[2];
	memcpy(halves, &difference, sizeof(halves));
	return (halves[0] | halves[1]) == 0;
}

// dst = src over dst in straight alpha, for count pixels; alphaFill is ORed into every
// source pixel first (B_RGB32 sources are opaque whatever their fourth byte holds).
// Opaque and fully transparent runs of four skip the arithmetic: the results are the same.
inline void
BlendRow(uint32* dst, const uint32* src, int32 count, uint32 alphaFill)
{
	Bytes fill;
	{
		uint32 fills[4] = {alphaFill, alphaFill, alphaFill, alphaFill};
		memcpy(&fill, fills, sizeof(fill));
	}
	Bytes alpha = AlphaMask();
	int32 x = 0;
	for (; x + 4 <= count; x += 4) {
		Bytes source = Load(src + x) | fill;
		if (AllAlpha(source, 0))
			continue;
		Bytes destination = Load(dst + x);
		if (AllAlpha(source, 0xff))
			Store(dst + x, (source & ~alpha) | (destination & alpha));
		else
			Store(dst + x, BlendFour(source, destination));
	}
	for (; x < count; x++) {
		uint32 four[4] = {src[x] | alphaFill, 0, 0, 0};
		uint32 under[4] = {dst[x], 0, 0, 0};
		Bytes source, destination;
		memcpy(&source, four, sizeof(source));
		memcpy(&destination, under, sizeof(destination));
		uint32 out[4];
		Bytes blended = BlendFour(source, destination);
		memcpy(out, &blended, sizeof(out));
		dst[x] = out[0];
	}
}

// dst = colour over dst by alpha (1 to 254), for count pixels.
inline void
BlendRowConstant(uint32* dst, int32 count, uint32 color, uint32 alpha)
{
	uint32 colours[4] = {color, color, color, color};
	Bytes colourBytes;
	memcpy(&colourBytes, colours, sizeof(colourBytes));
	Lanes share = Widen(colourBytes, false) * static_cast<uint16>(alpha);
	uint16 inverse = static_cast<uint16>(255 - alpha);
	Bytes alphaBytes = AlphaMask();
	auto blend = [&](Bytes destination) {
		Bytes colour = Narrow(Divide255(share + Widen(destination, false) * inverse),
			Divide255(share + Widen(destination, true) * inverse));
		return (colour & ~alphaBytes) | (destination & alphaBytes);
	};
	int32 x = 0;
	for (; x + 4 <= count; x += 4)
		Store(dst + x, blend(Load(dst + x)));
	for (; x < count; x++) {
		uint32 four[4] = {dst[x], 0, 0, 0};
		Bytes destination;
		memcpy(&destination, four, sizeof(destination));
		Bytes blended = blend(destination);
		memcpy(four, &blended, sizeof(four));
		dst[x] = four[0];
	}
}

}	// namespace PixelRows

}	// namespace BPrivate

#endif	// _RENDER_PIXEL_ROWS_H

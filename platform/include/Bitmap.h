#ifndef _BITMAP_H
#define _BITMAP_H

#include <GraphicsDefs.h>
#include <Rect.h>

enum {
	B_BITMAP_ACCEPTS_VIEWS = 0x00000004,
	B_BITMAP_CLEAR_TO_WHITE = 0x00000002,
	B_ANY_BYTES_PER_ROW = -1
};

// An image held in memory. Only B_RGBA32/B_RGB32 are used: 4 bytes per pixel,
// in memory order blue, green, red, alpha.
class BBitmap {
public:
							BBitmap(BRect bounds, uint32 flags, color_space colorSpace,
								int32 bytesPerRow = B_ANY_BYTES_PER_ROW,
								screen_id screenID = B_MAIN_SCREEN_ID);
							BBitmap(BRect bounds, color_space colorSpace,
								bool acceptsViews = false, bool needsContiguous = false);
							BBitmap(const BBitmap* source);
	virtual					~BBitmap();

			status_t		InitCheck() const;
			bool			IsValid() const;

			BRect			Bounds() const;
			void*			Bits() const;
			int32			BitsLength() const;
			int32			BytesPerRow() const;
			color_space		ColorSpace() const;
			uint32			Flags() const;

			// Copies length bytes of pixel data in colorSpace (B_RGBA32/B_RGB32 only) at offset.
			void			SetBits(const void* data, int32 length, int32 offset,
								color_space colorSpace);

private:
							BBitmap(const BBitmap&) = delete;
			BBitmap&		operator=(const BBitmap&) = delete;

			void			_Allocate(BRect bounds, color_space colorSpace, int32 bytesPerRow);

			uint8*			fBits;
			int32			fBytesPerRow;
			int32			fLength;
			BRect			fBounds;
			color_space		fColorSpace;
			uint32			fFlags;
			status_t		fInitStatus;
};

#endif	// _BITMAP_H

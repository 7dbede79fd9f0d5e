// Pixels in memory: rows top down, each padded to a multiple of four bytes.
#ifndef _BITMAP_H
#define _BITMAP_H

#include <GraphicsDefs.h>
#include <Rect.h>

class BView;

class BBitmap {
public:
	// When the pixel memory cannot be had, Bits() is NULL and InitCheck() says why.
	BBitmap(
		BRect bounds, color_space space, bool acceptsViews = false, bool needsContiguous = false);
	virtual ~BBitmap();

	status_t InitCheck() const;
	bool IsValid() const;

	void* Bits() const;
	int32 BitsLength() const;
	int32 BytesPerRow() const;
	color_space ColorSpace() const;
	BRect Bounds() const;

	// Copies length bytes of pixels in the given space to the start of the bitmap.
	void SetBits(const void* data, int32 length, int32 offset, color_space space);

	BBitmap(const BBitmap&) = delete;
	BBitmap& operator=(const BBitmap&) = delete;

	class Private;

private:
	Private* fBitmap; // NULL when the bitmap has no pixels
	color_space fColorSpace;
	BRect fBounds;
	status_t fInitStatus;
};

#endif // _BITMAP_H

// Inside a bitmap: its pixels as the kits' pixel buffer.
#ifndef KIV_HOST_BITMAP_PRIVATE_H
#define KIV_HOST_BITMAP_PRIVATE_H

#include <Bitmap.h>

#include "PixelBuffer.h"

#include <utility>

class BBitmap::Private {
public:
	explicit Private(host::PixelBuffer buffer) :
		pixels(std::move(buffer))
	{
	}

	static Private* of(const BBitmap* bitmap) { return bitmap->fBitmap; }

	host::PixelBuffer pixels;
};

namespace host {

// The bitmap's pixels; NULL for a bitmap that has none, and for NULL.
inline PixelBuffer*
pixelsOf(BBitmap* bitmap)
{
	BBitmap::Private* data = bitmap != NULL ? BBitmap::Private::of(bitmap) : NULL;
	return data != NULL ? &data->pixels : NULL;
}

inline const PixelBuffer*
pixelsOf(const BBitmap* bitmap)
{
	return pixelsOf(const_cast<BBitmap*>(bitmap));
}

} // namespace host

#endif // KIV_HOST_BITMAP_PRIVATE_H

// Inside a bitmap: its pixels as the kits' pixel buffer, the memory lent to it, and the window
// that shows it in its canvas's place.
#ifndef KIV_HOST_BITMAP_PRIVATE_H
#define KIV_HOST_BITMAP_PRIVATE_H

#include <Bitmap.h>
#include <Window.h>

#include "BitmapMemory.h"
#include "PixelBuffer.h"

#include <memory>
#include <optional>
#include <utility>

class BBitmap::Private {
public:
	explicit Private(host::PixelBuffer buffer) :
		pixels(std::move(buffer))
	{
	}
	explicit Private(host::LentBitmapMemory memory) :
		keep(std::move(memory.keep)),
		pixels(std::move(memory.pixels)),
		lentIn(memory.id),
		lent(true)
	{
	}

	static Private* of(const BBitmap* bitmap) { return bitmap->fBitmap; }

	// Holds lent memory until the bitmap is deleted; declared first, so it outlives pixels.
	std::shared_ptr<void> keep;
	host::PixelBuffer pixels;
	// The loan the pixels lie in, kNotLent for the bitmap's own memory; a loan without an id
	// still counts as lent (shown in any space).
	host::LentMemoryId lentIn = host::kNotLent;
	bool lent = false;
	// Made for views to draw into (on the platform): never lent memory, never shown.
	bool acceptsViews = false;
	// The window showing the bitmap instead of its canvas, or NULL. The other end of the link is
	// that window's shown; both are read and changed only with that window locked (drawing,
	// SetBits and deleting a shown bitmap happen with it locked).
	BWindow::Private* shownIn = NULL;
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

// What the calling thread's source (BitmapMemoryScope) lends for a bitmap of this layout; nothing
// without a source, or when it refuses or throws.
std::optional<LentBitmapMemory> askBitmapSource(
	int32 width, int32 height, color_space space, int32 bytesPerRow);

} // namespace host

#endif // KIV_HOST_BITMAP_PRIVATE_H

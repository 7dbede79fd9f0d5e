// A window that shows a bitmap drawn over its whole canvas instead of copying it: the link both
// ways, and the copy that ends it (BitmapMemory.h).
#include <Window.h>

#include "BitmapPrivate.h"
#include "Raster.h"
#include "WindowPrivate.h"

void
BWindow::Private::show(const BBitmap* bitmap)
{
	if (shown == bitmap)
		return;
	forgetShown();
	BBitmap::Private::of(bitmap)->shownIn = this;
	shown = bitmap;
}

void
BWindow::Private::materialise()
{
	if (shown == NULL)
		return;
	const host::PixelBuffer& pixels = *host::pixelsOf(shown);
	// Let go first: should the copy run out of memory, no link is left behind.
	forgetShown();
	// The copy covers the whole canvas, blank or not.
	canvasBlank = false;
	host::PixelRect whole{0, 0, pixels.Width() - 1, pixels.Height() - 1};
	host::Paint copy{{0, 0, 0, 255}, {255, 255, 255, 255}, B_OP_COPY, B_SOLID_HIGH, 0, 0};
	host::Raster(canvas, whole, copy).DrawBitmap(pixels, whole, whole);
}

void
BWindow::Private::forgetShown()
{
	if (shown == NULL)
		return;
	BBitmap::Private::of(shown)->shownIn = NULL;
	shown = NULL;
}

const host::PixelBuffer&
BWindow::Private::shownPixels()
{
	if (shown != NULL)
		return *host::pixelsOf(shown);
	paintBlank();
	return canvas;
}

host::LentMemoryId
BWindow::Private::shownMemory() const
{
	return shown != NULL ? BBitmap::Private::of(shown)->lentIn : canvasLentIn;
}

namespace host {

const PixelBuffer&
shownPixels(BWindow* window)
{
	return BWindow::Private::of(window)->shownPixels();
}

LentMemoryId
shownMemory(BWindow* window)
{
	return BWindow::Private::of(window)->shownMemory();
}

} // namespace host

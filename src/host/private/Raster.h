// Painting pixels into a canvas: the drawing modes and patterns, on whole pixels.
#ifndef KIV_HOST_RASTER_H
#define KIV_HOST_RASTER_H

#include <GraphicsDefs.h>
#include <Rect.h>

#include "WindowCanvas.h"

namespace host {

// Whole pixels, edges included; empty when right < left or bottom < top.
struct PixelRect {
	int32 left;
	int32 top;
	int32 right;
	int32 bottom;

	bool isEmpty() const { return right < left || bottom < top; }
	PixelRect intersect(const PixelRect& other) const;
	PixelRect offset(int32 dx, int32 dy) const;
};

// The pixel a coordinate falls in: integers are pixel centres, halves round up. Saturates far
// outside any canvas, and NaN counts as 0.
int32 pixelOf(float coordinate);
PixelRect pixelRectOf(BRect rect);

// What a drawing call paints with: the view's state at the call.
struct Paint {
	rgb_color high;
	rgb_color low;
	drawing_mode mode;
	pattern fill;
	// The canvas pixel of the view's origin, where the 8 x 8 pattern starts.
	int32 originX;
	int32 originY;
};

// A pixel in the canvas after painting the pattern's pixel (high or low colour) over it.
uint32 paintPixel(uint32 destination, bool patternHigh, const Paint& paint);
// A source pixel (BGRA, transparent when sourceAlpha is set and its alpha is 0) over a canvas
// pixel, in a drawing mode.
uint32 drawPixel(uint32 destination, uint32 source, bool sourceAlpha, const Paint& paint);
// Whether a pixel is to be left alone entirely.
inline bool
isTransparent(uint32 source, bool sourceAlpha)
{
	return sourceAlpha && (source >> 24) == 0;
}

// Fills the area, within clip, with the paint's pattern.
void fillPixels(Canvas& canvas, const PixelRect& clip, const PixelRect& area, const Paint& paint);
// A run of the pattern's high pixels on one row, for lines and spans.
void fillSpan(
	Canvas& canvas, const PixelRect& clip, int32 y, int32 left, int32 right, const Paint& paint);
// A colour put over a canvas pixel at coverage/255 of its strength (anti-aliased text), in the
// paint's mode; within clip only.
void coverPixel(Canvas& canvas, const PixelRect& clip, int32 x, int32 y, rgb_color color,
	uint8 coverage, const Paint& paint);

} // namespace host

#endif // KIV_HOST_RASTER_H

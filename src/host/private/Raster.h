// The kits' one painter: rectangles, lines, triangles, ellipses, text coverage and bitmaps put
// into a window's B_RGB32 canvas in the drawing modes and patterns, on whole pixels, within a
// clip. Views work out what to draw and where; this is how it becomes pixels.
#ifndef KIV_HOST_RASTER_H
#define KIV_HOST_RASTER_H

#include <GraphicsDefs.h>
#include <Rect.h>

#include "PixelBuffer.h"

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

// All coordinates are canvas pixels.
class Raster {
public:
	// Paints into canvas, a B_RGB32 buffer, within clip (cut to the canvas).
	Raster(PixelBuffer& canvas, const PixelRect& clip, const Paint& paint);

	// The area in the paint's pattern.
	void FillRect(const PixelRect& area);
	// The area's one-pixel outline.
	void StrokeRect(const PixelRect& area);
	// A one-pixel line between pixel centres, both ends included.
	void StrokeLine(int32 x0, int32 y0, int32 x1, int32 y1);
	// Each row through the corners' pixels filled between the edges' crossings of it.
	void FillTriangle(const int32 xs[3], const int32 ys[3]);
	void StrokeTriangle(const int32 xs[3], const int32 ys[3]);
	// The ellipse through the outer edges of the area's pixels.
	void FillEllipse(const PixelRect& area);
	// A colour put over a pixel at coverage/255 of its strength (anti-aliased text).
	void Cover(int32 x, int32 y, rgb_color color, uint8 coverage);
	// The same for every pixel of a B_GRAY8 mask of coverages whose top left is at (left, top).
	void CoverMask(const PixelBuffer& mask, int32 left, int32 top, rgb_color color);
	// The source rectangle of a bitmap's pixels (any space the kits convert) into the
	// destination rectangle, scaled to the nearest pixel when the sizes differ.
	void DrawBitmap(
		const PixelBuffer& bitmap, const PixelRect& source, const PixelRect& destination);

private:
	void FillSpan(int32 y, int32 left, int32 right);
	bool Contains(int32 x, int32 y) const;

	PixelBuffer& fCanvas;
	PixelRect fClip;
	Paint fPaint;
};

} // namespace host

#endif // KIV_HOST_RASTER_H

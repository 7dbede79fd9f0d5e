// The drawing modes on whole pixels, and the painter's rectangles and text coverage.
#include "Raster.h"

#include "PixelConvert.h"

#include <math.h>
#include <pixman.h>

#include <algorithm>

namespace host {

namespace {

// Applies a Paint's drawing mode and 8 by 8 pattern to the pixels of a 32-bit canvas. paintPixel
// works out the result for the two paint colours and drawPixel for a bitmap's pixel, and both hand
// the channel-mixing modes to mixPixel. A Raster cuts its clip to the canvas once, when built;
// FillRect and Cover then hold their writes to that clip, and the other shapes here go through
// them, so callers may pass areas that reach outside. Rectangles include their right and bottom
// edges.
const uint32 kOpaque = 0xff000000u;
// Far outside any canvas, and still far from int32's limits after adding an offset to it.
const float kPixelLimit = 1 << 29;

uint32
channel(uint32 pixel, int shift)
{
	return (pixel >> shift) & 0xff;
}

template <typename Combine>
uint32
perChannel(uint32 destination, uint32 source, Combine combine)
{
	// Starting from full alpha makes each mixed pixel opaque. The combine function must stay
	// within 0 to 255, or its result would spill into the next channel.
	uint32 result = kOpaque;
	for (int shift = 0; shift <= 16; shift += 8)
		result |= uint32(combine(channel(destination, shift), channel(source, shift))) << shift;
	return result;
}

uint32
blend(uint32 destination, uint32 source, uint32 alpha)
{
	// Adding 127 before the division rounds to nearest, and alpha 0 and 255 return d and s
	// exactly. With d 100, s 200 and alpha 128 the sum is 38427, giving 150.
	return perChannel(destination, source,
		[alpha](uint32 d, uint32 s) { return (s * alpha + d * (255 - alpha) + 127) / 255; });
}

uint32
invert(uint32 destination)
{
	return (~destination & 0x00ffffffu) | (destination & kOpaque);
}

// The modes that mix a colour into the canvas pixel channel by channel.
bool
mixPixel(drawing_mode mode, uint32 destination, uint32 source, uint32* result)
{
	switch (mode) {
		case B_OP_ADD:
			*result = perChannel(destination, source,
				[](uint32 d, uint32 s) { return std::min<uint32>(d + s, 255); });
			return true;
		case B_OP_SUBTRACT:
			*result = perChannel(
				destination, source, [](uint32 d, uint32 s) { return d > s ? d - s : 0; });
			return true;
		case B_OP_BLEND:
			*result
				= perChannel(destination, source, [](uint32 d, uint32 s) { return (d + s) / 2; });
			return true;
		case B_OP_MIN:
			*result = perChannel(
				destination, source, [](uint32 d, uint32 s) { return std::min(d, s); });
			return true;
		case B_OP_MAX:
			*result = perChannel(
				destination, source, [](uint32 d, uint32 s) { return std::max(d, s); });
			return true;
		default:
			return false;
	}
}

bool
isTransparent(uint32 source, bool sourceAlpha)
{
	return sourceAlpha && (source >> 24) == 0;
}

bool
patternBit(const Paint& paint, int32 x, int32 y)
{
	// The mask also wraps coordinates left of or above the origin: -1 & 7 is 7. The top bit of a
	// row byte is its leftmost pixel.
	uint8 row = paint.fill.data[(y - paint.originY) & 7];
	return ((row >> (7 - ((x - paint.originX) & 7))) & 1) != 0;
}

bool
isSolidHigh(const pattern& fill)
{
	for (uint8 row : fill.data) {
		if (row != 0xff)
			return false;
	}
	return true;
}

} // namespace

PixelRect
PixelRect::intersect(const PixelRect& other) const
{
	// Rectangles that do not meet give a left beyond right or a top beyond bottom, so test the
	// result with isEmpty before using it.
	return PixelRect{std::max(left, other.left), std::max(top, other.top),
		std::min(right, other.right), std::min(bottom, other.bottom)};
}

PixelRect
PixelRect::offset(int32 dx, int32 dy) const
{
	return PixelRect{left + dx, top + dy, right + dx, bottom + dy};
}

int32
pixelOf(float coordinate)
{
	// Only NaN differs from itself; it would pass through to the integer conversion, which is
	// undefined for it.
	if (!(coordinate == coordinate))
		return 0;
	float clamped = std::min(std::max(coordinate, -kPixelLimit), kPixelLimit);
	// Halves round upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2. The clamp comes
	// first so the result fits int32.
	return int32(floorf(clamped + 0.5f));
}

PixelRect
pixelRectOf(BRect rect)
{
	return PixelRect{
		pixelOf(rect.left), pixelOf(rect.top), pixelOf(rect.right), pixelOf(rect.bottom)};
}

uint32
paintPixel(uint32 destination, bool patternHigh, const Paint& paint)
{
	uint32 high = packBGRA(paint.high) | kOpaque;
	uint32 low = packBGRA(paint.low) | kOpaque;
	uint32 mixed;
	switch (paint.mode) {
		case B_OP_COPY:
			return patternHigh ? high : low;
		case B_OP_OVER:
			return patternHigh ? high : destination;
		case B_OP_ERASE:
			return patternHigh ? low : destination;
		case B_OP_INVERT:
			return patternHigh ? invert(destination) : destination;
		case B_OP_SELECT:
			if (!patternHigh)
				return destination;
			// Colours are compared without their alpha byte. High and low trade places, and a
			// pixel of any other colour is left alone.
			if ((destination & 0x00ffffffu) == (high & 0x00ffffffu))
				return low;
			if ((destination & 0x00ffffffu) == (low & 0x00ffffffu))
				return high;
			return destination;
		case B_OP_ALPHA:
			return patternHigh ? blend(destination, high, paint.high.alpha) : destination;
		default:
			// Unlike the modes above that skip clear pattern bits, the mixing modes use the low
			// colour there. A mode mixPixel does not know acts as a copy.
			if (mixPixel(paint.mode, destination, patternHigh ? high : low, &mixed))
				return mixed;
			return patternHigh ? high : low;
	}
}

uint32
drawPixel(uint32 destination, uint32 source, bool sourceAlpha, const Paint& paint)
{
	// Tested before transparency, so a copy writes even clear pixels, alpha byte included.
	if (paint.mode == B_OP_COPY)
		return source;
	if (isTransparent(source, sourceAlpha))
		return destination;
	uint32 mixed;
	switch (paint.mode) {
		case B_OP_ERASE:
			return packBGRA(paint.low) | kOpaque;
		case B_OP_INVERT:
			return invert(destination);
		case B_OP_ALPHA:
			// Here the bitmap's own alpha counts, not the paint's; a bitmap without alpha simply
			// covers the canvas.
			return sourceAlpha ? blend(destination, source, source >> 24) : source | kOpaque;
		default:
			if (mixPixel(paint.mode, destination, source, &mixed))
				return mixed;
			return source | kOpaque;
	}
}

Raster::Raster(PixelBuffer& canvas, const PixelRect& clip, const Paint& paint) :
	fCanvas(canvas),
	fClip(clip.intersect(PixelRect{0, 0, canvas.Width() - 1, canvas.Height() - 1})),
	fPaint(paint)
{
}

bool
Raster::Contains(int32 x, int32 y) const
{
	return x >= fClip.left && x <= fClip.right && y >= fClip.top && y <= fClip.bottom;
}

void
Raster::FillRect(const PixelRect& area)
{
	PixelRect target = area.intersect(fClip);
	if (target.isEmpty())
		return;
	int32 width = target.right - target.left + 1;
	int32 height = target.bottom - target.top + 1;
	bool solid = isSolidHigh(fPaint.fill);
	// In these two modes a solid pattern gives one colour whatever the canvas holds, so the area
	// can be filled without reading it.
	if (solid && (fPaint.mode == B_OP_COPY || fPaint.mode == B_OP_OVER)) {
		uint32 color = packBGRA(fPaint.high) | kOpaque;
		// pixman counts the stride in 32-bit words, hence the division by 4. It returns false when
		// it cannot fill, and the loop below does the work.
		if (pixman_fill(fCanvas.Row32(0), fCanvas.BytesPerRow() / 4, 32, target.left, target.top,
				width, height, color))
			return;
		for (int32 y = target.top; y <= target.bottom; y++)
			std::fill_n(fCanvas.Row32(y) + target.left, width, color);
		return;
	}
	for (int32 y = target.top; y <= target.bottom; y++) {
		uint32* row = fCanvas.Row32(y);
		// The pattern is looked up by canvas position, so neighbouring or clipped fills join
		// without a seam.
		for (int32 x = target.left; x <= target.right; x++)
			row[x] = paintPixel(row[x], solid || patternBit(fPaint, x, y), fPaint);
	}
}

void
Raster::FillSpan(int32 y, int32 left, int32 right)
{
	FillRect(PixelRect{left, y, right, y});
}

void
Raster::StrokeRect(const PixelRect& area)
{
	if (area.isEmpty())
		return;
	// The four edges never share a pixel, since inverting or blending a corner twice would show.
	// From (0, 0) to (4, 3), rows 0 and 3 are drawn whole and the sides cover only rows 1 and 2.
	FillRect(PixelRect{area.left, area.top, area.right, area.top});
	if (area.bottom > area.top)
		FillRect(PixelRect{area.left, area.bottom, area.right, area.bottom});
	if (area.bottom - area.top >= 2) {
		FillRect(PixelRect{area.left, area.top + 1, area.left, area.bottom - 1});
		if (area.right > area.left)
			FillRect(PixelRect{area.right, area.top + 1, area.right, area.bottom - 1});
	}
}

void
Raster::Cover(int32 x, int32 y, rgb_color color, uint8 coverage)
{
	if (coverage == 0 || !Contains(x, y))
		return;
	uint32* pixel = fCanvas.Row32(y) + x;
	uint32 source = packBGRA(color) | kOpaque;
	switch (fPaint.mode) {
		// An inversion cannot be partial, so coverage is cut at the half.
		case B_OP_INVERT:
			if (coverage >= 128)
				*pixel = invert(*pixel);
			return;
		// Coverage and the colour's alpha multiply: 128 and 128 give 64.
		case B_OP_ALPHA:
			*pixel = blend(*pixel, source, uint32(coverage) * color.alpha / 255);
			return;
		default:
			*pixel = blend(*pixel, source, coverage);
			return;
	}
}

void
Raster::CoverMask(const PixelBuffer& mask, int32 left, int32 top, rgb_color color)
{
	// Coverage is read as one byte per pixel, which other spaces would not supply.
	if (mask.ColorSpace() != B_GRAY8)
		return;
	for (int32 row = 0; row < mask.Height(); row++) {
		const uint8* coverage = mask.RowBits(row);
		for (int32 column = 0; column < mask.Width(); column++)
			Cover(left + column, top + row, color, coverage[column]);
	}
}

} // namespace host

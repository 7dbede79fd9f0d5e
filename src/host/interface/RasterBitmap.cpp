// The painter's bitmaps: copied, converted or scaled into the canvas in a drawing mode.
#include "Raster.h"

#include "NearestScale.h"
#include "Palette.h"
#include "PixelConvert.h"
#include "RowCopy.h"

#include <pixman.h>
#include <string.h>

#include <algorithm>
#include <vector>

namespace host {

namespace {

// The palette as pixman reads 8-bit pixels: each index's BGRA, the transparent one's alpha 0.
const pixman_indexed_t*
paletteForPixman()
{
	static const pixman_indexed_t palette = [] {
		pixman_indexed_t table = {};
		table.color = 1;
		const rgb_color* colors = systemColorMap().color_list;
		for (int i = 0; i < 256; i++)
			table.rgba[i] = packBGRA(colors[i]);
		return table;
	}();
	return &palette;
}

// The spaces a saver draws in whose conversion to BGRA pixman does exactly as PixelConvert does,
// and faster (view-bench).
pixman_format_code_t
pixmanFormatOf(color_space space)
{
	switch (space) {
		case B_CMAP8:
			return PIXMAN_c8;
		case B_RGB15:
			return PIXMAN_x1r5g5b5;
		case B_RGB16:
			return PIXMAN_r5g6b5;
		default:
			return pixman_format_code_t(0);
	}
}

// A whole-pixel copy of source's area at (sourceX, sourceY) to canvas's at visible, converted by
// pixman; false when pixman cannot take these pixels, and nothing is drawn.
bool
convertWithPixman(const PixelBuffer& source, int32 sourceX, int32 sourceY, PixelBuffer& canvas,
	const PixelRect& visible)
{
	pixman_format_code_t format = pixmanFormatOf(source.ColorSpace());
	if (format == 0 || source.BytesPerRow() % 4 != 0
		|| reinterpret_cast<uintptr_t>(source.Bits()) % 4 != 0)
		return false;
	pixman_image_t* from = pixman_image_create_bits(format, source.Width(), source.Height(),
		reinterpret_cast<uint32_t*>(const_cast<uint8*>(source.Bits())), source.BytesPerRow());
	pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8r8g8b8, canvas.Width(), canvas.Height(),
		reinterpret_cast<uint32_t*>(canvas.Bits()), canvas.BytesPerRow());
	bool done = from != NULL && to != NULL;
	if (done) {
		if (format == PIXMAN_c8)
			pixman_image_set_indexed(from, paletteForPixman());
		pixman_image_composite32(PIXMAN_OP_SRC, from, NULL, to, sourceX, sourceY, 0, 0,
			visible.left, visible.top, visible.right - visible.left + 1,
			visible.bottom - visible.top + 1);
	}
	if (from != NULL)
		pixman_image_unref(from);
	if (to != NULL)
		pixman_image_unref(to);
	return done;
}

} // namespace

void
Raster::DrawBitmap(const PixelBuffer& bitmap, const PixelRect& source, const PixelRect& destination)
{
	if (bitmap.Bits() == NULL || !canConvert(bitmap.ColorSpace()))
		return;
	PixelRect sourceRect
		= source.intersect(PixelRect{0, 0, bitmap.Width() - 1, bitmap.Height() - 1});
	if (sourceRect.isEmpty() || destination.isEmpty())
		return;
	PixelRect visible = destination.intersect(fClip);
	if (visible.isEmpty())
		return;

	int64 sourceWidth = sourceRect.right - sourceRect.left + 1;
	int64 sourceHeight = sourceRect.bottom - sourceRect.top + 1;
	int64 destinationWidth = int64(destination.right) - destination.left + 1;
	int64 destinationHeight = int64(destination.bottom) - destination.top + 1;
	bool sameSize = sourceWidth == destinationWidth && sourceHeight == destinationHeight;
	color_space space = bitmap.ColorSpace();
	int32 span = visible.right - visible.left + 1;
	int32 rows = visible.bottom - visible.top + 1;
	int32 firstColumn = sourceRect.left + (visible.left - destination.left);
	int32 firstRow = sourceRect.top + (visible.top - destination.top);

	if (sameSize && fPaint.mode == B_OP_COPY) {
		// The screen copy's road: 32-bit rows copied straight, a large frame on a few threads.
		if (space == B_RGB32 || space == B_RGBA32) {
			copyRows(fCanvas.PixelAt(visible.left, visible.top), size_t(fCanvas.BytesPerRow()),
				bitmap.PixelAt(firstColumn, firstRow), size_t(bitmap.BytesPerRow()),
				size_t(span) * 4, rows);
			return;
		}
		if (convertWithPixman(bitmap, firstColumn, firstRow, fCanvas, visible))
			return;
	}

	bool sourceAlpha = hasTransparency(space);
	std::vector<uint32> converted;
	std::vector<uint32> sampled;
	NearestColumns columns;
	if (!sameSize) {
		sampled.resize(size_t(span));
		columns.Set(
			sourceRect.left, sourceWidth, destinationWidth, visible.left - destination.left, span);
	}
	int32 convertedRow = -1;
	for (int32 y = visible.top; y <= visible.bottom; y++) {
		int32 sourceY = sourceRect.top
			+ nearestSource(int64(y) - destination.top, destinationHeight, sourceHeight);
		if (sourceY != convertedRow) {
			if (sameSize) {
				converted.resize(size_t(span));
				rowToBGRA(space, bitmap.PixelAt(firstColumn, sourceY), converted.data(), span);
			} else {
				converted.resize(size_t(bitmap.Width()));
				rowToBGRA(space, bitmap.RowBits(sourceY), converted.data(), bitmap.Width());
			}
			convertedRow = sourceY;
		}
		const uint32* pixels = converted.data();
		if (!sameSize) {
			columns.Sample(converted.data(), sampled.data());
			pixels = sampled.data();
		}
		uint32* row = fCanvas.Row32(y) + visible.left;
		if (fPaint.mode == B_OP_COPY) {
			memcpy(row, pixels, size_t(span) * 4);
			continue;
		}
		for (int32 x = 0; x < span; x++)
			row[x] = drawPixel(row[x], pixels[x], sourceAlpha, fPaint);
	}
}

} // namespace host

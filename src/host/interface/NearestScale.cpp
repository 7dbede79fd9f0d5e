// Nearest-pixel scaling: the column tables and the 32-bit scaler.
#include "NearestScale.h"

#include <string.h>

namespace host {

// Picks the nearest source pixel for each destination pixel: Set works out the source columns
// once, and scaleNearest applies them to every row, choosing only the source row afresh.
void
NearestColumns::Set(
	int32 sourceLeft, int64 sourceWidth, int64 destinationWidth, int32 first, int32 span)
{
	if (sourceLeft == fSourceLeft && sourceWidth == fSourceWidth
		&& destinationWidth == fDestinationWidth && first == fFirst && span == Span())
		return;
	fColumns.resize(size_t(span));
	// Positions count from the whole destination's left edge, so a clipped span samples as the
	// unclipped picture would: with first 10, entry 0 serves destination column 10.
	for (int32 x = 0; x < span; x++)
		fColumns[size_t(x)] = sourceLeft + nearestSource(first + x, destinationWidth, sourceWidth);
	fSourceLeft = sourceLeft;
	fSourceWidth = sourceWidth;
	fDestinationWidth = destinationWidth;
	fFirst = first;
}

void
scaleNearest(const PixelBuffer& source, PixelBuffer& destination)
{
	const int32 width = destination.Width();
	const int32 height = destination.Height();
	if (source.Width() <= 0 || source.Height() <= 0 || width <= 0 || height <= 0)
		return;
	// Equal widths need no table, even when the heights differ: rows are then repeated or skipped
	// whole.
	const bool sameWidth = width == source.Width();
	NearestColumns columns;
	if (!sameWidth)
		columns.Set(0, source.Width(), width, 0, width);
	for (int32 y = 0; y < height; y++) {
		const uint32* from = source.Row32(nearestSource(y, height, source.Height()));
		uint32* to = destination.Row32(y);
		if (sameWidth)
			memcpy(to, from, size_t(width) * 4);
		else
			columns.Sample(from, to);
	}
}

} // namespace host

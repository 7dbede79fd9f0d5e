// Nearest-pixel scaling, the one way the kits and the host program stretch pixels: which source
// pixel each destination pixel shows, and 32-bit pixels scaled that way.
#ifndef KIV_HOST_NEAREST_SCALE_H
#define KIV_HOST_NEAREST_SCALE_H

#include "PixelBuffer.h"

#include <SupportDefs.h>

#include <vector>

namespace host {

// The source offset that destination offset d shows when source pixels are stretched over
// destination pixels: d * source / destination, rounded down, so that both ends meet.
inline int32
nearestSource(int64 d, int64 destination, int64 source)
{
	return int32((d * source) / destination);
}

// The source column of each column of a span of destination columns, worked out once for all the
// rows that share them instead of a division a pixel.
class NearestColumns {
public:
	// Destination columns first .. first + span - 1 of destinationWidth, which show source
	// columns sourceLeft .. sourceLeft + sourceWidth - 1. Keeps the table when nothing changed.
	void Set(int32 sourceLeft, int64 sourceWidth, int64 destinationWidth, int32 first, int32 span);

	int32 Span() const { return int32(fColumns.size()); }
	int32 operator[](int32 x) const { return fColumns[size_t(x)]; }

	// The span's pixels picked from a source row, each through convert on its way.
	template <typename Pixel, typename Convert>
	void Sample(const uint32* sourceRow, Pixel* to, Convert convert) const
	{
		const int32* columns = fColumns.data();
		const int32 span = Span();
		for (int32 x = 0; x < span; x++)
			to[x] = Pixel(convert(sourceRow[columns[x]]));
	}
	void Sample(const uint32* sourceRow, uint32* to) const
	{
		Sample(sourceRow, to, [](uint32 pixel) { return pixel; });
	}

private:
	std::vector<int32> fColumns;
	int32 fSourceLeft = 0;
	int64 fSourceWidth = -1;
	int64 fDestinationWidth = -1;
	int32 fFirst = 0;
};

// Fills destination with source stretched to its size, nearest pixel; both buffers of 4-byte
// pixels (B_RGB32 and the like), copied as they are. Nothing for an empty one.
void scaleNearest(const PixelBuffer& source, PixelBuffer& destination);

} // namespace host

#endif // KIV_HOST_NEAREST_SCALE_H

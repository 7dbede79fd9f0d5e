// The fit check: the pixel count and the farthest pixel's squared distance within int32.
#include "Geometry.h"

#include <limits>

namespace tunnel {

bool
fits(Geometry g)
{
	const int64_t rowPixels = g.rowPixels;
	const int64_t height = g.height;
	if (rowPixels < 0 || height < 0)
		return false;
	constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
	if (rowPixels * height > kMax)
		return false;
	if (rowPixels == 0 || height == 0)
		return true;

	// The farthest pixel from the centre is the top-left one, at (-cx, -cy). Once its squared
	// distance fits, R and H are below 92682, so every angle entry (within [cx - R + 1, cx + R])
	// and depth entry (at most cy + max(R, 16 * H / 5)) fits as well.
	const int64_t cx = rowPixels >> 1;
	const int64_t cy = height >> 1;
	return cx * cx + cy * cy <= kMax;
}

int32_t
pixelCount(Geometry g)
{
	if (!fits(g))
		return 0;
	return g.rowPixels * g.height;
}

} // namespace tunnel

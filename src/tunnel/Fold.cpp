#include "Fold.h"

#include <algorithm>

namespace tunnel {

namespace {

// The non-negative remainder of value by count, value being any R * depth + angle.
inline int64_t
reduce(int64_t value, int64_t count)
{
	// Fresh tables give values in [0, 17 N): binary long division by count handles everything
	// below 32 N without a hardware division.
	if (value < 0 || value >= 32 * count) {
		const int64_t remainder = value % count;
		return remainder < 0 ? remainder + count : remainder;
	}
	for (int64_t step = 16 * count; step >= count; step >>= 1) {
		if (value >= step)
			value -= step;
	}
	return value;
}

} // namespace

void
foldTableRows(Geometry g, int32_t* angle, const int32_t* depth, int32_t firstRow, int32_t endRow)
{
	const int64_t count = pixelCount(g);
	if (count == 0 || angle == nullptr || depth == nullptr)
		return;
	const int64_t rowPixels = g.rowPixels;
	const int64_t end = std::min<int64_t>(endRow, g.height) * rowPixels;
	for (int64_t k = std::max(firstRow, 0) * rowPixels; k < end; k++)
		angle[k] = static_cast<int32_t>(reduce(rowPixels * depth[k] + angle[k], count));
}

void
foldTables(Geometry g, int32_t* angle, const int32_t* depth)
{
	foldTableRows(g, angle, depth, 0, g.height);
}

} // namespace tunnel

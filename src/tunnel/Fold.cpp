// Each pixel's angle and depth folded into one linear texture position.
#include "Fold.h"

#include <algorithm>

namespace tunnel {

namespace {

// The non-negative remainder of value by count, value being any R * depth + angle.
inline int64_t
reduce(int64_t value, int64_t count, double inverse)
{
	// Fresh tables give values in [0, 17 N), far below 2^52: there the double quotient is off by
	// at most one, which the two corrections mend, without a hardware division or a branch.
	if (value < 0 || value >= 32 * count) {
		const int64_t remainder = value % count;
		return remainder < 0 ? remainder + count : remainder;
	}
	int64_t remainder = value - static_cast<int64_t>(double(value) * inverse) * count;
	remainder = remainder < 0 ? remainder + count : remainder;
	return remainder >= count ? remainder - count : remainder;
}

} // namespace

void
foldRow(Geometry g, int32_t* angleRow, const int32_t* depthRow)
{
	const int64_t count = pixelCount(g);
	if (count == 0 || angleRow == nullptr || depthRow == nullptr)
		return;
	const int64_t rowPixels = g.rowPixels;
	const double inverse = 1.0 / double(count);
	for (int64_t k = 0; k < rowPixels; k++)
		angleRow[k]
			= static_cast<int32_t>(reduce(rowPixels * depthRow[k] + angleRow[k], count, inverse));
}

void
foldTableRows(Geometry g, int32_t* angle, const int32_t* depth, int32_t firstRow, int32_t endRow)
{
	const int64_t count = pixelCount(g);
	if (count == 0 || angle == nullptr || depth == nullptr)
		return;
	const int64_t rowPixels = g.rowPixels;
	const double inverse = 1.0 / double(count);
	const int64_t end = std::min<int64_t>(endRow, g.height) * rowPixels;
	for (int64_t k = std::max(firstRow, 0) * rowPixels; k < end; k++)
		angle[k] = static_cast<int32_t>(reduce(rowPixels * depth[k] + angle[k], count, inverse));
}

void
foldTables(Geometry g, int32_t* angle, const int32_t* depth)
{
	foldTableRows(g, angle, depth, 0, g.height);
}

} // namespace tunnel

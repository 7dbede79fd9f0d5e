#include "IndexTable.h"

#include "Fold.h"
#include "Tables.h"
#include "WorkerPool.h"

#include <algorithm>

namespace tunnel {

namespace {

// Quadrant rows in a band, made and folded at once: their two tables' rows stay in the core's
// cache between the making and the folding.
constexpr int32_t kQuadrantRowsAtOnce = 4;

// Folds the table rows of quadrant rows [firstY, endY): cy + Y below, cy - Y above.
void
foldQuadrantRows(Geometry g, int32_t* index, const int32_t* depth, int32_t firstY, int32_t endY)
{
	const int32_t cy = centreRow(g);
	foldTableRows(g, index, depth, cy + firstY, cy + endY);
	// Row cy belongs to Y = 0 and is folded once, as a row below.
	foldTableRows(g, index, depth, cy - endY + 1, cy - std::max(firstY, 1) + 1);
}

} // namespace

bool
makeIndexTable(WorkerPool& pool, int threads, Geometry g, int32_t* index, int32_t* depth)
{
	if (!fits(g))
		return false;
	if (pixelCount(g) == 0)
		return true;
	if (index == nullptr || depth == nullptr)
		return false;

	const int32_t rows = quadrantRows(g);
	const int bands = int((rows + kQuadrantRowsAtOnce - 1) / kQuadrantRowsAtOnce);
	auto band = [&](int b) {
		const int32_t firstY = b * kQuadrantRowsAtOnce;
		const int32_t endY = std::min(firstY + kQuadrantRowsAtOnce, rows);
		makeTableRows(g, index, depth, firstY, endY);
		foldQuadrantRows(g, index, depth, firstY, endY);
	};
	pool.run(threads, bands, band);
	return true;
}

} // namespace tunnel

// The start's folded index table, made in bands on the worker pool.
#include "IndexTable.h"

#include "Tables.h"
#include "WorkerPool.h"

#include <algorithm>

namespace tunnel {

namespace {

// Quadrant rows a band makes: few, so that the bands share the rows out evenly.
constexpr int32_t kQuadrantRowsAtOnce = 4;

} // namespace

bool
makeIndexTable(WorkerPool& pool, int threads, Geometry g, int32_t* index)
{
	if (!fits(g))
		return false;
	if (pixelCount(g) == 0)
		return true;
	if (index == nullptr)
		return false;

	const int32_t rows = quadrantRows(g);
	const int bands = int((rows + kQuadrantRowsAtOnce - 1) / kQuadrantRowsAtOnce);
	auto band = [&](int b) {
		const int32_t firstY = b * kQuadrantRowsAtOnce;
		const int32_t endY = std::min(firstY + kQuadrantRowsAtOnce, rows);
		makeFoldedRows(g, index, firstY, endY);
	};
	pool.run(threads, bands, band);
	return true;
}

} // namespace tunnel

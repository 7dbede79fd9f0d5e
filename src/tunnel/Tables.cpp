// The angle and depth tables, row by row from the quadrant rows, and folded as they are made.
#include "Tables.h"

#include "Fold.h"
#include "PixelTerms.h"
#include "QuadrantRow.h"

#include <algorithm>
#include <vector>

namespace tunnel {

namespace {

// Writes table row i from the quadrant row of Y = |i - cy|. Both terms depend only on |x| and
// |y| up to exact mirrors: with tau = n + f the first-quadrant angle term, the other quadrants
// have R - tau (left), -tau (above) and tau - R (above left), which truncate to R - 1 - n, -n and
// n + 1 - R. The depth term depends on x * x + y * y alone.
void
writeRow(const std::vector<int32_t>& angleTerm, const std::vector<int32_t>& depthTerm, int32_t i,
	Geometry g, int32_t* angleRow, int32_t* depthRow)
{
	const int32_t R = g.rowPixels;
	const int32_t cx = centreColumn(g);
	const int32_t cy = centreRow(g);
	const int32_t y = i - cy;
	const bool above = y < 0;

	for (int32_t j = 0; j < cx; j++) {
		const int32_t n = angleTerm[cx - j];
		angleRow[j] = cx + (above ? n + 1 - R : R - 1 - n);
		depthRow[j] = cy + depthTerm[cx - j];
	}
	for (int32_t j = cx; j < R; j++) {
		const int32_t n = angleTerm[j - cx];
		angleRow[j] = cx + (above ? -n : n);
		depthRow[j] = cy + depthTerm[j - cx];
	}
}

// Overwrites the pixels whose angle term the estimate left open with libm's verdict.
void
settleUncertain(const std::vector<int32_t>& angleTerm, int32_t i, Geometry g, int32_t* angle)
{
	const int32_t R = g.rowPixels;
	const int32_t cx = centreColumn(g);
	const int32_t y = i - centreRow(g);
	int32_t* angleRow = angle + int64_t(i) * R;
	const int32_t size = static_cast<int32_t>(angleTerm.size());
	for (int32_t X = 0; X < size; X++) {
		if (angleTerm[X] != kUncertainTerm)
			continue;
		if (cx + X < R)
			angleRow[cx + X] = cx + literalAngleTerm(X, y, R);
		if (X > 0)
			angleRow[cx - X] = cx + literalAngleTerm(-X, y, R);
	}
}

} // namespace

bool
makeTableRows(Geometry g, int32_t* angle, int32_t* depth, int32_t firstY, int32_t endY)
{
	if (!fits(g))
		return false;
	if (g.rowPixels == 0 || g.height == 0)
		return true;
	if (angle == nullptr || depth == nullptr)
		return false;

	const int32_t cy = centreRow(g);
	firstY = std::max(firstY, 0);
	endY = std::min(endY, quadrantRows(g));
	// Every column's |x| is at most cx and every row's |y| at most cy.
	const int32_t quadrantWidth = centreColumn(g) + 1;
	std::vector<int32_t> angleTerm(quadrantWidth);
	std::vector<int32_t> depthTerm(quadrantWidth);
	for (int32_t Y = firstY; Y < endY; Y++) {
		computeQuadrantRow(Y, quadrantWidth, g, angleTerm.data(), depthTerm.data());
		const int32_t below = cy + Y;
		const int32_t above = cy - Y;
		const int64_t R = g.rowPixels;
		if (below < g.height) {
			writeRow(angleTerm, depthTerm, below, g, angle + below * R, depth + below * R);
			settleUncertain(angleTerm, below, g, angle);
		}
		if (above != below) {
			writeRow(angleTerm, depthTerm, above, g, angle + above * R, depth + above * R);
			settleUncertain(angleTerm, above, g, angle);
		}
	}
	return true;
}

bool
makeFoldedRows(Geometry g, int32_t* index, int32_t firstY, int32_t endY)
{
	if (!fits(g))
		return false;
	if (g.rowPixels == 0 || g.height == 0)
		return true;
	if (index == nullptr)
		return false;

	const int32_t cy = centreRow(g);
	firstY = std::max(firstY, 0);
	endY = std::min(endY, quadrantRows(g));
	const int32_t quadrantWidth = centreColumn(g) + 1;
	std::vector<int32_t> angleTerm(quadrantWidth);
	std::vector<int32_t> depthTerm(quadrantWidth);
	// One table row of depths, folded in while it is in the cache; the whole table never exists.
	std::vector<int32_t> depthRow(size_t(g.rowPixels));
	const int64_t R = g.rowPixels;
	const auto make = [&](int32_t i) {
		int32_t* row = index + i * R;
		writeRow(angleTerm, depthTerm, i, g, row, depthRow.data());
		settleUncertain(angleTerm, i, g, index);
		foldRow(g, row, depthRow.data());
	};
	for (int32_t Y = firstY; Y < endY; Y++) {
		computeQuadrantRow(Y, quadrantWidth, g, angleTerm.data(), depthTerm.data());
		const int32_t below = cy + Y;
		const int32_t above = cy - Y;
		if (below < g.height)
			make(below);
		if (above != below)
			make(above);
	}
	return true;
}

bool
makeTables(Geometry g, int32_t* angle, int32_t* depth)
{
	return makeTableRows(g, angle, depth, 0, quadrantRows(g));
}

} // namespace tunnel

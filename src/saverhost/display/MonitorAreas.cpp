// The monitor list pruned: empties and repeats go, tilings are checked cell by cell, nested go.
#include "display/MonitorAreas.h"

#include <algorithm>
#include <cstdint>

namespace saverhost {

namespace {

// Edges may touch, so an area is inside itself and callers must rule out equal areas first. The
// sums are made in 64 bits because x + width can pass the range of int32.
bool
inside(const DesktopArea& inner, const DesktopArea& outer)
{
	return inner.x >= outer.x && inner.y >= outer.y
		&& int64_t(inner.x) + inner.width <= int64_t(outer.x) + outer.width
		&& int64_t(inner.y) + inner.height <= int64_t(outer.y) + outer.height;
}

// Whether the parts cover all of whole, cell by cell between their edges.
bool
covered(const DesktopArea& whole, const std::vector<DesktopArea>& parts)
{
	// Every edge becomes a grid line, so no part's edge runs through a cell and a part holds a
	// cell wholly or not at all. A whole of 200 x 100 with two parts of 100 x 100 gives columns 0,
	// 100, 200 and rows 0, 100: two cells, each needing a part. The parts must lie inside whole,
	// or cells outside it would be tested too.
	std::vector<int64_t> columns = {whole.x, int64_t(whole.x) + whole.width};
	std::vector<int64_t> rows = {whole.y, int64_t(whole.y) + whole.height};
	for (const DesktopArea& part : parts) {
		columns.insert(columns.end(), {part.x, int64_t(part.x) + part.width});
		rows.insert(rows.end(), {part.y, int64_t(part.y) + part.height});
	}
	for (std::vector<int64_t>* edges : {&columns, &rows}) {
		std::sort(edges->begin(), edges->end());
		edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
	}
	for (size_t row = 0; row + 1 < rows.size(); row++)
		for (size_t column = 0; column + 1 < columns.size(); column++) {
			const auto holds = [&](const DesktopArea& part) {
				return part.x <= columns[column]
					&& int64_t(part.x) + part.width >= columns[column + 1] && part.y <= rows[row]
					&& int64_t(part.y) + part.height >= rows[row + 1];
			};
			if (std::none_of(parts.begin(), parts.end(), holds))
				return false;
		}
	return true;
}

} // namespace

std::vector<DesktopArea>
ownMonitors(const std::vector<DesktopArea>& listed)
{
	std::vector<DesktopArea> distinct;
	for (const DesktopArea& area : listed)
		if (area.width > 0 && area.height > 0
			&& std::find(distinct.begin(), distinct.end(), area) == distinct.end())
			distinct.push_back(area);

	std::vector<DesktopArea> whole;
	for (const DesktopArea& area : distinct) {
		// Parts come from distinct, not from whole, so the result does not depend on which areas
		// were already dropped.
		std::vector<DesktopArea> parts;
		for (const DesktopArea& other : distinct)
			if (other != area && inside(other, area))
				parts.push_back(other);
		if (parts.empty() || !covered(area, parts))
			whole.push_back(area);
	}

	// Only areas that survived the tiling check count as containers. The halves of a dropped tiled
	// monitor therefore stay, while a lone half inside a monitor it does not cover goes.
	std::vector<DesktopArea> own;
	for (const DesktopArea& area : whole) {
		const auto holds
			= [&](const DesktopArea& other) { return other != area && inside(area, other); };
		if (std::none_of(whole.begin(), whole.end(), holds))
			own.push_back(area);
	}
	return own;
}

} // namespace saverhost

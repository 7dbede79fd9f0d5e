// The angle and depth tables of a geometry, whole or a few rows at a time.
#ifndef TUNNEL_TABLES_H
#define TUNNEL_TABLES_H

#include "Geometry.h"

#include <cstdint>

namespace tunnel {

// Fills angle[] and depth[] (pixelCount(g) entries each, row order) with every output pixel's
// initial texture column and row. Returns false and writes nothing when !fits(g), or when a
// table is null although the geometry has pixels; writes nothing when either size is 0.
bool makeTables(Geometry g, int32_t* angle, int32_t* depth);

// The tables are made from quadrant rows Y = 0 ... cy: row Y gives table rows cy + Y and cy - Y.
inline int32_t
quadrantRows(Geometry g)
{
	return centreRow(g) + 1;
}

// makeTables for the table rows of quadrant rows [firstY, endY) only, which bands of a start
// may fill at once; the same checks and the same entries.
bool makeTableRows(Geometry g, int32_t* angle, int32_t* depth, int32_t firstY, int32_t endY);

// makeTableRows and foldTableRows at once, for the same rows: index[] gets the folded entries
// of those rows, with no depth table: each row's depths exist only while it is folded.
bool makeFoldedRows(Geometry g, int32_t* index, int32_t firstY, int32_t endY);

} // namespace tunnel

#endif

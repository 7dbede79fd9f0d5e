// Each pixel's angle and depth folded into one linear texture position.
#ifndef TUNNEL_FOLD_H
#define TUNNEL_FOLD_H

#include "Geometry.h"

#include <cstdint>

namespace tunnel {

// Folds each pixel's (column, row) pair into its first-frame source index
// (R * depth + angle) mod N, the non-negative remainder, written over angle[]. The texture is read
// as one run of N pixels, so this position alone says which pixel is shown. depth[] is left as
// it was. Does nothing when !fits(g), when N is 0, or when a table is null.
void foldTables(Geometry g, int32_t* angle, const int32_t* depth);

// foldTables for rows [firstRow, endRow) only.
void foldTableRows(
	Geometry g, int32_t* angle, const int32_t* depth, int32_t firstRow, int32_t endRow);

// foldTableRows for one row, given as its angle and depth entries (g.rowPixels of each).
void foldRow(Geometry g, int32_t* angleRow, const int32_t* depthRow);

} // namespace tunnel

#endif

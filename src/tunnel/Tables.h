#ifndef TUNNEL_TABLES_H
#define TUNNEL_TABLES_H

#include "Geometry.h"

#include <cstdint>

namespace tunnel {

// Fills angle[] and depth[] (pixelCount(g) entries each, row order) with every output pixel's
// initial texture column and row. Returns false and writes nothing when !fits(g), or when a
// table is null although the geometry has pixels; writes nothing when either size is 0.
bool makeTables(Geometry g, int32_t* angle, int32_t* depth);

} // namespace tunnel

#endif

// One row of the quadrant below and right of the centre: depth terms, and angle terms when sure.
#ifndef TUNNEL_QUADRANT_ROW_H
#define TUNNEL_QUADRANT_ROW_H

#include "Geometry.h"

#include <cstdint>

namespace tunnel {

// Marks an angle term that the estimate cannot vouch for; real terms here are never negative.
inline constexpr int32_t kUncertainTerm = -1;

// The terms of the pixels (X, Y) for X in [0, count), in the quadrant right of and below the
// centre. depthTerm[X] is the literal depth term. angleTerm[X] is literalAngleTerm(X, Y, R)
// wherever a cheap estimate provably truncates to it, and kUncertainTerm elsewhere: always at
// the centre and wherever the exact term is an integer (the axes, for one), rarely anywhere else.
void computeQuadrantRow(
	int32_t Y, int32_t count, Geometry g, int32_t* angleTerm, int32_t* depthTerm);

} // namespace tunnel

#endif

// A pixel's angle and depth terms computed straight from their definitions, in doubles.
#ifndef TUNNEL_PIXEL_TERMS_H
#define TUNNEL_PIXEL_TERMS_H

#include "Geometry.h"

#include <cmath>
#include <cstdint>

namespace tunnel {

// The double that every angle is divided by.
inline constexpr double kPi = 3.141592653589793;

// The angle term of the pixel at offset (x, y) from the centre, straight from its definition:
// trunc(atan2(y, x) / pi * R), with the centre's angle taken as 1.0.
inline int32_t
literalAngleTerm(int32_t x, int32_t y, int32_t rowPixels)
{
	const double angle = (x == 0 && y == 0) ? 1.0 : std::atan2(double(y), double(x));
	return static_cast<int32_t>(angle / kPi * rowPixels);
}

// The depth term of a pixel whose squared distance from the centre is squaredDistance:
// 16 * H / distance, divided by 5 where that exceeds R, truncated. IEEE sqrt and division are
// exact-rounded everywhere, so this is the literal value.
inline int32_t
depthTerm(int32_t squaredDistance, Geometry g)
{
	double distance = std::sqrt(double(squaredDistance));
	if (distance == 0.0)
		distance = 1.0;
	double depth = g.height / distance * 16.0;
	if (depth > g.rowPixels)
		depth = depth / 5.0;
	return static_cast<int32_t>(depth);
}

} // namespace tunnel

#endif

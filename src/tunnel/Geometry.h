// The texture as one run of pixels, whether its tables fit int32, and its centre.
#ifndef TUNNEL_GEOMETRY_H
#define TUNNEL_GEOMETRY_H

#include <cstdint>

namespace tunnel {

// The texture as one run of rowPixels * height pixels; row padding counts as pixels.
struct Geometry {
	int32_t rowPixels = 0;
	int32_t height = 0;
};

// True when both sizes are non-negative and every quantity the tables need (the pixel count,
// x * x + y * y for the offsets from the centre, and the angle and depth entries) fits in int32.
bool fits(Geometry g);

// rowPixels * height; only meaningful when fits(g).
int32_t pixelCount(Geometry g);

// The centre column and row, halves rounded down.
inline int32_t
centreColumn(Geometry g)
{
	return g.rowPixels >> 1;
}

inline int32_t
centreRow(Geometry g)
{
	return g.height >> 1;
}

} // namespace tunnel

#endif

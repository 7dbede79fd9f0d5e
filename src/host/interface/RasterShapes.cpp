// The painter's lines, triangles and ellipses: rows of spans, each cut to the clip.
#include "Raster.h"

#include <math.h>

#include <algorithm>
#include <cstdlib>

namespace host {

// Walked along the longer axis, one pixel per step, within the clip only.
void
Raster::StrokeLine(int32 x0, int32 y0, int32 x1, int32 y1)
{
	// 64 bits, because the difference of two int32 values may not fit in 32 and the rounding below
	// doubles and multiplies it.
	int64 dx = int64(x1) - x0;
	int64 dy = int64(y1) - y0;
	if (std::llabs(dx) >= std::llabs(dy)) {
		// Walking in ascending order makes a line cover the same pixels whichever end it starts
		// from.
		if (dx < 0) {
			std::swap(x0, x1);
			std::swap(y0, y1);
			dx = -dx;
			dy = -dy;
		}
		int32 first = std::max(x0, fClip.left);
		int32 last = std::min(x1, fClip.right);
		for (int32 x = first; x <= last; x++) {
			int64 step = int64(x) - x0;
			// Rounds to nearest in integers; the half takes dy's sign because division truncates
			// towards zero. From (0, 0) to (4, 2), x = 1 gives (4 + 4) / 8 = 1. Steps count from
			// x0, so clipping never shifts the line. A dx of 0 means a single point.
			int32 y = dx == 0 ? y0 : int32(y0 + (2 * step * dy + (dy >= 0 ? dx : -dx)) / (2 * dx));
			FillSpan(y, x, x);
		}
	} else {
		if (dy < 0) {
			std::swap(x0, x1);
			std::swap(y0, y1);
			dx = -dx;
			dy = -dy;
		}
		int32 first = std::max(y0, fClip.top);
		int32 last = std::min(y1, fClip.bottom);
		for (int32 y = first; y <= last; y++) {
			int64 step = int64(y) - y0;
			// dy is above 0 here, as this branch needs it longer than dx.
			int32 x = int32(x0 + (2 * step * dx + (dx >= 0 ? dy : -dy)) / (2 * dy));
			FillSpan(y, x, x);
		}
	}
}

void
Raster::FillTriangle(const int32 xs[3], const int32 ys[3])
{
	int32 top = std::min({ys[0], ys[1], ys[2]});
	int32 bottom = std::max({ys[0], ys[1], ys[2]});
	int32 firstRow = std::max(top, fClip.top);
	int32 lastRow = std::min(bottom, fClip.bottom);
	for (int32 y = firstRow; y <= lastRow; y++) {
		double left = INFINITY, right = -INFINITY;
		for (int i = 0; i < 3; i++) {
			int j = (i + 1) % 3;
			double x0 = xs[i], x1 = xs[j];
			double y0 = ys[i], y1 = ys[j];
			if (y < std::min(y0, y1) || y > std::max(y0, y1))
				continue;
			// A flat edge adds both its ends, since interpolating would divide by zero.
			if (y0 == y1) {
				left = std::min({left, x0, x1});
				right = std::max({right, x0, x1});
				continue;
			}
			double x = x0 + (x1 - x0) * (y - y0) / (y1 - y0);
			left = std::min(left, x);
			right = std::max(right, x);
		}
		if (left > right)
			continue;
		// Halves round outwards: a left of 2.5 gives 2, a right of 2.5 gives 3.
		FillSpan(y, int32(std::ceil(left - 0.5)), int32(std::floor(right + 0.5)));
	}
}

void
Raster::StrokeTriangle(const int32 xs[3], const int32 ys[3])
{
	for (int i = 0; i < 3; i++) {
		int j = (i + 1) % 3;
		StrokeLine(xs[i], ys[i], xs[j], ys[j]);
	}
}

void
Raster::FillEllipse(const PixelRect& area)
{
	if (area.isEmpty())
		return;
	double centerX = (double(area.left) + area.right) / 2;
	double centerY = (double(area.top) + area.bottom) / 2;
	// The extra half reaches the outer pixels' edges. For 0 to 4 both ways the radius is 2.5, so
	// row 0 has v = -0.8, half = 1.5 and columns 1 to 3.
	double radiusX = (double(area.right) - area.left) / 2 + 0.5;
	double radiusY = (double(area.bottom) - area.top) / 2 + 0.5;
	int32 firstRow = std::max(area.top, fClip.top);
	int32 lastRow = std::min(area.bottom, fClip.bottom);
	for (int32 y = firstRow; y <= lastRow; y++) {
		double v = (y - centerY) / radiusY;
		double half = radiusX * std::sqrt(std::max(0.0, 1 - v * v));
		int32 left = int32(std::ceil(centerX - half));
		int32 right = int32(std::floor(centerX + half));
		FillSpan(y, std::max(left, area.left), std::min(right, area.right));
	}
}

} // namespace host

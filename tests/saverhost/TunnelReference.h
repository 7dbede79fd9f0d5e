#ifndef SAVERHOST_TESTS_TUNNEL_REFERENCE_H
#define SAVERHOST_TESTS_TUNNEL_REFERENCE_H

#include <cmath>
#include <cstdint>
#include <vector>

// The tunnel's frames worked out from its definition, straight and slow, to hold the program's
// output against: texture is the screen copy, rowPixels wide and height rows.
inline std::vector<uint32_t>
referenceTunnelFrame(const std::vector<uint32_t>& texture, int32_t rowPixels, int32_t height,
	int64_t frame, int32_t speed)
{
	const int64_t count = int64_t(rowPixels) * height;
	const int32_t cx = rowPixels >> 1;
	const int32_t cy = height >> 1;
	std::vector<uint32_t> out(static_cast<size_t>(count));
	for (int32_t i = 0; i < height; i++) {
		for (int32_t j = 0; j < rowPixels; j++) {
			const int32_t x = j - cx;
			const int32_t y = i - cy;
			const double angle = (x == 0 && y == 0) ? 1.0 : std::atan2(double(y), double(x));
			double distance = std::sqrt(double(x * x + y * y));
			if (distance == 0)
				distance = 1.0;
			double depth = height / distance * 16;
			if (depth > rowPixels)
				depth /= 5.0;
			const int64_t depthEntry = cy + int64_t(std::trunc(depth)) + frame * speed;
			const int64_t angleEntry
				= cx + int64_t(std::trunc(angle / 3.141592653589793 * rowPixels)) + frame * speed;
			int64_t source = (int64_t(rowPixels) * depthEntry + angleEntry) % count;
			if (source < 0)
				source += count;
			out[size_t(int64_t(i) * rowPixels + j)] = texture[size_t(source)];
		}
	}
	return out;
}

#endif

#ifndef SAVERHOST_RGB_FRAME_H
#define SAVERHOST_RGB_FRAME_H

#include <cassert>
#include <cstddef>
#include <cstdint>

namespace saverhost {

// A read-only view of pixels in the kits' B_RGB32 layout: one uint32 0x00RRGGBB per pixel
// (bytes B, G, R, x in memory), rows top down, bytesPerRow apart.
struct RgbFrame {
	int32_t width = 0;
	int32_t height = 0;
	size_t bytesPerRow = 0;
	const uint32_t* pixels = nullptr;

	const uint32_t* row(int32_t y) const
	{
		assert(y >= 0 && y < height);
		return reinterpret_cast<const uint32_t*>(
			reinterpret_cast<const unsigned char*>(pixels) + static_cast<size_t>(y) * bytesPerRow);
	}
};

inline uint32_t
rgb32(uint8_t red, uint8_t green, uint8_t blue)
{
	return (uint32_t(red) << 16) | (uint32_t(green) << 8) | blue;
}

inline uint8_t
redOf(uint32_t pixel)
{
	return uint8_t(pixel >> 16);
}
inline uint8_t
greenOf(uint32_t pixel)
{
	return uint8_t(pixel >> 8);
}
inline uint8_t
blueOf(uint32_t pixel)
{
	return uint8_t(pixel);
}

} // namespace saverhost

#endif

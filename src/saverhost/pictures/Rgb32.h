// B_RGB32 pictures: making, copying and painting them pixel by pixel.
#ifndef SAVERHOST_RGB32_H
#define SAVERHOST_RGB32_H

#include <PixelBuffer.h>

#include <cstdint>

namespace saverhost {

// Pictures and frames are the kits' pixel buffers (host::PixelBuffer) in B_RGB32: one uint32
// 0x00RRGGBB per pixel (bytes B, G, R, x in memory), rows top down. A picture owns its pixels, in
// packed rows: what the built-in desktop paints and what a picture file decodes to. A frame is
// any such buffer, such as a view's canvas, and is only read.

// A width x height picture, every pixel fill. Throws std::bad_alloc when it cannot be had.
host::PixelBuffer makePicture(int32_t width, int32_t height, uint32_t fill = 0);
// A picture of the frame's pixels, alpha bytes cleared.
host::PixelBuffer copyPicture(const host::PixelBuffer& frame);

// Fills the rectangle [left, right) x [top, bottom), clipped to the picture.
void fillRect(host::PixelBuffer& picture, int32_t left, int32_t top, int32_t right, int32_t bottom,
	uint32_t color);
// Mixes color over the pixel with coverage 0 (nothing) to 255 (all); outside: nothing.
void blendPixel(host::PixelBuffer& picture, int32_t x, int32_t y, uint32_t color, uint8_t coverage);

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

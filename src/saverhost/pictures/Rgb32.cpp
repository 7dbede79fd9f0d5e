// B_RGB32 pictures made, copied, filled by rectangle and blended pixel by pixel.
#include "pictures/Rgb32.h"

#include <algorithm>
#include <new>

namespace saverhost {

// Makes, copies and paints B_RGB32 buffers. Both painters clip to the picture, so callers may pass
// coordinates outside it. Negative sides count as 0 in makePicture, and a fill of 0 leaves the
// buffer as constructed.
host::PixelBuffer
makePicture(int32_t width, int32_t height, uint32_t fill)
{
	host::PixelBuffer picture(std::max(width, 0), std::max(height, 0), B_RGB32);
	if (picture.InitCheck() != B_OK)
		throw std::bad_alloc();
	if (fill != 0)
		fillRect(picture, 0, 0, picture.Width(), picture.Height(), fill);
	return picture;
}

host::PixelBuffer
copyPicture(const host::PixelBuffer& frame)
{
	host::PixelBuffer picture = makePicture(frame.Width(), frame.Height());
	// Going through Row32 lets the two buffers differ in row length.
	for (int32_t y = 0; y < frame.Height(); y++) {
		const uint32_t* from = frame.Row32(y);
		uint32_t* to = picture.Row32(y);
		for (int32_t x = 0; x < frame.Width(); x++)
			to[x] = from[x] & 0x00ffffffu;
	}
	return picture;
}

void
fillRect(host::PixelBuffer& picture, int32_t left, int32_t top, int32_t right, int32_t bottom,
	uint32_t color)
{
	left = std::max(left, 0);
	top = std::max(top, 0);
	right = std::min(right, picture.Width());
	bottom = std::min(bottom, picture.Height());
	// The max keeps the range from running backwards: in a 100 wide picture, left 120 and right
	// 130 give 120 to 120, which is empty.
	for (int32_t y = top; y < bottom; y++)
		std::fill(picture.Row32(y) + left, picture.Row32(y) + std::max(left, right), color);
}

void
blendPixel(host::PixelBuffer& picture, int32_t x, int32_t y, uint32_t color, uint8_t coverage)
{
	if (x < 0 || y < 0 || x >= picture.Width() || y >= picture.Height() || coverage == 0)
		return;
	uint32_t& pixel = picture.Row32(y)[x];
	// Adding 127 rounds to nearest: 100 over 0 at coverage 150 gives 15127 / 255 = 59, not 58.
	auto mix = [coverage](uint8_t under, uint8_t over) {
		return uint8_t((under * (255 - coverage) + over * coverage + 127) / 255);
	};
	pixel = rgb32(mix(redOf(pixel), redOf(color)), mix(greenOf(pixel), greenOf(color)),
		mix(blueOf(pixel), blueOf(color)));
}

} // namespace saverhost

/*
 * Paints into an owned pixel buffer; both drawing methods clip first, so out-of-range coordinates
 * write nothing.
 */
#include "Picture.h"

#include <algorithm>

namespace saverhost {

// Negative sizes become 0, and widening before the multiplication keeps large sizes from
// overflowing 32 bits.
Picture::Picture(int32_t width, int32_t height, uint32_t fill) :
	fWidth(std::max(width, 0)),
	fHeight(std::max(height, 0)),
	fPixels(size_t(fWidth) * size_t(fHeight), fill)
{
}

void
Picture::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color)
{
	left = std::max(left, 0);
	top = std::max(top, 0);
	right = std::min(right, fWidth);
	bottom = std::min(bottom, fHeight);
	for (int32_t y = top; y < bottom; y++)
		std::fill(Row(y) + left, Row(y) + std::max(left, right), color);
}

void
Picture::Blend(int32_t x, int32_t y, uint32_t color, uint8_t coverage)
{
	if (x < 0 || y < 0 || x >= fWidth || y >= fHeight || coverage == 0)
		return;
	uint32_t& pixel = Row(y)[x];
	auto mix = [coverage](uint8_t under, uint8_t over) {
		// Adding 127 rounds to nearest: 0 under 3 at coverage 128 gives (384 + 127) / 255 = 2, not
		// 1.
		return uint8_t((under * (255 - coverage) + over * coverage + 127) / 255);
	};
	pixel = rgb32(mix(redOf(pixel), redOf(color)), mix(greenOf(pixel), greenOf(color)),
		mix(blueOf(pixel), blueOf(color)));
}

} // namespace saverhost

#ifndef SAVERHOST_PICTURE_H
#define SAVERHOST_PICTURE_H

#include "RgbFrame.h"

#include <cassert>
#include <cstdint>
#include <vector>

namespace saverhost {

// An owned B_RGB32 picture with packed rows: what the built-in desktop paints and what a picture
// file decodes to.
class Picture {
public:
	Picture() = default;
	Picture(int32_t width, int32_t height, uint32_t fill = 0);

	int32_t Width() const { return fWidth; }
	int32_t Height() const { return fHeight; }
	size_t BytesPerRow() const { return size_t(fWidth) * sizeof(uint32_t); }

	uint32_t* Row(int32_t y)
	{
		assert(y >= 0 && y < fHeight);
		return fPixels.data() + size_t(y) * size_t(fWidth);
	}
	const uint32_t* Row(int32_t y) const
	{
		assert(y >= 0 && y < fHeight);
		return fPixels.data() + size_t(y) * size_t(fWidth);
	}
	uint32_t At(int32_t x, int32_t y) const
	{
		assert(x >= 0 && x < fWidth);
		return Row(y)[x];
	}

	RgbFrame Frame() const { return {fWidth, fHeight, BytesPerRow(), fPixels.data()}; }

	// Fills the rectangle [left, right) x [top, bottom), clipped to the picture.
	void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color);
	// Mixes color over the pixel with coverage 0 (nothing) to 255 (all); outside: nothing.
	void Blend(int32_t x, int32_t y, uint32_t color, uint8_t coverage);

private:
	int32_t fWidth = 0;
	int32_t fHeight = 0;
	std::vector<uint32_t> fPixels;
};

} // namespace saverhost

#endif

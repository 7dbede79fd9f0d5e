// Channel shifts and widths from the masks, per-byte lookup tables, loads in either byte order.
#include "display/x11/XPixels.h"

#include <bit>
#include <cassert>
#include <cstring>

namespace saverhost {

namespace {

int
shiftOf(uint32_t mask)
{
	return mask == 0 ? 0 : std::countr_zero(mask);
}

int
bitsOf(uint32_t mask)
{
	return std::popcount(mask);
}

uint32_t
loadPixel(const uint8_t* at, int bytes, bool msbFirst)
{
	uint32_t value = 0;
	if (msbFirst) {
		for (int i = 0; i < bytes; i++)
			value = (value << 8) | at[i];
	} else {
		for (int i = bytes - 1; i >= 0; i--)
			value = (value << 8) | at[i];
	}
	return value;
}

color_space
spaceOfPixelSize(int bitsPerPixel)
{
	switch (bitsPerPixel) {
		case 8:
			return B_CMAP8;
		case 16:
			return B_RGB16;
		case 24:
			return B_RGB24;
		case 32:
			return B_RGB32;
		default:
			return B_NO_COLOR_SPACE; // which the buffer refuses
	}
}

// Whether X pixels of the layout are B_RGB32 words in this machine's memory: 32 bits, the
// channels where B_RGB32 has them, in the host's byte order.
bool
isPlainRgb32(const XPixelLayout& layout)
{
	return layout.bitsPerPixel == 32 && layout.msbFirst == (std::endian::native == std::endian::big)
		&& layout.redMask == 0xff0000 && layout.greenMask == 0xff00 && layout.blueMask == 0xff;
}

// A channel of max + 1 levels widened to 0..255, rounded.
uint32_t
toByte(uint32_t level, uint32_t max)
{
	return max == 255 ? level : (level * 255 + max / 2) / max;
}

} // namespace

color_space
kitsSpaceOf(const XPixelLayout& layout)
{
	if (isPlainRgb32(layout))
		return B_RGB32;
	if (layout.bitsPerPixel != 16 || layout.msbFirst || layout.blueMask != 0x001f)
		return B_NO_COLOR_SPACE;
	if (layout.redMask == 0xf800 && layout.greenMask == 0x07e0)
		return B_RGB16;
	if (layout.redMask == 0x7c00 && layout.greenMask == 0x03e0)
		return B_RGB15;
	return B_NO_COLOR_SPACE;
}

host::PixelBuffer
xImageRows(void* data, int32_t width, int32_t height, int bitsPerPixel, int32_t bytesPerLine)
{
	return host::PixelBuffer::Wrap(
		data, width, height, spaceOfPixelSize(bitsPerPixel), bytesPerLine);
}

const host::PixelBuffer
xImageRows(const void* data, int32_t width, int32_t height, int bitsPerPixel, int32_t bytesPerLine)
{
	return host::PixelBuffer::Wrap(
		data, width, height, spaceOfPixelSize(bitsPerPixel), bytesPerLine);
}

XPixelDecoder::XPixelDecoder(const XPixelLayout& layout, std::vector<uint32_t> palette) :
	fLayout(layout),
	fPalette(std::move(palette)),
	fPlainRgb32(isPlainRgb32(layout))
{
	const uint32_t masks[3] = {layout.redMask, layout.greenMask, layout.blueMask};
	for (int c = 0; c < 3; c++) {
		fShift[c] = shiftOf(masks[c]);
		fMax[c] = masks[c] >> fShift[c];
	}
}

void
XPixelDecoder::DecodeRow(const uint8_t* source, int32_t width, uint32_t* destination) const
{
	if (fPlainRgb32) {
		// B_RGB32's own layout, as on 24-bit visuals: one pass that the compiler vectorizes.
		for (int32_t x = 0; x < width; x++) {
			uint32_t value;
			std::memcpy(&value, source + size_t(x) * 4, 4);
			destination[x] = value & 0xffffff;
		}
		return;
	}
	const int bytes = fLayout.BytesPerPixel();
	const bool trueColor = fLayout.IsTrueColor();
	for (int32_t x = 0; x < width; x++, source += bytes) {
		const uint32_t value = loadPixel(source, bytes, fLayout.msbFirst);
		if (!trueColor) {
			destination[x] = value < fPalette.size() ? fPalette[value] : 0;
			continue;
		}
		const uint32_t red = toByte((value & fLayout.redMask) >> fShift[0], fMax[0]);
		const uint32_t green = toByte((value & fLayout.greenMask) >> fShift[1], fMax[1]);
		const uint32_t blue = toByte((value & fLayout.blueMask) >> fShift[2], fMax[2]);
		destination[x] = (red << 16) | (green << 8) | blue;
	}
}

XPixelEncoder::XPixelEncoder(const XPixelLayout& layout) :
	fLayout(layout)
{
	assert(layout.IsTrueColor());
	const uint32_t masks[3] = {layout.redMask, layout.greenMask, layout.blueMask};
	for (int c = 0; c < 3; c++) {
		fShift[c] = shiftOf(masks[c]);
		fBits[c] = bitsOf(masks[c]);
	}
	fPlainRgb32 = isPlainRgb32(layout);
	// A pixel is the three channels' parts or-ed together: one table look-up each.
	for (uint32_t level = 0; level < 256; level++) {
		fRedPart[level] = Pixel(level << 16);
		fGreenPart[level] = Pixel(level << 8);
		fBluePart[level] = Pixel(level);
	}
}

uint32_t
XPixelEncoder::Pixel(uint32_t rgb) const
{
	const uint32_t channels[3] = {(rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff};
	uint32_t pixel = 0;
	for (int c = 0; c < 3; c++) {
		uint32_t level = channels[c];
		if (fBits[c] < 8)
			level >>= 8 - fBits[c];
		else if (fBits[c] > 8)
			level = (level << (fBits[c] - 8)) | (fBits[c] < 16 ? level >> (16 - fBits[c]) : 0);
		pixel |= level << fShift[c];
	}
	return pixel;
}

void
XPixelEncoder::Store(uint8_t* at, uint32_t pixel) const
{
	const int bytes = fLayout.BytesPerPixel();
	if (fLayout.msbFirst) {
		for (int i = bytes - 1; i >= 0; i--, pixel >>= 8)
			at[i] = uint8_t(pixel);
	} else {
		for (int i = 0; i < bytes; i++, pixel >>= 8)
			at[i] = uint8_t(pixel);
	}
}

void
XPixelEncoder::Encode(const host::PixelBuffer& source, host::PixelBuffer& destination)
{
	const int32_t destinationWidth = destination.Width();
	const int32_t destinationHeight = destination.Height();
	if (source.Width() <= 0 || source.Height() <= 0 || destinationWidth <= 0
		|| destinationHeight <= 0)
		return;
	fColumns.Set(0, source.Width(), destinationWidth, 0, destinationWidth);
	const bool sameWidth = destinationWidth == source.Width();
	const int bytes = fLayout.BytesPerPixel();
	for (int32_t y = 0; y < destinationHeight; y++) {
		const uint32_t* from
			= source.Row32(host::nearestSource(y, destinationHeight, source.Height()));
		uint8_t* to = destination.RowBits(y);
		if (fPlainRgb32) {
			uint32_t* out = reinterpret_cast<uint32_t*>(to);
			const auto opaque = [](uint32_t rgb) { return rgb & 0xffffff; };
			if (sameWidth) {
				for (int32_t x = 0; x < destinationWidth; x++)
					out[x] = opaque(from[x]);
			} else {
				fColumns.Sample(from, out, opaque);
			}
			continue;
		}
		if (bytes == 2 && !fLayout.msbFirst) {
			// 15 and 16 bits in the machine's own order, the common case after 32 bits.
			for (int32_t x = 0; x < destinationWidth; x++, to += 2) {
				const uint16_t pixel = uint16_t(Lookup(from[sameWidth ? x : fColumns[x]]));
				std::memcpy(to, &pixel, 2);
			}
			continue;
		}
		for (int32_t x = 0; x < destinationWidth; x++, to += bytes)
			Store(to, Lookup(from[fColumns[x]]));
	}
}

} // namespace saverhost

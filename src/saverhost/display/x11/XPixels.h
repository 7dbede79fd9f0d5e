// X image pixels of any layout read as B_RGB32, and B_RGB32 frames written into them scaled.
#ifndef SAVERHOST_X11_XPIXELS_H
#define SAVERHOST_X11_XPIXELS_H

#include "pictures/Rgb32.h"

#include <NearestScale.h>

#include <cstdint>
#include <vector>

namespace saverhost {

// How an X image stores one pixel: its size, its byte order and, for a true-colour visual,
// where the channels sit; an indexed visual has no masks and names colours through a palette.
struct XPixelLayout {
	int bitsPerPixel = 32; // 8, 16, 24 or 32
	bool msbFirst = false;
	uint32_t redMask = 0xff0000;
	uint32_t greenMask = 0x00ff00;
	uint32_t blueMask = 0x0000ff;

	bool IsTrueColor() const { return redMask != 0 && greenMask != 0 && blueMask != 0; }
	int BytesPerPixel() const { return bitsPerPixel / 8; }
};

// The kits' colour space whose pixels sit in memory exactly as the layout has them: B_RGB32 for
// B_RGB32's own layout, B_RGB16 and B_RGB15 for 16-bit 565 and 555 pixels least significant byte
// first (those spaces are little-endian on every machine); B_NO_COLOR_SPACE for any other.
color_space kitsSpaceOf(const XPixelLayout& layout);

// Turns rows of X pixels into B_RGB32 (0x00RRGGBB): through the channel masks, or for an
// indexed layout through palette, which holds the B_RGB32 colour of each pixel value.
class XPixelDecoder {
public:
	explicit XPixelDecoder(const XPixelLayout& layout, std::vector<uint32_t> palette = {});

	void DecodeRow(const uint8_t* source, int32_t width, uint32_t* destination) const;

private:
	XPixelLayout fLayout;
	std::vector<uint32_t> fPalette;
	bool fPlainRgb32;
	int fShift[3];
	uint32_t fMax[3];
};

// Writes B_RGB32 frames into X pixels of a true-colour layout, scaled to the destination's
// size by picking the nearest source pixel.
class XPixelEncoder {
public:
	explicit XPixelEncoder(const XPixelLayout& layout);

	// Fills destination, the rows of an X image (xImageRows), with source scaled to its size.
	void Encode(const host::PixelBuffer& source, host::PixelBuffer& destination);
	// Whether the layout is B_RGB32's own, so that frames need no encoding at all.
	bool IsCanvasLayout() const { return fPlainRgb32; }

private:
	uint32_t Pixel(uint32_t rgb) const;
	uint32_t Lookup(uint32_t rgb) const
	{
		return fRedPart[(rgb >> 16) & 0xff] | fGreenPart[(rgb >> 8) & 0xff] | fBluePart[rgb & 0xff];
	}
	void Store(uint8_t* at, uint32_t pixel) const;

	XPixelLayout fLayout;
	int fShift[3];
	int fBits[3];
	bool fPlainRgb32;
	uint32_t fRedPart[256];
	uint32_t fGreenPart[256];
	uint32_t fBluePart[256];
	host::NearestColumns fColumns;
};

// The rows of an X image's pixels, bitsPerPixel 8, 16, 24 or 32, as a buffer that only hands
// out rows: its colour space is one of the pixel's size, while what a pixel means is its layout's.
host::PixelBuffer xImageRows(
	void* data, int32_t width, int32_t height, int bitsPerPixel, int32_t bytesPerLine);
const host::PixelBuffer xImageRows(
	const void* data, int32_t width, int32_t height, int bitsPerPixel, int32_t bytesPerLine);

// The source coordinate that destination coordinate d shows when size source is scaled to
// size destination.
inline int32_t
scaledCoordinate(int32_t d, int32_t destination, int32_t source)
{
	return host::nearestSource(d, destination, source);
}

} // namespace saverhost

#endif

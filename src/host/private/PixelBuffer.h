// Pixels in memory, the one buffer type of the kits and the host program: bitmaps, window
// canvases, screens, frames and pictures are all this. A buffer knows its width, height, colour
// space and row stride and hands out rows; nothing else computes a row offset.
//
// A buffer either owns its memory or wraps memory someone else owns (an X shared-memory image,
// another buffer's area); the owner keeps wrapped memory alive and in place while the buffer is
// used. Row and pixel access check their bounds in debug and sanitizer builds.
#ifndef KIV_HOST_PIXEL_BUFFER_H
#define KIV_HOST_PIXEL_BUFFER_H

#include <GraphicsDefs.h>
#include <SupportDefs.h>

#include <stddef.h>

#include <memory>

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#define KIV_PIXEL_BOUNDS_CHECKS 1
#endif

namespace host {

#ifdef KIV_PIXEL_BOUNDS_CHECKS
[[noreturn]] void pixelBoundsFailed(const char* what, int64 value, int64 limit);
#endif

// Owned pixels come from one of two allocators (see PixelBuffer's constructor); this frees them
// with the one they came from.
struct OwnedBitsDeleter {
	bool fromCalloc = false;
	void operator()(uint8* bits) const;
};

class PixelBuffer {
public:
	// No pixels: 0 x 0, B_NO_INIT.
	PixelBuffer() = default;
	// Owned memory, zero-filled. bytesPerRow 0: rows as wide as the pixels, padded to 32-bit
	// words. Never throws: InitCheck() is B_BAD_VALUE for a size, space or row length that cannot
	// be (the whole at most 2^31 - 1 bytes) and B_NO_MEMORY when the memory cannot be had.
	PixelBuffer(int32 width, int32 height, color_space space, int32 bytesPerRow = 0);
	// Memory that someone else owns, rows bytesPerRow apart; the same checks, nothing allocated.
	static PixelBuffer Wrap(
		void* bits, int32 width, int32 height, color_space space, int32 bytesPerRow);
	// The same for pixels only to be read.
	static const PixelBuffer Wrap(
		const void* bits, int32 width, int32 height, color_space space, int32 bytesPerRow);

	PixelBuffer(PixelBuffer&& other) noexcept;
	PixelBuffer& operator=(PixelBuffer&& other) noexcept;
	PixelBuffer(const PixelBuffer&) = delete;
	PixelBuffer& operator=(const PixelBuffer&) = delete;

	status_t InitCheck() const { return fInitStatus; }
	bool IsValid() const { return fInitStatus == B_OK; }
	bool OwnsBits() const { return fOwned != nullptr; }

	int32 Width() const { return fWidth; }
	int32 Height() const { return fHeight; }
	color_space ColorSpace() const { return fColorSpace; }
	int32 BytesPerRow() const { return fBytesPerRow; }
	int32 BytesPerPixel() const { return fBytesPerPixel; }
	// BytesPerRow() x Height().
	size_t BitsLength() const { return size_t(fBytesPerRow) * size_t(fHeight); }
	// Whether the rows follow each other without padding, so that the pixels are one block.
	bool IsPacked() const { return int64(fBytesPerRow) == int64(fWidth) * fBytesPerPixel; }

	uint8* Bits() { return fBits; }
	const uint8* Bits() const { return fBits; }

	// A row's first byte.
	uint8* RowBits(int32 y) { return fBits + RowOffset(y); }
	const uint8* RowBits(int32 y) const { return fBits + RowOffset(y); }
	// A row of a 4-byte space (B_RGB32 and the like) as 32-bit pixels.
	uint32* Row32(int32 y) { return reinterpret_cast<uint32*>(RowBits(Check32(y))); }
	const uint32* Row32(int32 y) const
	{
		return reinterpret_cast<const uint32*>(RowBits(Check32(y)));
	}

	uint8* PixelAt(int32 x, int32 y) { return RowBits(y) + PixelOffset(x); }
	const uint8* PixelAt(int32 x, int32 y) const { return RowBits(y) + PixelOffset(x); }
	uint32 Pixel32(int32 x, int32 y) const { return Row32(y)[PixelOffset(x) / 4]; }

	// The width x height pixels whose top left is (left, top), wrapped: drawing into the area
	// draws into this buffer. Empty (B_BAD_VALUE) unless the area lies within the buffer.
	PixelBuffer Area(int32 left, int32 top, int32 width, int32 height);
	const PixelBuffer Area(int32 left, int32 top, int32 width, int32 height) const;

	// Copies source into this buffer's top left, converting from its colour space; the part both
	// sizes share. False, touching nothing, for spaces that cannot be converted.
	bool CopyFrom(const PixelBuffer& source);

private:
	static PixelBuffer Make(
		uint8* bits, int32 width, int32 height, color_space space, int32 bytesPerRow);

	size_t RowOffset(int32 y) const
	{
#ifdef KIV_PIXEL_BOUNDS_CHECKS
		if (y < 0 || y >= fHeight)
			pixelBoundsFailed("row", y, fHeight);
#endif
		return size_t(y) * size_t(fBytesPerRow);
	}
	size_t PixelOffset(int32 x) const
	{
#ifdef KIV_PIXEL_BOUNDS_CHECKS
		if (x < 0 || x >= fWidth)
			pixelBoundsFailed("column", x, fWidth);
#endif
		return size_t(x) * size_t(fBytesPerPixel);
	}
	int32 Check32(int32 y) const
	{
#ifdef KIV_PIXEL_BOUNDS_CHECKS
		if (fBytesPerPixel != 4 || fBytesPerRow % 4 != 0)
			pixelBoundsFailed("32-bit row of a buffer with pixel bytes", fBytesPerPixel, 4);
#endif
		return y;
	}

	std::unique_ptr<uint8[], OwnedBitsDeleter> fOwned;
	uint8* fBits = nullptr;
	int32 fWidth = 0;
	int32 fHeight = 0;
	int32 fBytesPerRow = 0;
	int32 fBytesPerPixel = 0;
	color_space fColorSpace = B_NO_COLOR_SPACE;
	status_t fInitStatus = B_NO_INIT;
};

} // namespace host

#endif // KIV_HOST_PIXEL_BUFFER_H

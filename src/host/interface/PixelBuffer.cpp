// Pixel buffers: the size checks every buffer passes, owned or wrapped.
#include "PixelBuffer.h"

#include "PixelConvert.h"
#include "RowCopy.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <new>

namespace host {

#ifdef KIV_PIXEL_BOUNDS_CHECKS
void
pixelBoundsFailed(const char* what, int64 value, int64 limit)
{
	fprintf(stderr, "PixelBuffer: %s %lld outside 0 to %lld\n", what, (long long)value,
		(long long)limit - 1);
	abort();
}
#endif

namespace {

// The row length for a buffer, or -1 when the size, space or row length cannot be.
int64
checkedBytesPerRow(int32 width, int32 height, color_space space, int32 bytesPerRow)
{
	int64 pixelBytes = int64(bytes_per_pixel_of(space));
	if (width < 0 || height < 0 || pixelBytes == 0 || bytesPerRow < 0)
		return -1;
	int64 rowBytes = int64(width) * pixelBytes;
	int64 stride = bytesPerRow == 0 ? (rowBytes + 3) & ~int64(3) : bytesPerRow;
	if (stride < rowBytes || stride > INT32_MAX || stride * height > INT32_MAX)
		return -1;
	return stride;
}

// From this size on, pixels come from calloc: the system hands out its fresh pages already zero,
// so nothing touches them before they are drawn into, and the threads that draw a frame in bands
// each fault their own pages instead of one thread faulting them all at the allocation. Smaller
// buffers come from operator new[], where the tests' counting allocator can make them fail.
constexpr size_t kCallocFrom = size_t(2) << 20;

} // namespace

void
OwnedBitsDeleter::operator()(uint8* bits) const
{
	if (fromCalloc)
		free(bits);
	else
		delete[] bits;
}

PixelBuffer::PixelBuffer(int32 width, int32 height, color_space space, int32 bytesPerRow)
{
	int64 stride = checkedBytesPerRow(width, height, space, bytesPerRow);
	if (stride < 0) {
		fInitStatus = B_BAD_VALUE;
		return;
	}
	size_t length = size_t(stride) * size_t(height);
	const bool fromCalloc = length >= kCallocFrom;
	uint8* bits = NULL;
	if (length > 0) {
		bits = fromCalloc ? static_cast<uint8*>(calloc(length, 1))
						  : new (std::nothrow) uint8[length]();
		if (bits == NULL) {
			fInitStatus = B_NO_MEMORY;
			return;
		}
	}
	*this = Make(bits, width, height, space, int32(stride));
	fOwned = std::unique_ptr<uint8[], OwnedBitsDeleter>(bits, OwnedBitsDeleter{fromCalloc});
}

PixelBuffer
PixelBuffer::Make(uint8* bits, int32 width, int32 height, color_space space, int32 bytesPerRow)
{
	PixelBuffer buffer;
	buffer.fBits = bits;
	buffer.fWidth = width;
	buffer.fHeight = height;
	buffer.fBytesPerRow = bytesPerRow;
	buffer.fBytesPerPixel = int32(bytes_per_pixel_of(space));
	buffer.fColorSpace = space;
	buffer.fInitStatus = B_OK;
	return buffer;
}

PixelBuffer
PixelBuffer::Wrap(void* bits, int32 width, int32 height, color_space space, int32 bytesPerRow)
{
	int64 stride = checkedBytesPerRow(width, height, space, bytesPerRow);
	if (stride < 0 || (bits == NULL && stride * height > 0)) {
		PixelBuffer invalid;
		invalid.fInitStatus = B_BAD_VALUE;
		return invalid;
	}
	return Make(static_cast<uint8*>(bits), width, height, space, int32(stride));
}

const PixelBuffer
PixelBuffer::Wrap(const void* bits, int32 width, int32 height, color_space space, int32 bytesPerRow)
{
	// The const result keeps the pixels from being written through it.
	return Wrap(const_cast<void*>(bits), width, height, space, bytesPerRow);
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
{
	*this = std::move(other);
}

PixelBuffer&
PixelBuffer::operator=(PixelBuffer&& other) noexcept
{
	if (this == &other)
		return *this;
	fOwned = std::move(other.fOwned);
	fBits = other.fBits;
	fWidth = other.fWidth;
	fHeight = other.fHeight;
	fBytesPerRow = other.fBytesPerRow;
	fBytesPerPixel = other.fBytesPerPixel;
	fColorSpace = other.fColorSpace;
	fInitStatus = other.fInitStatus;
	other.fBits = nullptr;
	other.fWidth = other.fHeight = other.fBytesPerRow = other.fBytesPerPixel = 0;
	other.fColorSpace = B_NO_COLOR_SPACE;
	other.fInitStatus = B_NO_INIT;
	return *this;
}

PixelBuffer
PixelBuffer::Area(int32 left, int32 top, int32 width, int32 height)
{
	if (!IsValid() || left < 0 || top < 0 || width < 0 || height < 0 || int64(left) + width > fWidth
		|| int64(top) + height > fHeight) {
		PixelBuffer invalid;
		invalid.fInitStatus = B_BAD_VALUE;
		return invalid;
	}
	uint8* start = width == 0 || height == 0 ? fBits : PixelAt(left, top);
	return Make(start, width, height, fColorSpace, fBytesPerRow);
}

const PixelBuffer
PixelBuffer::Area(int32 left, int32 top, int32 width, int32 height) const
{
	return const_cast<PixelBuffer*>(this)->Area(left, top, width, height);
}

bool
PixelBuffer::CopyFrom(const PixelBuffer& source)
{
	if (!IsValid() || !source.IsValid() || !canConvert(source.fColorSpace)
		|| !canConvert(fColorSpace))
		return false;
	int32 width = std::min(fWidth, source.fWidth);
	int32 height = std::min(fHeight, source.fHeight);
	if (source.fColorSpace == fColorSpace && width > 0 && height > 0) {
		// A screen's worth of rows is shared out over the kits' copying threads.
		copyRows(fBits, size_t(fBytesPerRow), source.fBits, size_t(source.fBytesPerRow),
			size_t(width) * size_t(fBytesPerPixel), height);
		return true;
	}
	for (int32 y = 0; y < height; y++)
		convertRow(source.fColorSpace, source.RowBits(y), fColorSpace, RowBits(y), width);
	return true;
}

} // namespace host

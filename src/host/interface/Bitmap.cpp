// Bitmaps: pixel memory that never throws; a bitmap that cannot have it says so in InitCheck.
#include <Bitmap.h>

#include "AllocationFaults.h"
#include "PixelConvert.h"

#include <math.h>
#include <string.h>

#include <atomic>
#include <new>
#include <vector>

namespace {

std::atomic<int64> gPixelAllocations(0);
// The allocation count at which the one injected failure happens; 0 for none.
std::atomic<int64> gFailingAllocation(0);

uint8*
allocatePixels(size_t length)
{
	int64 number = gPixelAllocations.fetch_add(1) + 1;
	int64 failing = gFailingAllocation.load();
	if (failing != 0 && number == failing && gFailingAllocation.compare_exchange_strong(failing, 0))
		return NULL;
	return new (std::nothrow) uint8[length]();
}

// A pixel extent from a rectangle's edges as the kit counts it: ceil(high - low) + 1, or -1 for
// an extent that no bitmap can have.
int64
pixelExtent(float low, float high)
{
	double extent = double(high) - double(low);
	if (!(extent >= 0) || extent > double(INT32_MAX))
		return -1;
	return int64(ceil(extent)) + 1;
}

} // namespace

namespace host {

void
failBitmapAllocation(int32 nth)
{
	gFailingAllocation.store(nth > 0 ? gPixelAllocations.load() + nth : 0);
}

int64
bitmapAllocationCount()
{
	return gPixelAllocations.load();
}

} // namespace host

BBitmap::BBitmap(BRect bounds, color_space space, bool, bool) :
	fBits(NULL),
	fBytesPerRow(0),
	fBitsLength(0),
	fColorSpace(space),
	fBounds(bounds),
	fInitStatus(B_NO_INIT)
{
	int64 width = pixelExtent(bounds.left, bounds.right);
	int64 height = pixelExtent(bounds.top, bounds.bottom);
	int64 pixelBytes = int64(bytes_per_pixel_of(space));
	if (width < 0 || height < 0 || pixelBytes == 0 || !host::canConvert(space)) {
		fInitStatus = B_BAD_VALUE;
		return;
	}
	// Rows are padded to whole 32-bit words; both products stay far inside int64.
	int64 bytesPerRow = (width * pixelBytes + 3) & ~int64(3);
	int64 length = bytesPerRow * height;
	if (bytesPerRow > INT32_MAX || length > INT32_MAX) {
		fInitStatus = B_NO_MEMORY;
		return;
	}
	fBits = allocatePixels(size_t(length));
	if (fBits == NULL) {
		fInitStatus = B_NO_MEMORY;
		return;
	}
	fBytesPerRow = int32(bytesPerRow);
	fBitsLength = int32(length);
	fInitStatus = B_OK;
}

BBitmap::~BBitmap()
{
	delete[] fBits;
}

status_t
BBitmap::InitCheck() const
{
	return fInitStatus;
}

bool
BBitmap::IsValid() const
{
	return fInitStatus == B_OK;
}

void*
BBitmap::Bits() const
{
	return fBits;
}

int32
BBitmap::BitsLength() const
{
	return fBitsLength;
}

int32
BBitmap::BytesPerRow() const
{
	return fBytesPerRow;
}

color_space
BBitmap::ColorSpace() const
{
	return fColorSpace;
}

BRect
BBitmap::Bounds() const
{
	return fBounds;
}

// Data in the bitmap's own space is copied as it is; data in another space is taken as rows of
// the bitmap's width, each padded to 32-bit words, and converted row by row from the row the
// offset starts.
void
BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space space)
{
	if (fBits == NULL || data == NULL || length <= 0 || offset < 0 || offset >= fBitsLength)
		return;
	if (space == fColorSpace) {
		memcpy(fBits + offset, data, size_t(min_c(length, fBitsLength - offset)));
		return;
	}
	size_t pixelBytes = bytes_per_pixel_of(space);
	if (pixelBytes == 0 || !host::canConvert(space) || offset % fBytesPerRow != 0)
		return;
	int32 width = int32(fBytesPerRow / int32(bytes_per_pixel_of(fColorSpace)));
	width = min_c(width, int32(fBounds.IntegerWidth() + 1));
	size_t sourceRow = (size_t(width) * pixelBytes + 3) & ~size_t(3);
	const uint8* source = static_cast<const uint8*>(data);
	size_t available = size_t(length);
	for (int32 row = offset / fBytesPerRow; row * int64(fBytesPerRow) < fBitsLength; row++) {
		if (available < size_t(width) * pixelBytes)
			break;
		host::convertRow(space, source, fColorSpace, fBits + int64(row) * fBytesPerRow, width);
		if (available < sourceRow)
			break;
		source += sourceRow;
		available -= sourceRow;
	}
}

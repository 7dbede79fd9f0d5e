// Bitmaps: pixel memory that never throws; a bitmap that cannot have it says so in InitCheck.
// The memory is lent when the calling thread's source (BitmapMemory.h) lends exactly the bitmap's
// layout.
#include <Bitmap.h>

#include "AllocationFaults.h"
#include "BitmapPrivate.h"
#include "PixelConvert.h"
#include "WindowPrivate.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <new>
#include <utility>

namespace {

std::atomic<int64> gPixelAllocations(0);
// The allocation count at which the one injected failure happens; 0 for none.
std::atomic<int64> gFailingAllocation(0);

// Counts a pixel allocation; true when it is the one to fail.
bool
injectedFailure()
{
	int64 number = gPixelAllocations.fetch_add(1) + 1;
	int64 failing = gFailingAllocation.load();
	return failing != 0 && number == failing
		&& gFailingAllocation.compare_exchange_strong(failing, 0);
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

// Lent memory the bitmap can use as its own: its exact layout.
bool
fits(const host::LentBitmapMemory& memory, int32 width, int32 height, color_space space,
	int32 bytesPerRow)
{
	const host::PixelBuffer& pixels = memory.pixels;
	return pixels.InitCheck() == B_OK && pixels.Bits() != NULL && pixels.Width() == width
		&& pixels.Height() == height && pixels.ColorSpace() == space
		&& pixels.BytesPerRow() == bytesPerRow;
}

#ifdef KIV_PIXEL_BOUNDS_CHECKS
// A new bitmap reads as zero, lent or not; a source that breaks that is a fault of the host.
void
checkZero(const host::PixelBuffer& pixels)
{
	const uint8* bits = pixels.Bits();
	for (size_t i = 0; i < pixels.BitsLength(); i++) {
		if (bits[i] != 0) {
			fprintf(stderr, "lent bitmap memory is not zero at byte %zu\n", i);
			abort();
		}
	}
}
#endif

// The window showing the bitmap copies it into its canvas and lets go of it: the bitmap's pixels
// are about to change or go.
void
stopShowing(BBitmap::Private* data)
{
	if (data != NULL && data->shownIn != NULL)
		data->shownIn->materialise();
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

BBitmap::BBitmap(BRect bounds, color_space space, bool acceptsViews, bool) :
	fBitmap(NULL),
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
	if (bytesPerRow > INT32_MAX || bytesPerRow * height > INT32_MAX) {
		fInitStatus = B_NO_MEMORY;
		return;
	}
	if (injectedFailure()) {
		fInitStatus = B_NO_MEMORY;
		return;
	}
	// A bitmap views draw into is drawn into like a window's canvas: never in memory an output
	// shows.
	if (!acceptsViews) {
		std::optional<host::LentBitmapMemory> lent
			= host::askBitmapSource(int32(width), int32(height), space, int32(bytesPerRow));
		if (lent && fits(*lent, int32(width), int32(height), space, int32(bytesPerRow))) {
#ifdef KIV_PIXEL_BOUNDS_CHECKS
			checkZero(lent->pixels);
#endif
			fBitmap = new (std::nothrow) Private(std::move(*lent));
			fInitStatus = fBitmap != NULL ? B_OK : B_NO_MEMORY;
			return;
		}
	}
	host::PixelBuffer pixels(int32(width), int32(height), space);
	if (pixels.InitCheck() == B_OK)
		fBitmap = new (std::nothrow) Private(std::move(pixels));
	if (fBitmap != NULL)
		fBitmap->acceptsViews = acceptsViews;
	fInitStatus = fBitmap != NULL ? B_OK : B_NO_MEMORY;
}

BBitmap::~BBitmap()
{
	try {
		stopShowing(fBitmap);
	} catch (...) {
		// The copy could not be made (no memory, or the canvas's owner failed): the window goes
		// on showing its canvas as it was, and must not keep the bitmap.
		if (fBitmap->shownIn != NULL)
			fBitmap->shownIn->forgetShown();
	}
	delete fBitmap;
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
	return fBitmap != NULL ? fBitmap->pixels.Bits() : NULL;
}

int32
BBitmap::BitsLength() const
{
	return fBitmap != NULL ? int32(fBitmap->pixels.BitsLength()) : 0;
}

int32
BBitmap::BytesPerRow() const
{
	return fBitmap != NULL ? fBitmap->pixels.BytesPerRow() : 0;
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
	if (fBitmap == NULL || data == NULL || length <= 0 || offset < 0 || offset >= BitsLength())
		return;
	stopShowing(fBitmap);
	host::PixelBuffer& pixels = fBitmap->pixels;
	if (space == fColorSpace) {
		memcpy(pixels.Bits() + offset, data, size_t(min_c(length, BitsLength() - offset)));
		return;
	}
	int64 sourcePixelBytes = int64(bytes_per_pixel_of(space));
	if (sourcePixelBytes == 0 || !host::canConvert(space) || offset % pixels.BytesPerRow() != 0)
		return;
	int32 firstRow = offset / pixels.BytesPerRow();
	int64 sourceRow = (pixels.Width() * sourcePixelBytes + 3) & ~int64(3);
	int64 rowBytes = pixels.Width() * sourcePixelBytes;
	// Whole rows only, and a last row that needs no padding after it.
	int64 rows = length < rowBytes ? 0 : 1 + (length - rowBytes) / sourceRow;
	int32 height = int32(min_c(rows, int64(pixels.Height() - firstRow)));
	host::PixelBuffer target = pixels.Area(0, firstRow, pixels.Width(), height);
	target.CopyFrom(host::PixelBuffer::Wrap(data, pixels.Width(), height, space, int32(sourceRow)));
}

// Large 32-bit bitmaps drawn in B_OP_COPY and large buffers copied in the same space are copied
// in bands on the kits' threads: the pixels must come out as a pixel-by-pixel copy would leave
// them, for any size, clip and stride, and copies from several threads at once must not mix.
#include "PixelBuffer.h"
#include "Raster.h"
#include "RowCopy.h"

#include <gtest/gtest.h>

#include <stdint.h>

#include <thread>
#include <vector>

namespace {

using host::PixelBuffer;
using host::PixelRect;

uint32
sourcePixel(int32 x, int32 y)
{
	return 0xff000000u | (uint32(x * 2654435761u) ^ uint32(y * 40503u));
}

PixelBuffer
patternBitmap(int32 width, int32 height, int32 bytesPerRow)
{
	PixelBuffer bitmap(width, height, B_RGB32, bytesPerRow);
	for (int32 y = 0; y < height; y++)
		for (int32 x = 0; x < width; x++)
			bitmap.Row32(y)[x] = sourcePixel(x, y);
	return bitmap;
}

host::Paint
copyPaint()
{
	host::Paint paint = {};
	paint.mode = B_OP_COPY;
	paint.fill = B_SOLID_HIGH;
	return paint;
}

struct CopyCase {
	const char* name;
	int32 width, height, bytesPerRow; // the bitmap's; bytesPerRow 0 for packed rows
	PixelRect source;                 // drawn from the bitmap
	int32 left, top;                  // where the source's top left lands
	PixelRect clip;                   // of a 1500 x 1100 canvas
};

// Each copies more than the banded copy's threshold, with odd sizes so that bands split unevenly.
const CopyCase kCases[] = {
	{"packed-whole", 1500, 1100, 0, {0, 0, 1499, 1099}, 0, 0, {0, 0, 1499, 1099}},
	{"odd-offset-clipped", 1237, 1019, 0, {3, 5, 1236, 1018}, 17, 11, {21, 13, 1201, 1008}},
	{"padded-rows", 1301, 977, 1301 * 4 + 36, {0, 0, 1300, 976}, 101, 57, {0, 0, 1499, 1099}},
};

const uint32 kUntouched = 0x12345678u;

} // namespace

TEST(RowCopyThreads, BandedCopyLeavesWhatAPlainCopyLeaves)
{
	for (const CopyCase& c : kCases) {
		const PixelBuffer bitmap = patternBitmap(c.width, c.height, c.bytesPerRow);
		PixelBuffer canvas(1500, 1100, B_RGB32);
		for (int32 y = 0; y < canvas.Height(); y++)
			std::fill(canvas.Row32(y), canvas.Row32(y) + canvas.Width(), kUntouched);
		const PixelRect destination = {c.left, c.top, c.left + (c.source.right - c.source.left),
			c.top + (c.source.bottom - c.source.top)};
		const PixelRect visible = destination.intersect(c.clip);
		ASSERT_GE(
			size_t(visible.right - visible.left + 1) * 4 * size_t(visible.bottom - visible.top + 1),
			host::kBandedCopyFrom)
			<< c.name;
		host::Raster(canvas, c.clip, copyPaint()).DrawBitmap(bitmap, c.source, destination);
		for (int32 y = 0; y < canvas.Height(); y++) {
			for (int32 x = 0; x < canvas.Width(); x++) {
				const bool inside = x >= visible.left && x <= visible.right && y >= visible.top
					&& y <= visible.bottom;
				const uint32 expected = inside
					? sourcePixel(c.source.left + x - c.left, c.source.top + y - c.top)
					: kUntouched;
				ASSERT_EQ(canvas.Pixel32(x, y), expected) << c.name << " at " << x << "," << y;
			}
		}
	}
}

TEST(RowCopyThreads, CopyFromTakesTheSharedPartOfLargeBuffersWhole)
{
	// Rows of different strides, the source wider and the destination taller.
	const PixelBuffer source = patternBitmap(1403, 1001, 1403 * 4 + 20);
	PixelBuffer destination(1399, 1013, B_RGB32, 1399 * 4 + 44);
	for (int32 y = 0; y < destination.Height(); y++)
		std::fill(destination.Row32(y), destination.Row32(y) + destination.Width(), kUntouched);
	ASSERT_TRUE(destination.CopyFrom(source));
	for (int32 y = 0; y < destination.Height(); y++)
		for (int32 x = 0; x < destination.Width(); x++)
			ASSERT_EQ(
				destination.Pixel32(x, y), y < source.Height() ? sourcePixel(x, y) : kUntouched)
				<< x << "," << y;
}

TEST(RowCopyThreads, CopiesFromSeveralThreadsAtOnceStayApart)
{
	// One thread's copy takes the pool, the others' run plainly; each must get its own rows.
	constexpr int32 kWidth = 1024;
	constexpr int32 kHeight = 700;
	constexpr int kThreads = 4;
	std::vector<std::vector<uint32>> sources(kThreads), copies(kThreads);
	for (int t = 0; t < kThreads; t++) {
		sources[size_t(t)].resize(size_t(kWidth) * kHeight);
		for (size_t i = 0; i < sources[size_t(t)].size(); i++)
			sources[size_t(t)][i] = uint32(i * 7 + size_t(t));
		copies[size_t(t)].assign(sources[size_t(t)].size(), 0);
	}
	std::vector<std::thread> threads;
	for (int t = 0; t < kThreads; t++) {
		threads.emplace_back([&, t] {
			for (int round = 0; round < 5; round++)
				host::copyRows(reinterpret_cast<uint8*>(copies[size_t(t)].data()), kWidth * 4,
					reinterpret_cast<const uint8*>(sources[size_t(t)].data()), kWidth * 4,
					kWidth * 4, kHeight);
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	for (int t = 0; t < kThreads; t++)
		EXPECT_EQ(copies[size_t(t)], sources[size_t(t)]) << "thread " << t;
}

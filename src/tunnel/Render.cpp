// The frame loop pixel by pixel after the vector prefix, and its bands on the worker pool.
#include "Render.h"

#include "Bands.h"
#include "RenderKernels.h"
#include "WorkerPool.h"

#include <algorithm>
#include <limits>

namespace tunnel {

namespace {

// Bands start on a 64-byte line of the destination for every pixel size.
constexpr size_t kBandGrain = 64;

// Settles the limits once, lets the vector kernel render a prefix and finishes the rest one by
// one. It serves a whole frame or a single band of one.
template <typename Pixel>
void
renderPixels(const Pixel* src, size_t srcPixels, Pixel* dst, size_t dstPixels, const int32_t* index,
	size_t count, uint32_t offset, uint32_t pixelCount, FramePath path)
{
	// With N at most INT32_MAX, a folded entry plus the reduced offset stays below 2^32.
	constexpr uint32_t kLargestCount = std::numeric_limits<int32_t>::max();
	if (pixelCount == 0 || pixelCount > kLargestCount || src == nullptr || dst == nullptr
		|| index == nullptr)
		return;
	// With offset 25 and N 10 the shift is 5, so an index entry of 7 gives 12, which is reduced to
	// source 2.
	const RenderJob job = {
		std::min(count, dstPixels),
		static_cast<uint32_t>(std::min<size_t>(srcPixels, pixelCount)),
		offset % pixelCount,
		pixelCount,
	};
	const bool vector = path == FramePath::Fastest && haveVectorKernels();
	// For 20 pixels an eight-wide kernel can return 16, leaving 16 to 19 to the loop; with no
	// kernel the loop starts at 0 and does them all.
	size_t k = vector ? renderVector(src, dst, index, job) : 0;
	for (; k < job.pixels; k++)
		renderPixel(src, dst, index, k, job);
}

// Bands per thread: enough that a thread held back by the system delays only a small band,
// few enough that taking one costs nothing next to rendering it.
constexpr int kBandsPerThread = 4;

// The bands write disjoint ranges of dst and only read src and index, so they need no locking
// among themselves.
template <typename Pixel>
void
renderBands(WorkerPool& pool, int threads, const Pixel* src, size_t srcPixels, Pixel* dst,
	size_t dstPixels, const int32_t* index, size_t count, uint32_t offset, uint32_t pixelCount,
	FramePath path)
{
	// std::clamp needs its bounds in order, so the pool must report at least one thread.
	threads = std::clamp(threads, 1, pool.threads());
	// A null dst or index also goes this way, so that no band adds an offset to a null pointer;
	// renderPixels then returns at once.
	if (threads == 1 || dst == nullptr || index == nullptr) {
		renderPixels(src, srcPixels, dst, dstPixels, index, count, offset, pixelCount, path);
		return;
	}
	const size_t pixels = std::min(count, dstPixels);
	const int bands = threads * kBandsPerThread;
	auto band = [&](int b) {
		// 1000 pixels on 2 threads make 8 bands over 16 grains: band 1 is [128, 256) and the last,
		// [896, 1000), ends short of a whole grain.
		const Band mine = bandOf(pixels, bands, b, kBandGrain);
		// dst and index advance together, but src stays whole because index entries count from its
		// start. mine.begin is at most pixels, hence at most dstPixels, so the subtraction cannot
		// wrap.
		renderPixels(src, srcPixels, dst + mine.begin, dstPixels - mine.begin, index + mine.begin,
			mine.end - mine.begin, offset, pixelCount, path);
	};
	pool.run(threads, bands, band);
}

} // namespace

void
renderFrame(const uint8_t* src, size_t srcPixels, uint8_t* dst, size_t dstPixels,
	const int32_t* index, size_t count, uint32_t offset, uint32_t pixelCount, FramePath path)
{
	renderPixels(src, srcPixels, dst, dstPixels, index, count, offset, pixelCount, path);
}

void
renderFrame(const uint16_t* src, size_t srcPixels, uint16_t* dst, size_t dstPixels,
	const int32_t* index, size_t count, uint32_t offset, uint32_t pixelCount, FramePath path)
{
	renderPixels(src, srcPixels, dst, dstPixels, index, count, offset, pixelCount, path);
}

void
renderFrame(const uint32_t* src, size_t srcPixels, uint32_t* dst, size_t dstPixels,
	const int32_t* index, size_t count, uint32_t offset, uint32_t pixelCount, FramePath path)
{
	renderPixels(src, srcPixels, dst, dstPixels, index, count, offset, pixelCount, path);
}

// The pooled overloads differ only in pixel type; renderBands does the splitting for all three.
void
renderFrame(WorkerPool& pool, int threads, const uint8_t* src, size_t srcPixels, uint8_t* dst,
	size_t dstPixels, const int32_t* index, size_t count, uint32_t offset, uint32_t pixelCount,
	FramePath path)
{
	renderBands(
		pool, threads, src, srcPixels, dst, dstPixels, index, count, offset, pixelCount, path);
}

void
renderFrame(WorkerPool& pool, int threads, const uint16_t* src, size_t srcPixels, uint16_t* dst,
	size_t dstPixels, const int32_t* index, size_t count, uint32_t offset, uint32_t pixelCount,
	FramePath path)
{
	renderBands(
		pool, threads, src, srcPixels, dst, dstPixels, index, count, offset, pixelCount, path);
}

void
renderFrame(WorkerPool& pool, int threads, const uint32_t* src, size_t srcPixels, uint32_t* dst,
	size_t dstPixels, const int32_t* index, size_t count, uint32_t offset, uint32_t pixelCount,
	FramePath path)
{
	renderBands(
		pool, threads, src, srcPixels, dst, dstPixels, index, count, offset, pixelCount, path);
}

} // namespace tunnel

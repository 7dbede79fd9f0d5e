#include "Render.h"

#include "RenderKernels.h"

#include <algorithm>
#include <limits>

namespace tunnel {

namespace {

template <typename Pixel>
void
renderPixels(const Pixel* src, size_t srcPixels, Pixel* dst, size_t dstPixels, const int32_t* index,
	size_t count, uint32_t offset, uint32_t pixelCount)
{
	constexpr uint32_t kLargestCount = std::numeric_limits<int32_t>::max();
	if (pixelCount == 0 || pixelCount > kLargestCount || src == nullptr || dst == nullptr
		|| index == nullptr)
		return;
	const RenderJob job = {
		std::min(count, dstPixels),
		static_cast<uint32_t>(std::min<size_t>(srcPixels, pixelCount)),
		offset % pixelCount,
		pixelCount,
	};
	size_t k = haveVectorKernels() ? renderVector(src, dst, index, job) : 0;
	for (; k < job.pixels; k++)
		renderPixel(src, dst, index, k, job);
}

} // namespace

void
renderFrame(const uint8_t* src, size_t srcPixels, uint8_t* dst, size_t dstPixels,
	const int32_t* index, size_t count, uint32_t offset, uint32_t pixelCount)
{
	renderPixels(src, srcPixels, dst, dstPixels, index, count, offset, pixelCount);
}

void
renderFrame(const uint16_t* src, size_t srcPixels, uint16_t* dst, size_t dstPixels,
	const int32_t* index, size_t count, uint32_t offset, uint32_t pixelCount)
{
	renderPixels(src, srcPixels, dst, dstPixels, index, count, offset, pixelCount);
}

void
renderFrame(const uint32_t* src, size_t srcPixels, uint32_t* dst, size_t dstPixels,
	const int32_t* index, size_t count, uint32_t offset, uint32_t pixelCount)
{
	renderPixels(src, srcPixels, dst, dstPixels, index, count, offset, pixelCount);
}

} // namespace tunnel

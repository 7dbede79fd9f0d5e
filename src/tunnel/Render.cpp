#include "Render.h"

#include <algorithm>
#include <limits>

namespace tunnel {

namespace {

template <typename Pixel>
void
renderPixels(const Pixel* src, size_t srcPixels, Pixel* dst, size_t dstPixels,
	const int32_t* index, size_t count, uint32_t offset, uint32_t pixelCount)
{
	constexpr uint32_t kLargestCount = std::numeric_limits<int32_t>::max();
	if (pixelCount == 0 || pixelCount > kLargestCount || src == nullptr || dst == nullptr
		|| index == nullptr)
		return;
	const size_t pixels = std::min(count, dstPixels);
	const uint32_t readable = static_cast<uint32_t>(std::min<size_t>(srcPixels, pixelCount));
	const uint32_t shift = offset % pixelCount;
	for (size_t k = 0; k < pixels; k++) {
		// Both terms are below N < 2^31, so the sum cannot wrap for a folded table.
		uint32_t source = static_cast<uint32_t>(index[k]) + shift;
		if (source >= pixelCount)
			source -= pixelCount;
		if (source < readable)
			dst[k] = src[source];
	}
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

// What the frame loops share: a frame's settled limits, one pixel's copy, the vector kernels.
#ifndef TUNNEL_RENDER_KERNELS_H
#define TUNNEL_RENDER_KERNELS_H

#include <cstddef>
#include <cstdint>

namespace tunnel {

// One frame with its limits settled: pixels k < pixels are rendered, sources at or beyond
// readable are not read, shift is the offset reduced mod pixelCount.
struct RenderJob {
	size_t pixels;
	uint32_t readable;
	uint32_t shift;
	uint32_t pixelCount;
};

// The source that pixel k shows, or a value >= job.readable when it shows none: both terms are
// below N < 2^31 for a folded table, so the sum does not wrap.
inline uint32_t
sourceOf(int32_t index, const RenderJob& job)
{
	const uint32_t source = static_cast<uint32_t>(index) + job.shift;
	return source >= job.pixelCount ? source - job.pixelCount : source;
}

template <typename Pixel>
inline void
renderPixel(const Pixel* src, Pixel* dst, const int32_t* index, size_t k, const RenderJob& job)
{
	const uint32_t source = sourceOf(index[k], job);
	if (source < job.readable)
		dst[k] = src[source];
}

// Vector frame loops. Each renders a prefix of the job (a multiple of its width, possibly none)
// and returns its length; the caller finishes the rest pixel by pixel.
bool haveVectorKernels();
size_t renderVector(const uint8_t* src, uint8_t* dst, const int32_t* index, const RenderJob& job);
size_t renderVector(const uint16_t* src, uint16_t* dst, const int32_t* index, const RenderJob& job);
size_t renderVector(const uint32_t* src, uint32_t* dst, const int32_t* index, const RenderJob& job);

} // namespace tunnel

#endif

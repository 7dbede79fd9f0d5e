// A frame: each pixel taken from the texture at its index plus the offset, on one thread or more.
#ifndef TUNNEL_RENDER_H
#define TUNNEL_RENDER_H

#include <cstddef>
#include <cstdint>

namespace tunnel {

class WorkerPool;

// Which frame loop renders: the fastest this processor has, or the plain one, which the vector
// loops must equal pixel for pixel.
enum class FramePath { Fastest, Scalar };

// One frame: dst[k] = src[(index[k] + offset) mod N] for k < count, index[] being the folded
// table with values in [0, N). Never reads src at or beyond srcPixels, never writes dst at or
// beyond dstPixels, never reads index at or beyond count; a pixel whose source lies outside src
// is left untouched. An entry outside [0, N) is reduced only once: its source is
// uint32_t(index[k]) + offset mod N (wrapping at 2^32), less N if at least N, and the pixel is
// copied only if that lies below both N and srcPixels. An N of 0 or above INT32_MAX, or a null
// buffer, renders nothing. Pixels are copied whole, never converted.
void renderFrame(const uint8_t* src, size_t srcPixels, uint8_t* dst, size_t dstPixels,
	const int32_t* index, size_t count, uint32_t offset, uint32_t pixelCount,
	FramePath path = FramePath::Fastest);
void renderFrame(const uint16_t* src, size_t srcPixels, uint16_t* dst, size_t dstPixels,
	const int32_t* index, size_t count, uint32_t offset, uint32_t pixelCount,
	FramePath path = FramePath::Fastest);
void renderFrame(const uint32_t* src, size_t srcPixels, uint32_t* dst, size_t dstPixels,
	const int32_t* index, size_t count, uint32_t offset, uint32_t pixelCount,
	FramePath path = FramePath::Fastest);

// The same frame, pixel for pixel, in bands of destination pixels on `threads` threads of pool.
void renderFrame(WorkerPool& pool, int threads, const uint8_t* src, size_t srcPixels, uint8_t* dst,
	size_t dstPixels, const int32_t* index, size_t count, uint32_t offset, uint32_t pixelCount,
	FramePath path = FramePath::Fastest);
void renderFrame(WorkerPool& pool, int threads, const uint16_t* src, size_t srcPixels,
	uint16_t* dst, size_t dstPixels, const int32_t* index, size_t count, uint32_t offset,
	uint32_t pixelCount, FramePath path = FramePath::Fastest);
void renderFrame(WorkerPool& pool, int threads, const uint32_t* src, size_t srcPixels,
	uint32_t* dst, size_t dstPixels, const int32_t* index, size_t count, uint32_t offset,
	uint32_t pixelCount, FramePath path = FramePath::Fastest);

} // namespace tunnel

#endif

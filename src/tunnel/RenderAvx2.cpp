// The AVX2 kernels: eight indices at a time offset and reduced, then eight plain copies.
#include "RenderKernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

namespace tunnel {

namespace {

// Eight sources at a time in AVX2, then eight plain loads and stores. Measured on Zen 3, the
// hardware gather was slower than these scalar copies at every pixel size.
template <typename Pixel>
__attribute__((target("avx2"))) size_t
renderEights(const Pixel* src, Pixel* dst, const int32_t* index, const RenderJob& job)
{
	constexpr size_t kLanes = 8;
	if (job.readable == 0)
		return 0;
	const __m256i shift = _mm256_set1_epi32(static_cast<int32_t>(job.shift));
	const __m256i count = _mm256_set1_epi32(static_cast<int32_t>(job.pixelCount));
	const __m256i last = _mm256_set1_epi32(static_cast<int32_t>(job.readable - 1));

	size_t k = 0;
	for (; k + kLanes <= job.pixels; k += kLanes) {
		// sourceOf for eight pixels: the unsigned minimum picks sum - N exactly when sum >= N,
		// as the subtraction wraps otherwise.
		const __m256i entries = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index + k));
		const __m256i sum = _mm256_add_epi32(entries, shift);
		const __m256i source = _mm256_min_epu32(sum, _mm256_sub_epi32(sum, count));
		const __m256i readable = _mm256_cmpeq_epi32(_mm256_min_epu32(source, last), source);
		if (_mm256_movemask_epi8(readable) != -1) {
			// Rare: some source lies outside src; these pixels go one by one.
			for (size_t lane = 0; lane < kLanes; lane++)
				renderPixel(src, dst, index, k + lane, job);
			continue;
		}
		const __m128i low = _mm256_castsi256_si128(source);
		const __m128i high = _mm256_extracti128_si256(source, 1);
		const uint64_t pair0 = static_cast<uint64_t>(_mm_cvtsi128_si64(low));
		const uint64_t pair1 = static_cast<uint64_t>(_mm_extract_epi64(low, 1));
		const uint64_t pair2 = static_cast<uint64_t>(_mm_cvtsi128_si64(high));
		const uint64_t pair3 = static_cast<uint64_t>(_mm_extract_epi64(high, 1));
		dst[k + 0] = src[static_cast<uint32_t>(pair0)];
		dst[k + 1] = src[pair0 >> 32];
		dst[k + 2] = src[static_cast<uint32_t>(pair1)];
		dst[k + 3] = src[pair1 >> 32];
		dst[k + 4] = src[static_cast<uint32_t>(pair2)];
		dst[k + 5] = src[pair2 >> 32];
		dst[k + 6] = src[static_cast<uint32_t>(pair3)];
		dst[k + 7] = src[pair3 >> 32];
	}
	return k;
}

} // namespace

bool
haveVectorKernels()
{
	return __builtin_cpu_supports("avx2");
}

size_t
renderVector(const uint8_t* src, uint8_t* dst, const int32_t* index, const RenderJob& job)
{
	return renderEights(src, dst, index, job);
}

size_t
renderVector(const uint16_t* src, uint16_t* dst, const int32_t* index, const RenderJob& job)
{
	return renderEights(src, dst, index, job);
}

size_t
renderVector(const uint32_t* src, uint32_t* dst, const int32_t* index, const RenderJob& job)
{
	return renderEights(src, dst, index, job);
}

} // namespace tunnel

#else

namespace tunnel {

bool
haveVectorKernels()
{
	return false;
}

size_t
renderVector(const uint8_t*, uint8_t*, const int32_t*, const RenderJob&)
{
	return 0;
}

size_t
renderVector(const uint16_t*, uint16_t*, const int32_t*, const RenderJob&)
{
	return 0;
}

size_t
renderVector(const uint32_t*, uint32_t*, const int32_t*, const RenderJob&)
{
	return 0;
}

} // namespace tunnel

#endif

// The frame loops at each pixel size, vector and plain: examples, offsets, bounds never crossed.
#include "Fold.h"
#include "Motion.h"
#include "Render.h"
#include "Tables.h"
#include "TunnelExamples.h"
#include "TunnelOracle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace tunnel {
namespace {

constexpr int64_t kUntouched = -1;

std::vector<int32_t>
foldedTable(Geometry g)
{
	std::vector<int32_t> angle(size_t(pixelCount(g)));
	std::vector<int32_t> depth(angle.size());
	makeTables(g, angle.data(), depth.data());
	foldTables(g, angle.data(), depth.data());
	return angle;
}

struct Frame {
	std::vector<int32_t> index; // exactly count entries, so that reading past them shows
	uint32_t offset = 0;
	uint32_t pixelCount = 0;
	size_t srcPixels = 0;
	size_t dstPixels = 0;
};

// Each test runs for every pixel size on both frame loops: the vector one where the processor
// has it, and the plain one, which is all that other processors run.
template <typename P, FramePath kPath>
struct PathCase {
	using Pixel = P;
	static constexpr FramePath path = kPath;
};

// Renders the frame once per pixel-sized slice of a 32-bit source index, the source numbering
// its pixels, and joins the slices: per destination pixel the source index it shows, or
// kUntouched where the frame left it alone (it kept both of two different fillings).
template <typename Case>
std::vector<int64_t>
shownSources(const Frame& frame)
{
	using Pixel = typename Case::Pixel;
	constexpr int kBits = 8 * sizeof(Pixel);
	std::vector<int64_t> shown(frame.dstPixels, 0);
	for (int shift = 0; shift < 32; shift += kBits) {
		std::vector<Pixel> src(frame.srcPixels);
		for (size_t s = 0; s < src.size(); s++)
			src[s] = Pixel(uint32_t(s) >> shift);
		for (const Pixel filling : {Pixel(0), Pixel(~Pixel(0))}) {
			std::vector<Pixel> dst(frame.dstPixels, filling);
			renderFrame(src.data(), src.size(), dst.data(), dst.size(), frame.index.data(),
				frame.index.size(), frame.offset, frame.pixelCount, Case::path);
			for (size_t k = 0; k < dst.size(); k++) {
				if (filling == Pixel(0))
					shown[k] |= int64_t(dst[k]) << shift;
				else if (dst[k] != Pixel(shown[k] >> shift))
					shown[k] = kUntouched;
			}
		}
	}
	for (size_t k = 0; k < shown.size(); k++) {
		if (shown[k] != kUntouched && shown[k] >= int64_t(frame.srcPixels))
			shown[k] = kUntouched;
	}
	return shown;
}

Frame
wholeFrame(std::vector<int32_t> index, uint32_t offset)
{
	const uint32_t count = uint32_t(index.size());
	return {std::move(index), offset, count, count, count};
}

template <typename Case>
class tunnelRender : public ::testing::Test {
};
using Cases = ::testing::Types<PathCase<uint8_t, FramePath::Fastest>,
	PathCase<uint16_t, FramePath::Fastest>, PathCase<uint32_t, FramePath::Fastest>,
	PathCase<uint8_t, FramePath::Scalar>, PathCase<uint16_t, FramePath::Scalar>,
	PathCase<uint32_t, FramePath::Scalar>>;
TYPED_TEST_SUITE(tunnelRender, Cases);

TYPED_TEST(tunnelRender, EightByFourFirstAndSecondFrame)
{
	const Geometry g{8, 4};
	Motion motion(g);
	const std::vector<int64_t> first
		= shownSources<TypeParam>(wholeFrame(foldedTable(g), motion.offset()));
	EXPECT_EQ(first,
		std::vector<int64_t>(
			test::kEightByFourFirstFrame.begin(), test::kEightByFourFirstFrame.end()));

	// Speed and turn step 2: every index grows by 18 mod 32, the first pixel's 30 becoming 16.
	motion.advance(2, 2);
	const std::vector<int64_t> second
		= shownSources<TypeParam>(wholeFrame(foldedTable(g), motion.offset()));
	for (size_t k = 0; k < second.size(); k++)
		EXPECT_EQ(second[k], (test::kEightByFourFirstFrame[k] + 18) % 32) << "pixel " << k;
	EXPECT_EQ(second[0], 16);
}

TYPED_TEST(tunnelRender, TellingPixelsOf640x480)
{
	const Geometry g{640, 480};
	const std::vector<int32_t> index = foldedTable(g);
	const std::vector<int64_t> first = shownSources<TypeParam>(wholeFrame(index, 0));
	const std::vector<int64_t> second = shownSources<TypeParam>(wholeFrame(index, 1282));
	for (const test::TellingPixel& p : test::kTellingPixels640x480) {
		const size_t k = size_t(p.row) * 640 + size_t(p.column);
		EXPECT_EQ(first[k], p.firstFrame) << p.what;
		EXPECT_EQ(second[k], (p.firstFrame + 1282) % 307200) << p.what;
	}
}

// The cases below use 13 x 7 (N = 91): odd, and not a multiple of any vector width.
constexpr uint32_t kN = 91;

std::vector<int32_t>
oddTable()
{
	return foldedTable({13, 7});
}

TYPED_TEST(tunnelRender, EveryCountAndOffsetCopiesExactlyTheFirstCountPixels)
{
	const std::vector<int32_t> index = oddTable();
	for (const uint32_t offset : {0u, 1u, 45u, kN - 1}) {
		for (size_t count = 0; count <= kN; count++) {
			Frame frame{std::vector<int32_t>(index.begin(), index.begin() + ptrdiff_t(count)),
				offset, kN, kN, kN};
			const std::vector<int64_t> shown = shownSources<TypeParam>(frame);
			for (size_t k = 0; k < kN; k++) {
				const int64_t expected = k < count ? (index[k] + offset) % kN : kUntouched;
				ASSERT_EQ(shown[k], expected)
					<< "count " << count << ", offset " << offset << ", pixel " << k;
			}
		}
	}
}

TYPED_TEST(tunnelRender, OffsetAtOrBeyondNIsTakenModN)
{
	const std::vector<int32_t> index = oddTable();
	const std::vector<int64_t> reduced = shownSources<TypeParam>(wholeFrame(index, 5));
	for (const uint32_t offset : {kN + 5, 2 * kN + 5, 47197u * kN + 5}) {
		const std::vector<int64_t> shown = shownSources<TypeParam>(wholeFrame(index, offset));
		EXPECT_EQ(shown, reduced) << "offset " << offset;
	}
	// N itself is an offset of 0.
	EXPECT_EQ(shownSources<TypeParam>(wholeFrame(index, kN)),
		shownSources<TypeParam>(wholeFrame(index, 0)));
}

TYPED_TEST(tunnelRender, SmallSourceIsNeverReadPastItsEnd)
{
	// A source of 40 pixels for N = 91: pixels whose source lies beyond it keep their value.
	const std::vector<int32_t> index = oddTable();
	for (const size_t srcPixels : {size_t(0), size_t(1), size_t(3), size_t(40), size_t(90)}) {
		const std::vector<int64_t> shown = shownSources<TypeParam>({index, 7, kN, srcPixels, kN});
		for (size_t k = 0; k < kN; k++) {
			const int64_t source = (index[k] + 7) % kN;
			ASSERT_EQ(shown[k], source < int64_t(srcPixels) ? source : kUntouched)
				<< "source of " << srcPixels << " pixels, pixel " << k;
		}
	}
}

TYPED_TEST(tunnelRender, SmallDestinationIsNeverWrittenPastItsEnd)
{
	const std::vector<int32_t> index = oddTable();
	for (const size_t dstPixels : {size_t(0), size_t(1), size_t(17), size_t(90)}) {
		const std::vector<int64_t> shown = shownSources<TypeParam>({index, 3, kN, kN, dstPixels});
		ASSERT_EQ(shown.size(), dstPixels);
		for (size_t k = 0; k < dstPixels; k++)
			ASSERT_EQ(shown[k], (index[k] + 3) % kN) << "pixel " << k;
	}
}

TYPED_TEST(tunnelRender, IndexesOutsideTheRunStayInsideTheSource)
{
	// Not what foldTables writes, but no entry may lead a read out of the source.
	constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
	constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
	std::vector<int32_t> index = {-1, kMin, kMax, int32_t(kN), int32_t(2 * kN), 90, -91, 1000};
	index.resize(40, int32_t(kN + 1));
	for (const uint32_t offset : {0u, 1u, kN - 1}) {
		const std::vector<int64_t> shown = shownSources<TypeParam>({index, offset, kN, kN, 40});
		for (size_t k = 0; k < shown.size(); k++) {
			uint32_t source = uint32_t(index[k]) + offset;
			if (source >= kN)
				source -= kN;
			ASSERT_EQ(shown[k], source < kN ? int64_t(source) : kUntouched)
				<< "entry " << index[k] << ", offset " << offset;
		}
	}
}

TYPED_TEST(tunnelRender, NothingToRenderTouchesNothing)
{
	const std::vector<int32_t> index = oddTable();
	// A pixel count of 0 or one no geometry has; then null buffers, all sizes 0.
	for (const uint32_t pixelCount : {0u, 0x80000000u, 0xffffffffu}) {
		const std::vector<int64_t> shown = shownSources<TypeParam>({index, 0, pixelCount, kN, kN});
		EXPECT_EQ(shown, std::vector<int64_t>(kN, kUntouched)) << "pixel count " << pixelCount;
	}
	using Pixel = typename TypeParam::Pixel;
	renderFrame(static_cast<const Pixel*>(nullptr), 0, static_cast<Pixel*>(nullptr), 0, nullptr, 0,
		0, kN, TypeParam::path);
	std::vector<Pixel> dst(kN, Pixel(9));
	renderFrame(static_cast<const Pixel*>(nullptr), 0, dst.data(), dst.size(), index.data(),
		index.size(), 0, kN, TypeParam::path);
	EXPECT_EQ(dst, std::vector<Pixel>(kN, Pixel(9)));
}

} // namespace
} // namespace tunnel

// The motion offset: fresh runs, worked steps, every index exact, long runs past 32 bits.
#include "Fold.h"
#include "Motion.h"
#include "Render.h"
#include "Tables.h"
#include "TunnelOracle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace tunnel {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// A picture whose every pixel shows its source index, so that one frame can be checked whole.
struct NumberedRun {
	Geometry g;
	std::vector<int32_t> angle;
	std::vector<int32_t> depth;
	// The folded copy that renderFrame reads; angle keeps the raw entries, which the exact formula
	// takes as input.
	std::vector<int32_t> index;
	std::vector<uint32_t> src;
	std::vector<uint32_t> dst;

	// Members are initialized in the order they are declared, so g must stay before angle, and
	// angle before the vectors sized from it.
	explicit NumberedRun(Geometry geometry) :
		g(geometry),
		angle(size_t(pixelCount(g))),
		depth(angle.size()),
		src(angle.size()),
		dst(angle.size())
	{
		makeTables(g, angle.data(), depth.data());
		index = angle;
		foldTables(g, index.data(), depth.data());
		for (size_t k = 0; k < src.size(); k++)
			src[k] = uint32_t(k);
	}

	// The reference is to dst, which the next call overwrites. A caller that compares two frames
	// must copy the first.
	const std::vector<uint32_t>& render(uint32_t offset)
	{
		renderFrame(src.data(), src.size(), dst.data(), dst.size(), index.data(), index.size(),
			offset, uint32_t(src.size()));
		return dst;
	}
};

TEST(tunnelMotion, FreshAndEmptyRunsStayAtZero)
{
	EXPECT_EQ(Motion({8, 4}).offset(), 0u);
	// The loop variable is a copy because advance changes it and the list's elements are const.
	for (Motion motion : {Motion(), Motion({0, 4}), Motion({8, 0}), Motion({100000, 1})}) {
		motion.advance(3, 5);
		motion.advance(kMin, kMax);
		EXPECT_EQ(motion.offset(), 0u);
	}
}

TEST(tunnelMotion, ExampleStepsOfTheTwoScreens)
{
	// Speed and turn step 2: 8 x 2 + 2 = 18 on 8 x 4, 640 x 2 + 2 = 1282 on 640 x 480.
	Motion small({8, 4});
	small.advance(2, 2);
	EXPECT_EQ(small.offset(), 18u);
	// 18 + 18 = 36 passes N = 32 and wraps to 4.
	small.advance(2, 2);
	EXPECT_EQ(small.offset(), 4u);

	Motion screen({640, 480});
	screen.advance(2, 2);
	EXPECT_EQ(screen.offset(), 1282u);
}

// The turn step comes first, as in the arguments of advance and exactSourceIndex; swapped values
// would still compile.
struct Steps {
	int32_t turnStep;
	int32_t speed;
};

TEST(tunnelMotion, EveryIndexOfEveryFrameIsExact)
{
	// 13 x 7 is odd both ways (N = 91); the extremes would pass 2^31 within a frame or two.
	const Steps steps[] = {
		{2, 2},
		{8, 8},
		{0, 0},
		{2, 0},
		{0, 3},
		{-2, -2},
		{-1, -7},
		{kMax, kMax},
		{kMin, kMin},
		{kMax, kMin},
		{kMin, kMax},
		{1, kMin},
		{kMin, -1},
	};
	constexpr int64_t kFrames = 3000;
	for (const Geometry g : {Geometry{13, 7}, Geometry{8, 4}}) {
		NumberedRun run(g);
		for (const Steps& s : steps) {
			// Each pair of steps needs a new offset of 0, while run depends on the geometry alone
			// and is shared.
			Motion motion(g);
			// The frame is drawn before the advance, so frame 0 shows the start and frame n has n
			// steps behind it, the count that exactSourceIndex is given.
			for (int64_t frame = 0; frame < kFrames; frame++) {
				const std::vector<uint32_t>& shown = run.render(motion.offset());
				for (size_t k = 0; k < shown.size(); k++) {
					const int64_t exact = test::exactSourceIndex(
						g, run.angle[k], run.depth[k], frame, s.turnStep, s.speed);
					if (shown[k] != exact) {
						ADD_FAILURE()
							<< g.rowPixels << " x " << g.height << ", steps " << s.turnStep << ", "
							<< s.speed << ": frame " << frame << ", pixel " << k << " shows "
							<< shown[k] << " instead of " << exact;
						// Ends the frame loop too, so a wrong pair of steps reports one pixel and
						// the next pair is still tested.
						frame = kFrames;
						break;
					}
				}
				motion.advance(s.turnStep, s.speed);
			}
		}
	}
}

TEST(tunnelMotion, LongRunAtTopSpeedPassesThe32BitLimitExactly)
{
	// 418,554 frames at speed 8 take the plain 32-bit sum past 2^31 - 1 on 640 x 480.
	const Geometry g{640, 480};
	NumberedRun run(g);
	Motion motion(g);
	constexpr int64_t kFrames = 500000;
	// Each frame adds 640 x 8 + 8 = 5128, in all 2,564,000,000, which is 108,800 mod 307200.
	for (int64_t frame = 0; frame < kFrames; frame++)
		motion.advance(8, 8);
	const std::vector<uint32_t>& shown = run.render(motion.offset());
	// The first pixel, the centre at row 240 and column 320, and the last pixel.
	for (const size_t k : {size_t(0), size_t(153920), size_t(307199)})
		EXPECT_EQ(shown[k], test::exactSourceIndex(g, run.angle[k], run.depth[k], kFrames, 8, 8))
			<< "pixel " << k;
}

TEST(tunnelMotion, SpeedChangeAppliesToTheWholeNextFrame)
{
	const Geometry g{13, 7};
	NumberedRun run(g);
	Motion motion(g);
	const int32_t turnStep = 3;
	std::vector<uint32_t> previous = run.render(motion.offset());
	for (const int32_t speed : {2, 5, -7, 0, kMax, kMin, 1}) {
		motion.advance(turnStep, speed);
		const std::vector<uint32_t>& shown = run.render(motion.offset());
		// The remainder of a negative number is negative or zero in C++, hence the added 91: speed
		// -7 gives -91 + 3 = -88, which becomes 3. The 64-bit product holds 13 times the int32
		// extremes.
		const int64_t step = ((13 * int64_t(speed) + turnStep) % 91 + 91) % 91;
		for (size_t k = 0; k < shown.size(); k++)
			ASSERT_EQ((int64_t(shown[k]) - previous[k] + 91) % 91, step)
				<< "speed " << speed << ", pixel " << k;
		previous = shown;
	}
}

} // namespace
} // namespace tunnel

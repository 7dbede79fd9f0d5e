// A run on several worker threads: whatever the count, even above the pixel count, every frame
// is the one the single-threaded run draws, and in 32 bits the literal tunnel's; the workers
// live exactly as long as the run, whichever thread ends it.
#include "HardeningSupport.h"
#include "RunThreads.h"
#include "SaverStage.h"
#include "TunnelOracle.h"

#include <Message.h>
#include <image.h>

#include <Kiv_Tunnel.h>
#include <ThreadPlan.h>
#include <WindowCanvas.h>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int32 kSpeed = 5;
constexpr int kFrames = 4;

// The window's pixels after each of the first frames of a run with `threads` threads.
std::vector<std::vector<uint32>>
drawnFrames(int threads, int32 width, int32 height, color_space space)
{
	hardening::PinnedThreads pinned(threads);
	hardening::SaverStage stage(width, height, space);
	BMessage state;
	state.AddInt32("speed", kSpeed);
	Kiv_SS saver(&state, 1);
	std::vector<std::vector<uint32>> frames;
	EXPECT_TRUE(stage.Window()->Lock());
	EXPECT_EQ(saver.StartSaver(stage.View(), false), B_OK);
	for (int frame = 0; frame < kFrames; frame++) {
		saver.Draw(stage.View(), frame);
		const host::PixelBuffer& canvas = host::canvasOf(stage.Window());
		std::vector<uint32> pixels;
		for (int32 y = 0; y < height; y++) {
			for (int32 x = 0; x < width; x++)
				pixels.push_back(canvas.Pixel32(x, y));
		}
		frames.push_back(pixels);
	}
	saver.StopSaver();
	stage.Window()->Unlock();
	return frames;
}

struct Screen {
	const char* name;
	color_space space;
	int32 width;
	int32 height;
};

class SaverThreads : public testing::TestWithParam<Screen> {};

TEST_P(SaverThreads, EveryThreadCountDrawsTheSameFrames)
{
	const Screen& screen = GetParam();
	const std::vector<std::vector<uint32>> alone
		= drawnFrames(1, screen.width, screen.height, screen.space);
	for (const int threads : {2, 3, 5}) {
		const std::vector<std::vector<uint32>> shared
			= drawnFrames(threads, screen.width, screen.height, screen.space);
		for (int frame = 0; frame < kFrames; frame++)
			ASSERT_EQ(shared[size_t(frame)], alone[size_t(frame)])
				<< threads << " threads, frame " << frame;
	}
	if (screen.space != B_RGB32)
		return;
	// The stage's screen pixel i holds i, so in 32 bits each shown pixel names its source.
	const int64 count = int64(screen.width) * screen.height;
	for (int frame = 0; frame < kFrames; frame++) {
		const std::vector<int64_t> sources
			= tunnel::test::literalSources({screen.width, screen.height}, frame, kSpeed, kSpeed);
		for (int64 k = 0; k < count; k++) {
			ASSERT_EQ(alone[size_t(frame)][size_t(k)] & 0x00ffffff, uint32(sources[size_t(k)]))
				<< "frame " << frame << ", pixel " << k;
		}
	}
}

// Odd sizes, a screen of fewer pixels than threads, and every depth.
INSTANTIATE_TEST_SUITE_P(Screens, SaverThreads,
	testing::Values(Screen{"rgb32_67x45", B_RGB32, 67, 45}, Screen{"rgb32_3x1", B_RGB32, 3, 1},
		Screen{"rgb32_257x130", B_RGB32, 257, 130}, Screen{"rgb16_67x45", B_RGB16, 67, 45},
		Screen{"rgb15_31x17", B_RGB15, 31, 17}, Screen{"cmap8_97x33", B_CMAP8, 97, 33}),
	[](const testing::TestParamInfo<Screen>& param) { return std::string(param.param.name); });

TEST(SaverRunThreads, WorkersLastFromTheStartToAStopOnAnyThread)
{
	// The preview's icon comes from the add-on's image.
	const image_id image = load_add_on(hardening::addOnPath().c_str());
	ASSERT_GT(image, 0) << hardening::addOnPath();
	const int threads = std::min(4, tunnel::usableCores());
	hardening::PinnedThreads pinned(threads);
	hardening::SaverStage stage(64, 48, B_RGB32);
	auto saver = std::make_unique<Kiv_SS>(nullptr, image);
	ASSERT_TRUE(stage.Window()->Lock());
	// A first run brings up whatever threads a runtime starts with the first of the process's
	// own (ThreadSanitizer's), so that only the workers come and go afterwards.
	ASSERT_EQ(saver->StartSaver(stage.View(), false), B_OK);
	saver->StopSaver();
	const int before = hardening::settledProcessThreads();

	ASSERT_EQ(saver->StartSaver(stage.View(), false), B_OK);
	EXPECT_EQ(hardening::processThreads(), before + threads - 1);
	saver->Draw(stage.View(), 0);
	// A start without a stop replaces the run and its workers.
	ASSERT_EQ(saver->StartSaver(stage.View(), false), B_OK);
	EXPECT_EQ(hardening::processThreadsSettledAt(before + threads - 1), before + threads - 1);
	saver->Draw(stage.View(), 0);
	saver->Draw(stage.View(), 1);
	std::thread stopper([&] { saver->StopSaver(); });
	stopper.join();
	EXPECT_EQ(hardening::processThreadsSettledAt(before), before) << "after a stop elsewhere";
	saver->StopSaver();

	// A preview run has no workers; a saver deleted in the middle of a run takes them along.
	ASSERT_EQ(saver->StartSaver(stage.View(), true), B_OK);
	EXPECT_EQ(hardening::processThreads(), before);
	ASSERT_EQ(saver->StartSaver(stage.View(), false), B_OK);
	saver->Draw(stage.View(), 0);
	std::thread deleter([&] { saver.reset(); });
	deleter.join();
	EXPECT_EQ(hardening::processThreadsSettledAt(before), before) << "after the saver went";
	stage.Window()->Unlock();
	unload_add_on(image);
}

} // namespace

// The panel's thread moves the speed slider all through a long run while the host draws: every
// frame is one whole shift of the first (no frame mixes two speeds), each frame moves by a
// speed the panel set, and the setting that is saved afterwards is the last one it stored.
#include "HardeningSupport.h"
#include "SaverProbe.h"
#include "SaverStage.h"

#include <Bitmap.h>
#include <Message.h>
#include <Slider.h>
#include <View.h>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

int64
modulo(int64 value, int64 count)
{
	const int64 remainder = value % count;
	return remainder < 0 ? remainder + count : remainder;
}

TEST(SpeedThreads, PanelChangesTheSpeedWhileFramesAreDrawn)
{
	const int32 width = 64;
	const int32 height = 48;
	const int64 count = int64(width) * height;
	hardening::SaverStage stage(width, height, B_RGB32);
	// Speed 2 when the run starts, and so its turn for the whole run.
	Kiv_SS saver(NULL, 1);
	const int32 turnStep = 2;

	BView host(BRect(0, 0, 299, 199), "preferences", B_FOLLOW_NONE, 0);
	saver.StartConfig(&host);
	ASSERT_EQ(host.CountChildren(), 1);
	BView* panel = host.ChildAt(0);
	BSlider* slider = dynamic_cast<BSlider*>(panel->FindView("speed"));
	ASSERT_NE(slider, nullptr);

	ASSERT_TRUE(stage.Window()->Lock());
	ASSERT_EQ(saver.StartSaver(stage.View(), false), B_OK);
	// The frame the run hands the view, drawn into again at every frame; the first one is the
	// reference the others are shifts of.
	const BBitmap* frameBitmap = queuedBitmap(drawCallsOf(saver, stage.View(), 0));
	ASSERT_NE(frameBitmap, nullptr);
	const uint32* shown = static_cast<const uint32*>(frameBitmap->Bits());
	const std::vector<uint32> first(shown, shown + count);

	// The panel's thread: the slider to 1, 2, ... 8 and round again, each value handed over as
	// the slider's message does, until the run is over.
	std::atomic<bool> runOver(false);
	std::atomic<int64> stores(0);
	std::atomic<int32> lastStored(0);
	std::thread panelThread([&] {
		BMessage speedMessage(kMsgSpeed);
		for (int32 value = 1; !runOver.load(); value = value % 8 + 1) {
			slider->SetValue(value);
			panel->MessageReceived(&speedMessage);
			lastStored.store(value);
			stores.fetch_add(1);
		}
	});
	while (stores.load() == 0)
		std::this_thread::yield();

	std::set<int64> steps;
	for (int32 speed = 1; speed <= 8; speed++)
		steps.insert(modulo(int64(width) * speed + turnStep, count));
	std::set<int64> stepsSeen;
	int64 previous = 0;
	const int64 frames = hardening::scaled(20000);
	for (int64 n = 1; n < frames && !HasFailure(); n++) {
		saver.Draw(stage.View(), int32(n));
		// Screen pixel i holds i here, so each frame pixel names its source.
		const int64 offset = modulo(int64(shown[0]) - first[0], count);
		for (int64 k = 1; k < count; k++) {
			if (modulo(int64(shown[k]) - first[k], count) != offset) {
				ADD_FAILURE() << "frame " << n << " mixes two shifts at pixel " << k;
				break;
			}
		}
		const int64 step = modulo(offset - previous, count);
		EXPECT_EQ(steps.count(step), 1u) << "frame " << n << " moved by " << step;
		stepsSeen.insert(step);
		previous = offset;
	}
	runOver.store(true);
	panelThread.join();
	saver.StopSaver();
	stage.Window()->Unlock();

	EXPECT_GT(stepsSeen.size(), 1u) << "the speed never changed during the run";
	BMessage saved;
	saver.SaveState(&saved);
	int32 speed = 0;
	EXPECT_EQ(saved.FindInt32("speed", &speed), B_OK);
	EXPECT_EQ(speed, lastStored.load());
}

} // namespace

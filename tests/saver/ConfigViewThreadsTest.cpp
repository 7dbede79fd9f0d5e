// The panel's thread and a run's drawing at once: the window's thread stores new speeds while
// another thread draws a full run's frames and saves the state. Run under ThreadSanitizer.
#include "PanelViews.h"
#include "SaverProbe.h"
#include "SaverFixture.h"

#include <Autolock.h>
#include <Message.h>

#include "PanelWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using paneltest::PanelWindow;

TEST(PanelThreads, SpeedChangesWhileAFullRunDraws)
{
	MainScreen screen(64, 48, B_RGB32);
	BMessage state;
	state.AddInt32("speed", 2);
	Kiv_SS saver(&state, 0);
	PanelWindow window(BRect(0, 0, 300, 200));
	window.window()->Lock();
	saver.StartConfig(window.host());
	PanelViews views = PanelViews::of(window.host());
	ASSERT_TRUE(views.complete());
	views.tabs->Select(1);
	BRect bar = views.slider->ConvertToWindow(views.slider->BarFrame());
	window.window()->Unlock();
	ASSERT_TRUE(window.show());

	std::atomic<status_t> started(B_ERROR);
	std::atomic<int32> frames(0);
	std::thread run([&] {
		BView view(BRect(0, 0, 63, 47), "saver", B_FOLLOW_NONE, 0);
		started = saver.StartSaver(&view, false);
		if (started != B_OK)
			return;
		for (int32 frame = 0; frame < 300; frame++) {
			saver.Draw(&view, frame);
			if (frame % 50 == 0) {
				BMessage saved;
				saver.SaveState(&saved);
			}
			frames++;
		}
		saver.StopSaver();
	});

	// Drags across the bar and arrow keys, as fast as they can be posted.
	float middle = (bar.top + bar.bottom) / 2;
	for (int i = 0; i < 60; i++) {
		if (i % 6 == 0) {
			window.drag(BPoint(bar.left, middle),
				BPoint(bar.left + (bar.right - bar.left) * float(i % 8) / 7, middle), 3);
		} else {
			window.press(i % 3 == 0 ? B_LEFT_ARROW : B_RIGHT_ARROW);
		}
	}
	run.join();
	ASSERT_TRUE(window.settle());

	EXPECT_EQ(started, B_OK);
	EXPECT_EQ(frames, 300);
	int32 speed = savedSpeed(saver);
	EXPECT_GE(speed, 1);
	EXPECT_LE(speed, 8);
	BAutolock lock(window.window());
	EXPECT_EQ(views.slider->Value(), speed);
}

} // namespace

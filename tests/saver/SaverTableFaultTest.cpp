// A full start whose tables cannot be had: each allocation of a start fails in turn, and the
// ones that hit a table must leave exactly the bitmaps, one pair of pixel pointers and the turn
// step behind, with the first table allocated and unfilled when only the second failed.
#include "SaverFields.h"
#include "SaverFixture.h"

#include <Bitmap.h>
#include <Message.h>
#include <View.h>

#include <CountingAllocator.h>
#include <DrawingLog.h>

#include <gtest/gtest.h>

namespace {

TEST(SaverTableFaults, EachTableFailureLeavesWhatTheStartHadMade)
{
	MainScreen screen(24, 12, B_RGB32);
	BView view(BRect(0, 0, 23, 11), "saver", B_FOLLOW_NONE, 0);
	BMessage state;
	state.AddInt32("speed", 4);
	Kiv_SS saver(&state, 1);
	Kiv_SSInspector inspect(saver);

	uint64_t before = testsupport::allocationCount();
	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	uint64_t allocations = testsupport::allocationCount() - before;
	saver.StopSaver();

	bool angleFailed = false;
	bool depthFailed = false;
	for (uint64_t nth = 1; nth <= allocations; nth++) {
		status_t status;
		{
			testsupport::ScopedAllocationFailure failure(nth);
			status = saver.StartSaver(&view, false);
		}
		if (status == B_OK) {
			saver.StopSaver();
			continue;
		}
		bool bitmapsMade = inspect.screenBitmap() != nullptr && inspect.frameBitmap() != nullptr;
		if (bitmapsMade && inspect.depthMap() == nullptr) {
			EXPECT_EQ(inspect.src32(), inspect.screenBitmap()->Bits());
			EXPECT_EQ(inspect.dst32(), inspect.frameBitmap()->Bits());
			EXPECT_EQ(inspect.src8(), nullptr);
			EXPECT_EQ(inspect.src16(), nullptr);
			EXPECT_EQ(inspect.turnStep(), 4);
			if (inspect.angleMap() == nullptr)
				angleFailed = true;
			else
				depthFailed = true;
		}
		host::recordDrawing(&view, true);
		host::clearDrawCalls(&view);
		saver.Draw(&view, 0);
		EXPECT_TRUE(host::drawCalls(&view).empty()) << "no frame after a failed start";
		saver.StopSaver();
		EXPECT_TRUE(inspect.idle());
	}
	EXPECT_TRUE(angleFailed) << "no allocation failure hit the first table";
	EXPECT_TRUE(depthFailed) << "no allocation failure hit the second table";
}

} // namespace

// A full start whose allocations fail, each in turn: a start that fails draws nothing, its stop
// leaves the saver able to run again, and that run draws exactly the frames of an untroubled one.
#include "SaverFixture.h"
#include "SaverProbe.h"

#include <Bitmap.h>
#include <Message.h>
#include <View.h>

#include <CountingAllocator.h>

#include <gtest/gtest.h>

namespace {

TEST(SaverTableFaults, EachFailedAllocationFailsTheStartCleanly)
{
	MainScreen screen(24, 12, B_RGB32);
	BView view(BRect(0, 0, 23, 11), "saver", B_FOLLOW_NONE, 0);
	BMessage state;
	state.AddInt32("speed", 4);
	Kiv_SS saver(&state, 1);

	uint64_t before = testsupport::allocationCount();
	ASSERT_EQ(saver.StartSaver(&view, false), B_OK);
	uint64_t allocations = testsupport::allocationCount() - before;
	std::vector<uint8> first = drawFrame(saver, &view, 0);
	std::vector<uint8> second = drawFrame(saver, &view, 1);
	saver.StopSaver();
	ASSERT_FALSE(first.empty());

	int failedStarts = 0;
	for (uint64_t nth = 1; nth <= allocations; nth++) {
		status_t status;
		{
			testsupport::ScopedAllocationFailure failure(nth);
			status = saver.StartSaver(&view, false);
		}
		if (status != B_OK) {
			failedStarts++;
			expectDrawsNothing(saver, &view);
		}
		saver.StopSaver();
		expectDrawsNothing(saver, &view);

		ASSERT_EQ(saver.StartSaver(&view, false), B_OK) << "after allocation " << nth;
		EXPECT_EQ(drawFrame(saver, &view, 0), first) << "after allocation " << nth;
		EXPECT_EQ(drawFrame(saver, &view, 1), second) << "after allocation " << nth;
		saver.StopSaver();
	}
	// The two tables at least are the saver's own allocations, and nothing runs without them.
	EXPECT_GE(failedStarts, 2);
}

} // namespace

// A full start on several threads with each of its allocations failing in turn (those of the
// workers' bands and of the threads themselves included): every failed start returns B_ERROR
// with no worker left running and nothing left on the heap once stopped.
#include "HardeningSupport.h"
#include "RunThreads.h"
#include "SaverStage.h"

#include <CountingAllocator.h>

#include <Kiv_Tunnel.h>
#include <ThreadPlan.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

namespace {

TEST(StartFailureThreads, NoFailedStartLeavesAWorkerBehind)
{
	const int threads = std::min(3, tunnel::usableCores());
	hardening::PinnedThreads pinned(threads);
	hardening::SaverStage stage(96, 64, B_RGB32);
	Kiv_SS saver(nullptr, 1);
	ASSERT_TRUE(stage.Window()->Lock());
	// The first run also brings up what a runtime starts with the process's first thread.
	ASSERT_EQ(saver.StartSaver(stage.View(), false), B_OK);
	saver.StopSaver();
	const int before = hardening::settledProcessThreads();
	ASSERT_EQ(saver.StartSaver(stage.View(), false), B_OK);
	EXPECT_EQ(hardening::processThreads(), before + threads - 1);
	saver.StopSaver();

	for (uint64_t nth = 1;; nth++) {
		const size_t heapBefore = hardening::liveHeapBytes();
		status_t status = B_ERROR;
		bool failed;
		{
			testsupport::ScopedAllocationFailure failure(nth);
			try {
				status = saver.StartSaver(stage.View(), false);
			} catch (const std::bad_alloc&) {
				ADD_FAILURE() << "allocation " << nth << ": StartSaver let std::bad_alloc out";
			}
			failed = testsupport::allocationFailed();
		}
		if (!failed) {
			EXPECT_EQ(status, B_OK);
			saver.StopSaver();
			break;
		}
		EXPECT_EQ(status, B_ERROR) << "allocation " << nth;
		EXPECT_EQ(hardening::processThreadsSettledAt(before), before)
			<< "allocation " << nth << " failed";
		saver.StopSaver();
		if (hardening::heapCountIsExact()) {
			EXPECT_EQ(hardening::liveHeapBytes(), heapBefore) << "allocation " << nth;
		}
		if (HasFailure())
			break;
	}
	stage.Window()->Unlock();
}

} // namespace

// Every allocation of a start and of the panel's construction made to fail, one at a time: a
// start then returns B_ERROR and its stop releases all it took; the panel's construction throws
// std::bad_alloc, leaves nothing in the host's view and nothing on the heap.
#include "HardeningSupport.h"
#include "SaverProbe.h"
#include "SaverStage.h"

#include <AllocationFaults.h>
#include <CountingAllocator.h>

#include <Message.h>
#include <View.h>
#include <image.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <new>

namespace {

using testsupport::ScopedAllocationFailure;

struct LoadedAddOn {
	image_id id;
	LoadedAddOn() :
		id(load_add_on(hardening::addOnPath().c_str()))
	{
	}
	~LoadedAddOn()
	{
		if (id > 0)
			unload_add_on(id);
	}
};

// Where the heap is counted exactly, a failed allocation gives back every byte; under
// LeakSanitizer nothing is left that no pointer reaches.
void
expectNothingLeaked(size_t heapBefore, size_t heapAfter, uint64_t nth)
{
	if (hardening::heapCountIsExact()) {
		EXPECT_EQ(heapAfter, heapBefore) << "allocation " << nth << " failed";
	}
	EXPECT_FALSE(hardening::leaksFound()) << "allocation " << nth << " failed";
}

// Starts with the nth allocation failing; true once a start ran without reaching the nth. The
// heap is measured before any check, since a failed check keeps its message on the heap.
bool
startFailingAt(Kiv_SS& saver, BView* view, bool preview, uint64_t nth)
{
	const size_t heapBefore = hardening::liveHeapBytes();
	status_t status = B_ERROR;
	bool threw = false;
	bool failed;
	{
		ScopedAllocationFailure failure(nth);
		try {
			status = saver.StartSaver(view, preview);
		} catch (const std::bad_alloc&) {
			threw = true;
		}
		failed = testsupport::allocationFailed();
	}
	saver.StopSaver();
	const size_t heapAfter = hardening::liveHeapBytes();
	const bool drewNothing = drawCallsOf(saver, view, 0).empty();

	EXPECT_FALSE(threw) << "allocation " << nth << ": StartSaver let std::bad_alloc out";
	EXPECT_TRUE(drewNothing) << "allocation " << nth << ": the stopped saver drew";
	expectNothingLeaked(heapBefore, heapAfter, nth);
	if (!failed) {
		EXPECT_EQ(status, B_OK) << "a start without a failure";
		return true;
	}
	EXPECT_EQ(status, B_ERROR) << "allocation " << nth << " failed";
	return false;
}

class SaverStartAllocation : public testing::TestWithParam<bool> {};

TEST_P(SaverStartAllocation, EveryFailureIsACleanError)
{
	const bool preview = GetParam();
	LoadedAddOn addOn;
	ASSERT_GT(addOn.id, 0);
	hardening::SaverStage stage(40, 30, B_RGB16);
	Kiv_SS saver(NULL, addOn.id);
	ASSERT_TRUE(stage.Window()->Lock());
	// A first start fills what the kits keep from one start to the next.
	{
		hardening::LeaksIgnored caches;
		ASSERT_EQ(saver.StartSaver(stage.View(), preview), B_OK);
		saver.StopSaver();
	}

	uint64_t nth = 1;
	while (!startFailingAt(saver, stage.View(), preview, nth) && !HasFailure())
		nth++;
	EXPECT_GT(nth, 1u) << "the start allocated nothing";
	std::printf("A %s start made %llu allocations; each failed once.\n",
		preview ? "preview" : "full", static_cast<unsigned long long>(nth - 1));

	// The bitmaps' pixel memory comes from its own allocator: each of its allocations too.
	for (int32 pixels = 1;; pixels++) {
		const size_t heapBefore = hardening::liveHeapBytes();
		const int64 made = host::bitmapAllocationCount();
		host::failBitmapAllocation(pixels);
		const status_t status = saver.StartSaver(stage.View(), preview);
		host::failBitmapAllocation(0);
		saver.StopSaver();
		const size_t heapAfter = hardening::liveHeapBytes();
		if (host::bitmapAllocationCount() - made < pixels) {
			EXPECT_EQ(status, B_OK);
			break;
		}
		EXPECT_EQ(status, B_ERROR) << "pixel allocation " << pixels;
		expectNothingLeaked(heapBefore, heapAfter, uint64_t(pixels));
		if (HasFailure())
			break;
	}
	stage.Window()->Unlock();
}

INSTANTIATE_TEST_SUITE_P(Runs, SaverStartAllocation, testing::Values(false, true),
	[](const testing::TestParamInfo<bool>& param) {
		return std::string(param.param ? "preview" : "full");
	});

TEST(PanelConstructionAllocation, EveryFailureLeavesNothingBehind)
{
	Kiv_SS saver(NULL, 1);
	const BRect bounds(0, 0, 299, 199);
	{
		hardening::LeaksIgnored fontCaches;
		BView warmUp(bounds, "preferences", B_FOLLOW_NONE, 0);
		saver.StartConfig(&warmUp);
	}

	for (uint64_t nth = 1;; nth++) {
		const size_t heapBefore = hardening::liveHeapBytes();
		bool threw = false;
		bool failed;
		int32 children;
		{
			BView host(bounds, "preferences", B_FOLLOW_NONE, 0);
			{
				ScopedAllocationFailure failure(nth);
				try {
					saver.StartConfig(&host);
				} catch (const std::bad_alloc&) {
					threw = true;
				}
				failed = testsupport::allocationFailed();
			}
			children = host.CountChildren();
		}
		const size_t heapAfter = hardening::liveHeapBytes();

		expectNothingLeaked(heapBefore, heapAfter, nth);
		if (!failed) {
			EXPECT_FALSE(threw);
			EXPECT_EQ(children, 1);
			EXPECT_GT(nth, 1u) << "the panel allocated nothing";
			std::printf("The panel made %llu allocations; each failed once.\n",
				static_cast<unsigned long long>(nth - 1));
			break;
		}
		EXPECT_TRUE(threw) << "allocation " << nth << " failed without a word";
		EXPECT_EQ(children, 0) << "allocation " << nth;
		if (HasFailure())
			break;
	}
}

// Loading the add-on with each of its allocations failing: an id, or an error and the image
// not loaded; an image loaded but not in the table could never be unloaded.
TEST(AddOnLoadAllocation, AFailureLeavesNothingLoaded)
{
	const std::string path = std::filesystem::canonical(hardening::addOnPath()).string();
	for (uint64_t nth = 1;; nth++) {
		image_id id = B_ERROR;
		bool failed;
		{
			ScopedAllocationFailure failure(nth);
			try {
				id = load_add_on(path.c_str());
			} catch (const std::bad_alloc&) {
				ADD_FAILURE() << "allocation " << nth << ": load_add_on let std::bad_alloc out";
			}
			failed = testsupport::allocationFailed();
		}
		if (id > 0)
			unload_add_on(id);
		if (!failed) {
			EXPECT_GT(id, 0);
			break;
		}
		void* stillLoaded = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
		EXPECT_EQ(stillLoaded, nullptr) << "allocation " << nth << " failed, id " << id;
		if (stillLoaded != nullptr) {
			dlclose(stillLoaded);
			dlclose(stillLoaded);
		}
		if (HasFailure())
			break;
	}
}

} // namespace

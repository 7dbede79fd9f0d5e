// Thousands of runs of one saver, previews and full runs in turn, each with a few frames: every
// start succeeds, every stop releases everything, and the process holds no more memory at the
// end than after the first runs.
#include "HardeningSupport.h"
#include "SaverProbe.h"
#include "SaverStage.h"

#include <Message.h>
#include <image.h>

#include <gtest/gtest.h>

namespace {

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

void
runOnce(Kiv_SS& saver, hardening::SaverStage& stage, bool preview, int32 frames)
{
	ASSERT_EQ(saver.StartSaver(stage.View(), preview), B_OK) << (preview ? "preview" : "full");
	for (int32 frame = 0; frame < frames; frame++)
		saver.Draw(stage.View(), frame);
	saver.StopSaver();
	ASSERT_TRUE(drawCallsOf(saver, stage.View(), 0).empty()) << "a stopped saver drew";
}

TEST(StartStopStress, AlternatingRunsLeaveTheMemoryFlat)
{
	LoadedAddOn addOn;
	ASSERT_GT(addOn.id, 0) << hardening::addOnPath();
	hardening::SaverStage stage(64, 48, B_RGB32);
	Kiv_SS saver(NULL, addOn.id);
	ASSERT_TRUE(stage.Window()->Lock());

	// The first runs fill whatever the kits and the C library keep for later.
	const int warmUp = 50;
	for (int i = 0; i < warmUp; i++) {
		runOnce(saver, stage, true, 2);
		runOnce(saver, stage, false, 3);
	}
	const size_t heapBefore = hardening::liveHeapBytes();
	const size_t residentBefore = hardening::residentBytes();

	const int64 cycles = hardening::scaled(3000);
	for (int64 i = 0; i < cycles; i++) {
		runOnce(saver, stage, true, 2);
		runOnce(saver, stage, false, 3);
		// A start without a stop in between must not leak the run it replaces.
		ASSERT_EQ(saver.StartSaver(stage.View(), i % 2 == 0), B_OK);
		ASSERT_EQ(saver.StartSaver(stage.View(), false), B_OK);
		saver.StopSaver();
		if (HasFatalFailure())
			break;
	}
	const size_t heapAfter = hardening::liveHeapBytes();
	const size_t residentAfter = hardening::residentBytes();
	stage.Window()->Unlock();

	EXPECT_EQ(heapAfter, heapBefore) << "after " << cycles << " cycles";
	// AddressSanitizer keeps freed blocks resident for a while; there the heap count says it all.
	if (!hardening::underAddressSanitizer()) {
		EXPECT_LT(residentAfter, residentBefore + (1 << 20))
			<< "resident " << residentBefore << " -> " << residentAfter;
	}
}

} // namespace

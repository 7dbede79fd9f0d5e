// The host's teardown with the panel: the window, and the panel in it, closes before the saver
// is deleted; and a panel whose building fails part-way leaves nothing behind. Run under the
// address sanitizer, which sees any use of what is gone and any leak.
#include "PanelViews.h"
#include "SaverProbe.h"

#include <Autolock.h>
#include <Message.h>

#include "CountingAllocator.h"
#include "PanelWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

namespace {

using paneltest::PanelWindow;

// A view that says when it is gone.
class Sentinel : public BView {
public:
	explicit Sentinel(bool* deleted) :
		BView(BRect(0, 0, 0, 0), "sentinel", B_FOLLOW_NONE, 0),
		fDeleted(deleted)
	{
	}
	~Sentinel() override { *fDeleted = true; }

private:
	bool* fDeleted;
};

struct Closing {
	const char* what;
	bool settleFirst; // or quit with the input still queued
};

class PanelTeardown : public testing::TestWithParam<Closing> {};

TEST_P(PanelTeardown, WindowClosesBeforeTheSaverIsDeleted)
{
	BMessage state;
	state.AddInt32("speed", 3);
	Kiv_SS* saver = new Kiv_SS(&state, 0);
	bool hostTreeDeleted = false;
	{
		PanelWindow window(BRect(0, 0, 300, 200));
		window.window()->Lock();
		window.host()->AddChild(new Sentinel(&hostTreeDeleted));
		saver->StartConfig(window.host());
		PanelViews views = PanelViews::of(window.host());
		ASSERT_TRUE(views.complete());
		views.tabs->Select(1);
		views.slider->MakeFocus(true);
		window.window()->Unlock();
		ASSERT_TRUE(window.show());
		for (int i = 0; i < 20; i++)
			window.press(B_RIGHT_ARROW);
		if (GetParam().settleFirst) {
			ASSERT_TRUE(window.settle());
		}
	}
	EXPECT_TRUE(hostTreeDeleted);
	EXPECT_FALSE(saver->IsLocked());
	int32 speed = savedSpeed(*saver);
	if (GetParam().settleFirst) {
		EXPECT_EQ(speed, 8);
	} else {
		EXPECT_GE(speed, 3);
		EXPECT_LE(speed, 8);
	}
	BMessage saved;
	EXPECT_EQ(saver->SaveState(&saved), B_OK);
	delete saver;
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelTeardown,
	testing::Values(Closing{"after_the_input", true}, Closing{"with_input_queued", false}),
	[](const testing::TestParamInfo<Closing>& param) { return std::string(param.param.what); });

// Every allocation StartConfig makes is failed once in turn: each time the failure reaches the
// caller, and the host's view is left without a panel.
TEST(PanelAllocation, FailureAnywhereLeavesTheHostsViewAlone)
{
	Kiv_SS saver(NULL, 0);
	// The first panel fills the font caches, which are not the panel's to make again.
	{
		BView warm(BRect(0, 0, 300, 200), "warm", B_FOLLOW_NONE, 0);
		saver.StartConfig(&warm);
	}
	uint64_t allocations;
	{
		BView counted(BRect(0, 0, 300, 200), "counted", B_FOLLOW_NONE, 0);
		uint64_t before = testsupport::allocationCount();
		saver.StartConfig(&counted);
		allocations = testsupport::allocationCount() - before;
		ASSERT_EQ(counted.CountChildren(), 1);
	}
	ASSERT_GT(allocations, 10u);

	for (uint64_t nth = 1; nth <= allocations; nth++) {
		BView host(BRect(0, 0, 300, 200), "host", B_FOLLOW_NONE, 0);
		{
			testsupport::ScopedAllocationFailure failure(nth);
			EXPECT_THROW(saver.StartConfig(&host), std::bad_alloc) << "allocation " << nth;
			EXPECT_TRUE(testsupport::allocationFailed()) << "allocation " << nth;
		}
		EXPECT_EQ(host.CountChildren(), 0) << "allocation " << nth;
	}

	BView host(BRect(0, 0, 300, 200), "host", B_FOLLOW_NONE, 0);
	saver.StartConfig(&host);
	EXPECT_TRUE(PanelViews::of(&host).complete());
}

} // namespace

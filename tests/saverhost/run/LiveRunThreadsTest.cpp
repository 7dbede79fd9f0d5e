// A live run on a fake display: an area per thread, resizes, layout changes, a refused start.
#include "run/LiveRun.h"

#include <Screen.h>
#include <View.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace saverhost {
namespace {

using namespace std::chrono_literals;

std::string
nameOf(const DesktopArea& area)
{
	return std::to_string(area.width) + "x" + std::to_string(area.height) + "+"
		+ std::to_string(area.x);
}

class FakeScreens;

// Counts what it shows and answers what the test tells it to, once.
class FakePresenter : public Presenter {
public:
	FakePresenter(FakeScreens& screens, const DesktopArea& area) :
		fScreens(screens),
		fArea(area)
	{
	}
	~FakePresenter() override;

	void Present(const Frame& frame, int32, bigtime_t) override
	{
		fWidth = frame.pixels.Width();
		fShown++;
	}
	PresenterAnswer Wait(bigtime_t timeout) override
	{
		std::this_thread::sleep_for(std::chrono::microseconds(timeout));
		if (fEnd)
			return PresenterAnswer::End();
		if (fRestartWidth > 0) {
			const int32 width = fRestartWidth.exchange(0);
			return PresenterAnswer::RestartAt({width, 2});
		}
		return PresenterAnswer::Go();
	}
	void Finish() override {}

	std::atomic<int> fShown{0};
	std::atomic<int32> fWidth{0};
	std::atomic<bool> fEnd{false};
	std::atomic<int32> fRestartWidth{0};

private:
	FakeScreens& fScreens;
	DesktopArea fArea;
};

// A screen of 8 x 4 whose areas the test sets; it logs the outputs it opens and that go.
class FakeScreens : public LiveDisplay {
public:
	// What a run on the areas does not ask for.
	const host::PixelBuffer& Desktop() const override { return fDesktop; }
	int32 Depth() const override { return 32; }
	int32 Frames() const override { return INT32_MAX; }
	std::unique_ptr<Presenter> PreviewOutput(int32, int32) override { return nullptr; }
	void RunPanel(BWindow*, const std::function<host::PixelBuffer()>&) override {}

	std::vector<DesktopArea> Areas() override
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fAreas;
	}
	PixelSize ScreenSize() override { return {8, 4}; }
	LiveOutput OutputFor(const DesktopArea& area, bool first) override
	{
		auto presenter = std::make_unique<FakePresenter>(*this, area);
		std::lock_guard<std::mutex> guard(fLock);
		fPresenters[nameOf(area)] = presenter.get();
		fLog.push_back("open " + nameOf(area) + (first ? " with input" : ""));
		return {std::move(presenter), {area.width, area.height}};
	}
	bool WaitForChange(bigtime_t) override
	{
		std::this_thread::sleep_for(1ms);
		std::lock_guard<std::mutex> guard(fLock);
		return std::exchange(fChanged, false);
	}

	void SetAreas(std::vector<DesktopArea> areas)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fAreas = std::move(areas);
		fChanged = true;
	}
	void Gone(const DesktopArea& area)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fPresenters.erase(nameOf(area));
		fLog.push_back("gone " + nameOf(area));
	}
	// Runs what on the output of area while it is there; false when there is none.
	template <typename What>
	bool With(const DesktopArea& area, What what)
	{
		std::lock_guard<std::mutex> guard(fLock);
		const auto found = fPresenters.find(nameOf(area));
		if (found == fPresenters.end())
			return false;
		return what(*found->second);
	}
	std::vector<std::string> Log()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fLog;
	}

private:
	host::PixelBuffer fDesktop;
	std::mutex fLock;
	std::vector<DesktopArea> fAreas;
	bool fChanged = false;
	std::map<std::string, FakePresenter*> fPresenters;
	std::vector<std::string> fLog;
};

FakePresenter::~FakePresenter()
{
	fScreens.Gone(fArea);
}

// Notes the size of the screen it sees when it starts.
class ScreenSizeSaver : public BScreenSaver {
public:
	ScreenSizeSaver(std::mutex& lock, std::vector<std::string>& seen) :
		BScreenSaver(nullptr, 0),
		fLock(lock),
		fSeen(seen)
	{
	}
	status_t StartSaver(BView*, bool) override
	{
		const BRect frame = BScreen(B_MAIN_SCREEN_ID).Frame();
		std::lock_guard<std::mutex> guard(fLock);
		fSeen.push_back(
			std::to_string(int(frame.Width() + 1)) + "x" + std::to_string(int(frame.Height() + 1)));
		SetTickSize(1000);
		return frame.Width() + 1 == fRefusedWidth ? B_ERROR : B_OK;
	}
	void Draw(BView* view, int32) override { view->FillRect(view->Bounds()); }

	int fRefusedWidth = 0;

private:
	std::mutex& fLock;
	std::vector<std::string>& fSeen;
};

bool
eventually(const std::function<bool()>& condition)
{
	const auto deadline = std::chrono::steady_clock::now() + 10s;
	while (!condition()) {
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(1ms);
	}
	return true;
}

// Two areas run at once, each with a screen of its own size; one restarts at a size its output
// asks for; an area that goes ends and gives up its output before a new one opens; the output of
// the first area alone takes input; an End on any output ends the whole run.
TEST(LiveRunThreadsTest, EveryAreaRunsOnItsOwnAndFollowsItsOutputAndTheLayout)
{
	const DesktopArea left{0, 0, 4, 4};
	const DesktopArea right{4, 0, 4, 4};
	const DesktopArea narrow{4, 0, 2, 4};
	FakeScreens screens;
	screens.SetAreas({left, right});
	std::mutex seenLock;
	std::vector<std::string> seen;
	LivePlan plan;
	plan.desktop = makePicture(8, 4, 0x204060);
	plan.makeSaver = [&] { return std::make_unique<ScreenSizeSaver>(seenLock, seen); };
	QuitRequest quit;
	std::vector<DrawnStretch> stretches;
	std::thread run([&] { stretches = runLive(screens, plan, quit); });

	const auto shown = [&](const DesktopArea& area, int frames) {
		return [&screens, area, frames] {
			return screens.With(area, [&](FakePresenter& p) { return p.fShown >= frames; });
		};
	};
	EXPECT_TRUE(eventually(shown(left, 3)));
	EXPECT_TRUE(eventually(shown(right, 3)));

	screens.With(left, [](FakePresenter& p) { return bool(p.fRestartWidth = 2); });
	EXPECT_TRUE(eventually(
		[&] { return screens.With(left, [](FakePresenter& p) { return p.fWidth == 2; }); }));

	screens.SetAreas({left, narrow});
	EXPECT_TRUE(eventually(shown(narrow, 3)));
	screens.With(narrow, [](FakePresenter& p) { return p.fEnd = true; });
	run.join();

	// The last two go together at the end, in either order.
	std::vector<std::string> log = screens.Log();
	ASSERT_EQ(log.size(), 6u);
	std::sort(log.begin() + 4, log.end());
	EXPECT_EQ(log,
		(std::vector<std::string>{"open 4x4+0 with input", "open 4x4+4", "gone 4x4+4", "open 2x4+4",
			"gone 2x4+4", "gone 4x4+0"}));
	std::sort(seen.begin(), seen.end());
	EXPECT_EQ(seen, (std::vector<std::string>{"2x2", "2x4", "4x4", "4x4"}));
	std::vector<std::string> drawn;
	for (const DrawnStretch& stretch : stretches) {
		EXPECT_TRUE(stretch.report.Started());
		EXPECT_GT(stretch.report.framesDrawn, 0);
		drawn.push_back(nameOf(stretch.area) + " at " + std::to_string(stretch.size.width) + "x"
			+ std::to_string(stretch.size.height));
	}
	std::sort(drawn.begin(), drawn.end());
	EXPECT_EQ(drawn,
		(std::vector<std::string>{"2x4+4 at 2x4", "4x4+0 at 2x2", "4x4+0 at 4x4", "4x4+4 at 4x4"}));
}

// A saver that refuses to start on one area ends the run on all of them.
TEST(LiveRunThreadsTest, ARefusedStartEndsEveryArea)
{
	FakeScreens screens;
	screens.SetAreas({{0, 0, 4, 4}, {4, 0, 2, 4}});
	std::mutex seenLock;
	std::vector<std::string> seen;
	LivePlan plan;
	plan.desktop = makePicture(8, 4, 0x204060);
	plan.makeSaver = [&] {
		auto saver = std::make_unique<ScreenSizeSaver>(seenLock, seen);
		saver->fRefusedWidth = 2;
		return saver;
	};
	QuitRequest quit;
	std::atomic<bool> returned{false};
	std::vector<DrawnStretch> stretches;
	std::thread run([&] {
		stretches = runLive(screens, plan, quit);
		returned = true;
	});
	const bool ended = eventually([&] { return returned.load(); });
	quit.Request(); // so that a run that went on does not hang the test
	run.join();

	ASSERT_TRUE(ended) << "the other area went on";
	ASSERT_EQ(stretches.size(), 2u);
	for (const DrawnStretch& stretch : stretches)
		EXPECT_EQ(stretch.report.Started(), stretch.size.width == 4) << nameOf(stretch.area);
}

} // namespace
} // namespace saverhost

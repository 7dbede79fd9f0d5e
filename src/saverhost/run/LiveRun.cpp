// A thread per area with its runner, view and saver, restarted on resizes, areas followed.
#include "run/LiveRun.h"

#include "run/HostView.h"
#include "run/MainScreen.h"
#include "run/TickPacer.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace saverhost {

namespace {

// The area's part of the desktop at the output's size; the desktop itself, wrapped, where that
// is the whole of it at its own size, so that the run's main screen is no copy.
host::PixelBuffer
partOf(const host::PixelBuffer& desktop, DesktopArea area, PixelSize screen, PixelSize size)
{
	const DesktopArea whole{0, 0, desktop.Width(), desktop.Height()};
	if (area == whole && screen.width == whole.width && screen.height == whole.height
		&& size.width == whole.width && size.height == whole.height)
		return wrapped(desktop);
	return desktopPart(desktop, area, screen.width, screen.height, size.width, size.height);
}

// One area's saver on a thread of its own, restarted at each new size its output asks for.
class AreaRun {
public:
	AreaRun(const DesktopArea& area, PixelSize screenSize, LiveOutput output, bool takesInput,
		const LivePlan& plan, std::mutex& saverLock) :
		fArea(area),
		fScreenSize(screenSize),
		fTakesInput(takesInput),
		fSize(output.size),
		fPresenter(std::move(output.presenter)),
		fOwnDesktop(std::move(output.desktop)),
		fPlan(plan),
		fSaverLock(saverLock),
		fThread([this] { Loop(); })
	{
	}
	~AreaRun() { Join(); }
	AreaRun(const AreaRun&) = delete;
	AreaRun& operator=(const AreaRun&) = delete;

	const DesktopArea& Area() const { return fArea; }
	bool TakesInput() const { return fTakesInput; }
	// Ends the run and waits for its thread.
	void Join()
	{
		fQuit.Request();
		if (fThread.joinable())
			fThread.join();
	}
	bool Done() const { return fDone.load(); }
	// The run ends everywhere: the output is gone, a person ended it there, or the saver
	// refused to start.
	bool Ended() const { return fEnded.load(); }

	// Once joined: what it drew, and what went wrong.
	std::vector<DrawnStretch>& Stretches() { return fStretches; }
	std::exception_ptr Error() const { return fError; }

private:
	void Loop()
	{
		try {
			PixelSize size = fSize;
			int32 framesLeft = fPlan.frames;
			SystemClock clock;
			for (;;) {
				const RunReport report = RunAt(size, framesLeft, clock);
				fStretches.push_back({fArea, size, report});
				framesLeft -= report.framesDrawn;
				fEnded = (report.quitEarly && !fQuit.Requested()) || !report.Started();
				if (!report.Started() || !report.restartAt || framesLeft <= 0)
					break;
				size = *report.restartAt;
			}
			fPresenter->Finish();
		} catch (...) {
			fError = std::current_exception();
		}
		fDone = true;
	}

	RunReport RunAt(PixelSize size, int32 frames, PacerClock& clock)
	{
		host::PixelBuffer part = fOwnDesktop
			? partOf(*fOwnDesktop, {0, 0, fOwnDesktop->Width(), fOwnDesktop->Height()},
				{fOwnDesktop->Width(), fOwnDesktop->Height()}, size)
			: partOf(fPlan.desktop, fArea, fScreenSize, size);
		RunPlan plan{false, frames, true, screenShowing(std::move(part), fPlan.space)};
		std::unique_ptr<BScreenSaver> saver;
		{
			std::lock_guard<std::mutex> guard(fSaverLock);
			saver = fPlan.makeSaver();
		}
		RunReport report;
		try {
			HostView view(size.width, size.height, "saverhost run");
			report = SaverRunner(clock, fQuit).Run(*saver, view, plan, *fPresenter);
		} catch (...) {
			std::lock_guard<std::mutex> guard(fSaverLock);
			saver.reset();
			throw;
		}
		std::lock_guard<std::mutex> guard(fSaverLock);
		saver.reset();
		return report;
	}

	DesktopArea fArea;
	PixelSize fScreenSize;
	bool fTakesInput;
	PixelSize fSize;
	std::unique_ptr<Presenter> fPresenter;
	std::optional<host::PixelBuffer> fOwnDesktop;
	const LivePlan& fPlan;
	std::mutex& fSaverLock;
	QuitRequest fQuit;
	std::atomic<bool> fDone{false};
	std::atomic<bool> fEnded{false};
	std::vector<DrawnStretch> fStretches;
	std::exception_ptr fError;
	// Last: the thread starts once everything it uses is there.
	std::thread fThread;
};

using AreaRuns = std::vector<std::unique_ptr<AreaRun>>;

bool
shows(const std::vector<DesktopArea>& areas, const DesktopArea& area)
{
	return std::find(areas.begin(), areas.end(), area) != areas.end();
}

} // namespace

std::vector<DrawnStretch>
runLive(LiveDisplay& screens, const LivePlan& plan, const QuitRequest& quit)
{
	std::mutex saverLock;
	std::vector<DrawnStretch> stretches;
	std::exception_ptr error;
	AreaRuns runs;

	const auto end = [&](AreaRun& run) {
		run.Join();
		for (DrawnStretch& stretch : run.Stretches())
			stretches.push_back(stretch);
		if (error == nullptr)
			error = run.Error();
	};
	const auto startFor = [&](const std::vector<DesktopArea>& areas, PixelSize screenSize) {
		for (const DesktopArea& area : areas) {
			const auto shown
				= [&](const std::unique_ptr<AreaRun>& run) { return run->Area() == area; };
			if (std::any_of(runs.begin(), runs.end(), shown))
				continue;
			const bool inputTaken = std::any_of(runs.begin(), runs.end(),
				[](const std::unique_ptr<AreaRun>& run) { return run->TakesInput(); });
			runs.push_back(std::make_unique<AreaRun>(area, screenSize,
				screens.OutputFor(area, !inputTaken), !inputTaken, plan, saverLock));
		}
	};

	try {
		startFor(screens.Areas(), screens.ScreenSize());
		for (;;) {
			const bool ended
				= std::any_of(runs.begin(), runs.end(), [](const std::unique_ptr<AreaRun>& run) {
					  return run->Ended() || (run->Done() && run->Error() != nullptr);
				  });
			const bool allDone = std::all_of(runs.begin(), runs.end(),
				[](const std::unique_ptr<AreaRun>& run) { return run->Done(); });
			if (quit.Requested() || ended || allDone)
				break;
			if (!screens.WaitForChange(kMaxSleepSlice))
				continue;
			const std::vector<DesktopArea> areas = screens.Areas();
			const PixelSize screenSize = screens.ScreenSize();
			// The areas that went or changed end first, so that their windows give up the input.
			for (auto run = runs.begin(); run != runs.end();) {
				if (shows(areas, (*run)->Area())) {
					++run;
					continue;
				}
				end(**run);
				run = runs.erase(run);
			}
			startFor(areas, screenSize);
		}
	} catch (...) {
		if (error == nullptr)
			error = std::current_exception();
	}
	for (std::unique_ptr<AreaRun>& run : runs)
		end(*run);
	runs.clear();
	if (error != nullptr)
		std::rethrow_exception(error);
	return stretches;
}

} // namespace saverhost

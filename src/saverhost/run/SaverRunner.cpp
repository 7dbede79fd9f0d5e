// One run of a saver: its start, its frames as the presenter answers, and its stop.
#include "run/SaverRunner.h"

#include <Autolock.h>
#include <Window.h>

#include <BitmapMemory.h>
#include <HostScreen.h>

#include <mutex>

namespace saverhost {

namespace {

class StopAtTheEnd {
public:
	StopAtTheEnd(BScreenSaver& saver, BWindow* window) :
		fSaver(saver),
		fWindow(window)
	{
	}
	~StopAtTheEnd()
	{
		BAutolock lock(fWindow);
		fSaver.StopSaver();
	}
	StopAtTheEnd(const StopAtTheEnd&) = delete;
	StopAtTheEnd& operator=(const StopAtTheEnd&) = delete;

private:
	BScreenSaver& fSaver;
	BWindow* fWindow;
};

// The kits have one main screen for the whole process.
std::mutex sStartLock;

} // namespace

double
RunReport::FramesPerSecond() const
{
	return elapsed > 0 ? framesDrawn * 1e6 / double(elapsed) : 0;
}

double
RunReport::MillisecondsPerDraw() const
{
	return framesDrawn > 0 ? double(drawTime) / 1000.0 / framesDrawn : 0;
}

SaverRunner::SaverRunner(PacerClock& clock, const QuitRequest& quit) :
	fClock(clock),
	fQuit(quit)
{
}

RunReport
SaverRunner::Run(BScreenSaver& saver, HostView& view, const RunPlan& plan, Presenter& presenter,
	ProgressBar* progress)
{
	RunReport report;
	// The view's canvas and the saver's bitmaps, made at its start or later, may lie in memory
	// the output shows as it is; the lending ends after StopSaver.
	host::BitmapMemorySource* memory = presenter.MemoryFor({view.Width(), view.Height()});
	if (memory != nullptr)
		view.DrawInto(*memory);
	host::BitmapMemoryScope lending(memory);
	StopAtTheEnd stop(saver, view.Window());
	{
		BAutolock lock(view.Window());
		std::lock_guard<std::mutex> turn(sStartLock);
		if (plan.screen != nullptr)
			host::setMainScreen(plan.screen);
		report.startStatus = saver.StartSaver(view.View(), plan.preview);
	}
	if (!report.Started())
		return report;

	TickPacer pacer(fClock, fQuit);
	pacer.Start();
	bigtime_t start = fClock.Now();
	for (int32 frame = 0; frame < plan.frames; frame++) {
		// The tick is asked for anew before every frame: a saver may change it as it runs.
		const bigtime_t tick = plan.paced && frame > 0 ? saver.TickSize() : 0;
		const PresenterAnswer answer = pacer.WaitForNextTick(tick, presenter);
		if (answer.kind == PresenterAnswer::Kind::Restart) {
			report.restartAt = answer.size;
			break;
		}
		if (answer.kind != PresenterAnswer::Kind::Go) {
			report.quitEarly = true;
			break;
		}
		if (frame == 0)
			start = fClock.Now();
		{
			BAutolock lock(view.Window());
			const bigtime_t before = fClock.Now();
			saver.Draw(view.View(), frame);
			report.drawTime += fClock.Now() - before;
			report.framesDrawn++;
			presenter.Present(view.Frame(), frame, saver.TickSize());
		}
		if (progress != nullptr)
			progress->Update(frame + 1);
	}
	report.elapsed = fClock.Now() - start;
	return report;
}

} // namespace saverhost

/*
 * Drives a saver from start to stop, timing its draws and passing the pixels to a sink. Starting,
 * drawing and stopping happen under the window's lock, which is released between frames. A quit
 * request ends the loop before a frame or during a paced wait, and the report keeps what was
 * achieved so far.
 */
#include "SaverRunner.h"

#include <Autolock.h>
#include <Window.h>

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

} // namespace

double
RunReport::FramesPerSecond() const
{
	// Times are in microseconds: 300 frames in 6000000 give 50.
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
SaverRunner::Run(BScreenSaver& saver, HostView& view, const RunPlan& plan, FrameSink& sink,
	ProgressBar* progress)
{
	RunReport report;
	// Declared before the start, so a refused start, a normal end and an exception from the sink
	// all reach StopSaver.
	StopAtTheEnd stop(saver, view.Window());
	{
		BAutolock lock(view.Window());
		report.startStatus = saver.StartSaver(view.View(), plan.preview);
	}
	if (!report.Started())
		return report;

	TickPacer pacer(fClock, fQuit);
	pacer.Start();
	const bigtime_t start = fClock.Now();
	for (int32 frame = 0; frame < plan.frames; frame++) {
		if (fQuit.Requested()) {
			report.quitEarly = true;
			break;
		}
		{
			BAutolock lock(view.Window());
			// Read once the lock is held, so waiting for it does not count as drawing.
			const bigtime_t before = fClock.Now();
			saver.Draw(view.View(), frame);
			report.drawTime += fClock.Now() - before;
			report.framesDrawn++;
			// Still under the lock, because the frame points into the window's own canvas.
			sink.Frame(view.Pixels(), frame, saver.TickSize());
		}
		if (progress != nullptr)
			progress->Update(frame + 1);
		// The tick is asked for anew after every frame: a saver may change it as it runs.
		if (plan.paced && frame + 1 < plan.frames && !pacer.WaitForNextTick(saver.TickSize())) {
			report.quitEarly = true;
			break;
		}
	}
	report.elapsed = fClock.Now() - start;
	return report;
}

} // namespace saverhost

// One run of a saver in a host view: the plan, the runner that drives it, and its report.
#ifndef SAVERHOST_SAVER_RUNNER_H
#define SAVERHOST_SAVER_RUNNER_H

#include "run/HostView.h"
#include "run/Presenter.h"
#include "run/ProgressBar.h"
#include "run/QuitRequest.h"
#include "run/TickPacer.h"

#include <ScreenSaver.h>

#include <memory>
#include <optional>

namespace host {
class ScreenDevice;
}

namespace saverhost {

struct RunPlan {
	RunPlan(bool isPreview, int32 frameCount, bool isPaced,
		std::shared_ptr<host::ScreenDevice> startScreen = nullptr) :
		preview(isPreview),
		frames(frameCount),
		paced(isPaced),
		screen(std::move(startScreen))
	{
	}

	bool preview = false;
	int32 frames = 1;
	bool paced = false; // one frame per tick, else as fast as the machine allows
	// The main screen the saver sees while it starts; none keeps the one there is. The starts of
	// all runners take turns, so that runners on several threads each see their own.
	std::shared_ptr<host::ScreenDevice> screen;
};

// What a run achieved.
struct RunReport {
	status_t startStatus = B_ERROR;
	int32 framesDrawn = 0;
	bigtime_t elapsed = 0;  // from the first Draw to the end of the last frame
	bigtime_t drawTime = 0; // inside Draw only
	bool quitEarly = false;
	// The presenter asked to run again at this size; the caller does so with a new view.
	std::optional<PixelSize> restartAt;

	bool Started() const { return startStatus == B_OK; }
	double FramesPerSecond() const;
	double MillisecondsPerDraw() const;
};

// Drives one run of a saver in a host view: StartSaver, then Draw with frames counting from 0,
// each frame handed to the presenter, then StopSaver, which comes even after a refused start so
// that whatever the saver prepared is released. Before every frame the runner asks the presenter
// (through the pacer) whether and when to go on; it ends early on a quit request, on the
// presenter's End, and on its Restart, which the report hands on. The runner keeps no state
// between runs: a run on several monitors has one per monitor.
class SaverRunner {
public:
	SaverRunner(PacerClock& clock, const QuitRequest& quit);

	RunReport Run(BScreenSaver& saver, HostView& view, const RunPlan& plan, Presenter& presenter,
		ProgressBar* progress = nullptr);

private:
	PacerClock& fClock;
	const QuitRequest& fQuit;
};

} // namespace saverhost

#endif

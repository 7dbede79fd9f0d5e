#ifndef SAVERHOST_SAVER_RUNNER_H
#define SAVERHOST_SAVER_RUNNER_H

#include "FrameSink.h"
#include "HostView.h"
#include "ProgressBar.h"
#include "QuitRequest.h"
#include "TickPacer.h"

#include <ScreenSaver.h>

namespace saverhost {

struct RunPlan {
	bool preview = false;
	int32 frames = 1;
	bool paced = false; // one frame per tick, else as fast as the machine allows
};

// What a run achieved.
struct RunReport {
	status_t startStatus = B_ERROR;
	int32 framesDrawn = 0;
	bigtime_t elapsed = 0;  // from the first Draw to the end of the last frame
	bigtime_t drawTime = 0; // inside Draw only
	bool quitEarly = false;

	bool Started() const { return startStatus == B_OK; }
	double FramesPerSecond() const;
	double MillisecondsPerDraw() const;
};

// Drives one run of a saver in a host view: StartSaver, then Draw with frames counting from 0,
// each frame handed to the sink, then StopSaver, which comes even after a refused start so that
// whatever the saver prepared is released.
class SaverRunner {
public:
	SaverRunner(PacerClock& clock, const QuitRequest& quit);

	RunReport Run(BScreenSaver& saver, HostView& view, const RunPlan& plan, FrameSink& sink,
		ProgressBar* progress = nullptr);

private:
	PacerClock& fClock;
	const QuitRequest& fQuit;
};

} // namespace saverhost

#endif

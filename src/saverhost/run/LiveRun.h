// A full run on a live display: a saver on every monitor at once, following the monitors.
#ifndef SAVERHOST_LIVE_RUN_H
#define SAVERHOST_LIVE_RUN_H

#include "run/LiveDisplay.h"
#include "pictures/Rgb32.h"
#include "run/QuitRequest.h"
#include "run/SaverRunner.h"

#include <GraphicsDefs.h>
#include <ScreenSaver.h>

#include <functional>
#include <memory>
#include <vector>

namespace saverhost {

struct LivePlan {
	host::PixelBuffer desktop; // as it was when the display was opened; may wrap the display's
	color_space space = B_RGB32;
	int32 frames = INT32_MAX;
	// A saver of its own for every run; called from the run's thread, one call at a time.
	std::function<std::unique_ptr<BScreenSaver>()> makeSaver;
};

// One stretch of a live run: an area of the desktop drawn at one size until the run ended or
// the output asked to restart at another.
struct DrawnStretch {
	DesktopArea area;
	PixelSize size;
	RunReport report;
};

// Shows a saver on every area of the display at once, each on a thread of its own with a
// runner, a view and a saver of its own that sees its area of the desktop scaled to the output's
// size. An output that changes size restarts its saver at the new size; when the areas change,
// the savers of areas that went or changed end and new areas get theirs. The run ends with a
// quit request, the frames asked for, when a person ends it on any output, or when a saver
// refuses to start (its stretch says so). The stretches come in the order they ended.
std::vector<DrawnStretch> runLive(
	LiveDisplay& screens, const LivePlan& plan, const QuitRequest& quit);

} // namespace saverhost

#endif

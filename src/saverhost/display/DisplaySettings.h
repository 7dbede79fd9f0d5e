// What a live display is asked to show and how, as the command line decided it.
#ifndef SAVERHOST_DISPLAY_SETTINGS_H
#define SAVERHOST_DISPLAY_SETTINGS_H

#include <SupportDefs.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

namespace saverhost {

// Where a full run shows.
enum class RunPlace {
	EveryMonitor, // a window over each monitor (output), following them as they change
	OwnWindow,    // one ordinary window of ours
	RootWindow,   // X: the root window itself
	GivenWindow   // X: the window of DisplaySettings::windowId, handed over by its owner
};

struct DisplaySettings {
	std::string title;          // of the windows and surfaces: the add-on's file name
	int32 frames = INT32_MAX;   // of a full run; INT32_MAX: until it is ended
	std::optional<int32> depth; // the run's screen depth; empty: the one nearest the display's
	RunPlace place = RunPlace::EveryMonitor;
	uint32_t windowId = 0; // for RunPlace::GivenWindow
	bool fps = false;      // the frame-rate overlay over a full run's frames
};

} // namespace saverhost

#endif

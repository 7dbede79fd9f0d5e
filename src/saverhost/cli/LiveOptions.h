#ifndef SAVERHOST_LIVE_OPTIONS_H
#define SAVERHOST_LIVE_OPTIONS_H

#include "cli/CommandLine.h"
#include "addon/DefaultAddOn.h"

#include <SupportDefs.h>

#include <climits>
#include <string>

namespace saverhost {

// What the X and the Wayland display read of the command line alike.

// Whether the command writes files or only prints, so that no display shows it.
inline bool
writesFilesOnly(const Options& options)
{
	return options.command == Command::Settings || !options.out.empty()
		|| !options.framesDir.empty()
		|| (options.command == Command::Config && !options.settings.empty());
}

// The title of the windows and surfaces that show the add-on: its file's name.
inline std::string
windowTitle(const Options& options)
{
	return addOnOrDefault(options.addOn).filename().string();
}

// --frames when given; else a live run lasts until it is ended.
inline int32
liveFrames(const Options& options)
{
	return options.framesGiven ? options.frames : INT32_MAX;
}

} // namespace saverhost

#endif

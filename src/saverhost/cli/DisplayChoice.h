// Where a command shows: the X display, a Wayland compositor or only files, and what the
// display is asked to do.
#ifndef SAVERHOST_DISPLAY_CHOICE_H
#define SAVERHOST_DISPLAY_CHOICE_H

#include "cli/CommandLine.h"
#include "display/DisplaySettings.h"
#include "run/LiveDisplay.h"

#include <memory>

namespace saverhost {

enum class Shown { InFiles, OnX11, OnWayland };

// Files only for settings, for --out or --frames-dir, and for config --set without a panel
// picture asked of the display. Else the Wayland compositor for --wayland, or when
// WAYLAND_DISPLAY is set and no X window is handed over (--root, --window-id); else the X
// display for DISPLAY or an XScreenSaver option; else files. The parser has already refused an
// X or Wayland option given together with a file output.
Shown chooseDisplay(const Options& options);

// Makes the X display that --display names the one DISPLAY names, for our connection and for
// the helpers a run starts (XScreenSaver's image helper), as XScreenSaver's programs take it.
// Called before any thread starts.
void useDisplayNamed(const Options& options);

// The display's settings from the command line. Throws Failure when --root finds in
// XSCREENSAVER_WINDOW something that is not a window id.
DisplaySettings displaySettingsFor(const Options& options);

// The chosen display, opened; it grabs the desktop at once, before any window of ours covers it.
// Null for files.
std::unique_ptr<LiveDisplay> openDisplay(const Options& options, Shown shown);

} // namespace saverhost

#endif

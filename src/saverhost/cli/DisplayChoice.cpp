// The choice between the X display, a Wayland compositor and files, and the display's settings.
#include "cli/DisplayChoice.h"

#include "addon/DefaultAddOn.h"
#include "display/wayland/WaylandDisplay.h"
#include "display/x11/X11Display.h"
#include "run/QuitRequest.h"
#include "support/Failure.h"

#include <cerrno>
#include <cstdlib>

namespace saverhost {

namespace {

// XScreenSaver's daemon names the window it hands over in this variable, with --root.
constexpr const char* kDaemonWindowVariable = "XSCREENSAVER_WINDOW";

const char*
variable(const char* name)
{
	const char* value = std::getenv(name);
	return value != nullptr && *value != '\0' ? value : nullptr;
}

// The command writes files or only prints, so that no display shows it.
bool
writesFilesOnly(const Options& options)
{
	return options.command == Command::Settings || options.command == Command::XScreenSaverInstall
		|| !options.out.empty() || !options.framesDir.empty()
		|| (options.command == Command::Config && !options.settings.empty());
}

uint32_t
windowIdFrom(const std::string& text, const char* origin)
{
	const std::optional<uint32_t> id = parseWindowId(text);
	if (!id)
		throw Failure(std::string(origin) + ": '" + text + "' is not a window id");
	return *id;
}

} // namespace

Shown
chooseDisplay(const Options& options)
{
	if (writesFilesOnly(options))
		return Shown::InFiles;
	// A window handed over by XScreenSaver is an X window whatever else is running, and so is
	// the display named on the line.
	const bool handedXWindow
		= options.root || !options.windowId.empty() || !options.display.empty();
	if (options.wayland || (!handedXWindow && variable("WAYLAND_DISPLAY") != nullptr))
		return Shown::OnWayland;
	if (handedXWindow || options.window || variable("DISPLAY") != nullptr)
		return Shown::OnX11;
	return Shown::InFiles;
}

void
useDisplayNamed(const Options& options)
{
	if (!options.display.empty() && setenv("DISPLAY", options.display.c_str(), 1) != 0)
		throw Failure("cannot use the X display '" + options.display + "': " + systemError(errno));
}

DisplaySettings
displaySettingsFor(const Options& options)
{
	DisplaySettings settings;
	settings.title = addOnOrDefault(options.addOn).filename().string();
	if (options.framesGiven)
		settings.frames = options.frames;
	if (options.depthGiven)
		settings.depth = options.depth;
	settings.fps = options.fps;
	if (!options.windowId.empty()) {
		settings.place = RunPlace::GivenWindow;
		settings.windowId = windowIdFrom(options.windowId, "--window-id");
	} else if (options.root) {
		const char* daemonWindow = variable(kDaemonWindowVariable);
		settings.place = daemonWindow != nullptr ? RunPlace::GivenWindow : RunPlace::RootWindow;
		if (daemonWindow != nullptr)
			settings.windowId = windowIdFrom(daemonWindow, kDaemonWindowVariable);
	} else if (options.window) {
		settings.place = RunPlace::OwnWindow;
	}
	return settings;
}

std::unique_ptr<LiveDisplay>
openDisplay(const Options& options, Shown shown)
{
	switch (shown) {
		case Shown::OnWayland:
			return std::make_unique<WaylandDisplay>(
				displaySettingsFor(options), signalQuitRequest());
		case Shown::OnX11:
			return std::make_unique<X11Display>(displaySettingsFor(options), signalQuitRequest());
		case Shown::InFiles:
			break;
	}
	return nullptr;
}

} // namespace saverhost

// What a command line asks that the commands cannot do, or that would do nothing.
#include "cli/UsageChecks.h"

#include "cli/OptionRange.h"
#include "support/TextNumbers.h"

#include <cmath>
#include <optional>

namespace saverhost {

namespace {

// Judges a parsed command line as a whole: a check returns one line of explanation, or an empty
// string when it finds nothing. One check looks for contradictions in the options alone, one
// compares --set numbers with the ranges in the add-on's option file, and one uses the caller's
// onDisplay to find options without effect. A check stops at its first finding, so the order of
// its tests decides which message the person sees.
std::string
forRun(const Options& options, bool onDisplay)
{
	if (onDisplay) {
		if (!options.screen.empty())
			return "--screen is the picture a run written to files copies; on a display the "
				   "saver copies the real screen";
		if (options.sizeGiven)
			return "--size is the view of a run written to files; on a display the run takes "
				   "the size of its window";
		if (options.realtime)
			return "--realtime paces a run written to files; on a display a run always goes "
				   "at the saver's tick";
		return "";
	}
	// Reached only when the run does not show on a display; there both options would decide the
	// size of the view.
	if (!options.screen.empty() && options.sizeGiven)
		return "--size cannot go with --screen: the run's view takes the size of the picture";
	// With a file target the frames go to files; without one, the missing display is why --fps has
	// nothing to draw over.
	if (options.fps)
		return !options.out.empty() || !options.framesDir.empty()
			? "--fps draws over the frames on a display, not in files"
			: "--fps draws over the frames on a display, and neither DISPLAY nor WAYLAND_DISPLAY "
			  "is set";
	return "";
}

} // namespace

std::string
conflictingOptions(const Options& options)
{
	const bool filesOut = !options.out.empty() || !options.framesDir.empty();
	const bool xOption
		= options.root || options.window || !options.windowId.empty() || !options.display.empty();
	if (xOption && filesOut)
		return "--root, --window, --window-id and --display show the saver on the X display; they "
			   "cannot be combined with --out or --frames-dir";
	if (options.wayland && filesOut)
		return "--wayland shows the saver on the Wayland compositor; it cannot be combined with "
			   "--out or --frames-dir";
	// --window is left out of this test, so --wayland together with --window passes.
	if (options.wayland && (options.root || !options.windowId.empty() || !options.display.empty()))
		return "--root, --window-id and --display are for the X display; they cannot be combined "
			   "with --wayland";
	return "";
}

std::string
settingOutsideRange(const Options& options, const OptionFile& file)
{
	if (options.command != Command::Run && options.command != Command::Preview)
		return "";
	for (const Setting& setting : options.settings) {
		const std::optional<double> given = numberIn<double>(setting.value);
		// Text that is no number, an infinity or a NaN cannot be compared with a range, so it is
		// passed over.
		if (!given || !std::isfinite(*given))
			continue;
		for (const AddOnOption& option : file.options) {
			// Options are matched by the entry they set, not by their spelling, and the search
			// goes on after a value within range, since several options may name one entry.
			if (option.kind != AddOnOption::Kind::Value || !option.number
				|| option.entry != setting.name)
				continue;
			const std::string outside = outsideRange(option, *given, setting.value);
			if (!outside.empty())
				return "--set " + setting.name + "=" + setting.value + ": " + outside;
		}
	}
	return "";
}

std::string
optionWithoutEffect(const Options& options, bool onDisplay)
{
	switch (options.command) {
		case Command::Run:
			return forRun(options, onDisplay);
		case Command::Preview:
			if (onDisplay && !options.screen.empty())
				return "--screen is the picture a preview written to a file copies; on a "
					   "display the saver copies the real screen";
			if (!onDisplay && options.out.empty())
				return "preview has nowhere to go: neither DISPLAY nor WAYLAND_DISPLAY is set to "
					   "show it, and no --out FILE.png is given to write it";
			return "";
		case Command::Config:
			if (onDisplay || !options.out.empty())
				return "";
			// A --set gives config something to do without a display or a picture, so only a line
			// without one is refused here.
			if (options.settings.empty())
				return "config has nowhere to go: neither DISPLAY nor WAYLAND_DISPLAY is set to "
					   "show the panel, and neither --out FILE.png nor --set NAME=VALUE is given";
			if (!options.tab.empty() || options.sizeGiven)
				return "--tab and --size choose what the panel's picture shows; give --out "
					   "FILE.png to write it";
			return "";
		case Command::Settings:
		case Command::XScreenSaverInstall:
			return "";
	}
	return "";
}

} // namespace saverhost

// The command line as options: the commands, their settings and outputs, and the exit codes.
#ifndef SAVERHOST_COMMAND_LINE_H
#define SAVERHOST_COMMAND_LINE_H

#include "addon/StateSettings.h"
#include "support/PixelSize.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace saverhost {

struct OptionFile;

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

enum class Command { Run, Preview, Config, Settings, XScreenSaverInstall };

// Everything a person can ask for on the command line, after parsing and checking.
struct Options {
	Command command = Command::Run;
	std::filesystem::path addOn; // empty: the default add-on beside the program
	bool quiet = false;
	std::filesystem::path screen; // empty: the built-in desktop
	PixelSize size;               // the command's default unless given
	int32_t depth = 32;
	int32_t frames = 300;
	std::filesystem::path out;
	std::filesystem::path framesDir;
	bool realtime = false;
	// run and preview: entries of the state handed to the add-on for this run only; config: the
	// panel's controls to move, by view name, in the order given.
	std::vector<Setting> settings;
	bool reset = false; // settings: remove the stored settings
	std::string tab;    // config: the label of the tab to show; empty: the one the panel opens with
	// The X display, with the options of every XScreenSaver program: the root window (or the
	// one the daemon hands over), an ordinary window, a window by id, the frame-rate overlay.
	bool root = false;
	bool window = false;
	std::string windowId;
	bool fps = false;
	std::string display; // empty: the one DISPLAY names
	// The Wayland compositor, even when WAYLAND_DISPLAY does not name one.
	bool wayland = false;
	// Whether --frames, --size and --depth were given rather than left at their defaults.
	bool framesGiven = false;
	bool sizeGiven = false;
	bool depthGiven = false;
};

struct ParsedCommandLine {
	std::optional<Options> options; // empty when there is nothing to run
	int exitCode = kExitSuccess;    // then: 0 after --help or --version, kExitUsage on a mistake
};

// Parses the arguments; prints help, the version or the mistake itself. The add-on's option
// file, beside the add-on image, adds the options its XScreenSaver program takes (such as
// -name VALUE) as spellings of --set for run and preview; a damaged one is a failure. Started
// under another name than saverhost, the add-on is the one whose option file names that program.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv);
// The same with the add-on's options given; null for an add-on without an option file.
ParsedCommandLine parseCommandLine(
	int argc, const char* const* argv, const OptionFile* addOnOptions);

// Declares the program's commands and options on app, each bound to its field of options: what
// the parser reads, --help prints and the manual page lists. addOnOptions, when given, adds the
// add-on's own options to the help of run and preview.
void describeCommandLine(CLI::App& app, Options& options, const OptionFile* addOnOptions);

// An X window id as --window-id and XScreenSaver's daemon give it: decimal or 0x hex, never 0.
std::optional<uint32_t> parseWindowId(const std::string& text);

} // namespace saverhost

#endif

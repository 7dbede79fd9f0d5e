#ifndef SAVERHOST_COMMAND_LINE_H
#define SAVERHOST_COMMAND_LINE_H

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace saverhost {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

inline constexpr const char* kVersionText = "saverhost 1.0.0";

enum class Command { Run, Preview, Config, Settings };

struct PixelSize {
	int32_t width = 0;
	int32_t height = 0;
};

// Everything a person can ask for on the command line, after parsing and checking.
struct Options {
	Command command = Command::Run;
	std::filesystem::path addOn; // empty: the default add-on beside the program
	bool quiet = false;
	std::filesystem::path screen; // empty: the built-in desktop
	PixelSize size;               // the command's default unless given
	int32_t depth = 32;
	int32_t frames = 300;
	std::optional<int32_t> speed;
	std::filesystem::path out;
	std::filesystem::path framesDir;
	bool realtime = false;
	std::string tab; // empty: the page the panel opens with
	std::optional<int32_t> setSpeed;
	// The X display, with the options of every XScreenSaver program: the root window (or the
	// one the daemon hands over), an ordinary window, a window by id, the frame-rate overlay.
	bool root = false;
	bool window = false;
	std::string windowId;
	bool fps = false;
	// Whether --frames and --depth were given rather than left at their defaults.
	bool framesGiven = false;
	bool depthGiven = false;
};

struct ParsedCommandLine {
	std::optional<Options> options; // empty when there is nothing to run
	int exitCode = kExitSuccess;    // then: 0 after --help or --version, kExitUsage on a mistake
};

// Parses the arguments; prints help, the version or the mistake itself.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

// An X window id as --window-id and XScreenSaver's daemon give it: decimal or 0x hex, never 0.
std::optional<uint32_t> parseWindowId(const std::string& text);

} // namespace saverhost

#endif

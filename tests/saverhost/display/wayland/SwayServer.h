// A sway compositor of its own for one test, headless or in X windows, showing a test desktop.
#ifndef SAVERHOST_TESTS_WAYLAND_SWAY_SERVER_H
#define SAVERHOST_TESTS_WAYLAND_SWAY_SERVER_H

#include "ChildProcess.h"
#include "pictures/Rgb32.h"

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The account sway runs as: the test's own, or from root the one scripts/test-user.sh makes.
struct TestAccount {
	std::optional<uid_t> user;
	std::optional<gid_t> group;
};
TestAccount swayAccount();

class XvfbServer;

// Where sway's outputs are: headless (HEADLESS-1, ...), or windows on a virtual X server of
// their own (X11-1, ...), which can be closed as a monitor is unplugged; the headless outputs
// of Debian's sway 1.7 can only be added.
enum class SwayOutputs { Headless, XWindows };

// How an output lies on the desk: its scale and sway's transform ("90", "flipped-270", ...).
struct OutputLook {
	int scale = 1;
	std::string transform = "normal";
};

// Debian's sway as a compositor of its own for one test, without a GPU or input devices, its
// first output showing the desktop picture in the middle. An output's picture has its pixels as
// they lie on the desk: its mode is the picture's size, turned back for a quarter turn. Sway refuses to run
// as root: from root it runs as the test account that scripts/test-user.sh makes. Throws
// std::runtime_error, with the reason, when it cannot start.
class SwayServer {
public:
	explicit SwayServer(const host::PixelBuffer& desktop,
		SwayOutputs outputs = SwayOutputs::Headless, const OutputLook& look = {});
	SwayServer(const host::PixelBuffer& desktop, const OutputLook& look) :
		SwayServer(desktop, SwayOutputs::Headless, look)
	{
	}
	// An output of that size in one colour.
	SwayServer(int width, int height, const OutputLook& look = {});
	~SwayServer();
	SwayServer(const SwayServer&) = delete;
	SwayServer& operator=(const SwayServer&) = delete;

	// What a client of this compositor needs in its environment.
	std::vector<std::string> Environment() const;
	const std::filesystem::path& Folder() const { return fFolder; }
	// The compositor's socket by its full path.
	std::filesystem::path Socket() const { return fFolder / fSocket; }

	// Runs swaymsg with the arguments; its output, or std::runtime_error when it fails.
	std::string Message(const std::vector<std::string>& args) const;
	// The same, whether sway carried it out: a command with criteria fails when nothing matches.
	bool Succeeds(const std::vector<std::string>& args) const;
	// Adds an output of that size showing the picture; its name.
	std::string AddOutput(const host::PixelBuffer& desktop, const OutputLook& look = {});
	// The same, at once, as a monitor is plugged in: the output comes with its size and picture,
	// and the call does not wait for them to show.
	std::string PlugOutput(const host::PixelBuffer& desktop);
	// Gives the output a new scale or turn.
	void SetLook(const std::string& name, const OutputLook& look);
	// Takes the output away, as a monitor is unplugged.
	void UnplugOutput(const std::string& name);
	// The name of the output that the index-th (from 1) one added gets.
	std::string OutputName(int index) const;
	// What the output shows now (the first output by default), by grim, at the output's scale.
	host::PixelBuffer Screenshot(const std::string& output = "") const;

private:
	// Runs a program of the test as a client of the compositor; its exit code.
	int Run(const std::vector<std::string>& argv, const std::filesystem::path& output) const;
	std::filesystem::path WritePicture(const host::PixelBuffer& desktop, const std::string& name);
	// Sway's configuration of an output that shows desktop as look says.
	std::vector<std::string> OutputCommand(const std::string& name,
		const host::PixelBuffer& desktop, const std::filesystem::path& background,
		const OutputLook& look);

	std::unique_ptr<XvfbServer> fWindows; // the X server that the outputs are windows on
	std::filesystem::path fFolder;        // the runtime folder, the configuration and the pictures
	std::unique_ptr<ChildProcess> fSway;
	std::string fSocket;
	std::filesystem::path fIpcSocket;
	int fOutputs = 0;
	std::map<std::string, int> fScales; // of the outputs, as configured
};

#endif

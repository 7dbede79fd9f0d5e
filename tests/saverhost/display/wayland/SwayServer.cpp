// sway started with a config of ours in a private folder, its outputs set and driven by swaymsg.
#include "SwayServer.h"

#include "LiveFixtures.h"
#include "pictures/PictureFiles.h"
#include "ScreenPictures.h"
#include "XvfbServer.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

using host::PixelBuffer;
using namespace std::chrono_literals;

namespace {

// Runs a private sway inside a fresh temporary folder that serves as its runtime directory, home,
// configuration store and log location. The constructor returns only after both sockets exist and
// a screenshot of the first output equals the requested picture. Later operations start
// short-lived clients, swaymsg to change the compositor and grim to copy an output, and read their
// results from files in the same folder. The output count decides the next output's name, and the
// recorded scales decide how screenshots are taken, so both must follow each change made to the
// outputs.
constexpr const char* kTestAccount = "kiv-test";
constexpr auto kStartTimeout = 15s;

std::filesystem::path
makePrivateFolder()
{
	std::string pattern = std::filesystem::temp_directory_path() / "saverhost-sway-XXXXXX";
	if (mkdtemp(pattern.data()) == nullptr)
		throw std::runtime_error("cannot make a folder for sway");
	return pattern;
}

// The owner changes only when an account is given, that is, when the test runs as root. The mode
// is set explicitly, so the caller's umask has no say in whether sway can read the file.
void
giveTo(const std::filesystem::path& path, const TestAccount& account, mode_t mode)
{
	if (account.user && chown(path.c_str(), *account.user, *account.group) != 0)
		throw std::runtime_error("cannot give " + path.string() + " to the test account");
	if (chmod(path.c_str(), mode) != 0)
		throw std::runtime_error("cannot set the mode of " + path.string());
}

// The compositor's socket, once it has made one.
std::string
socketIn(const std::filesystem::path& folder, const std::string& prefix)
{
	std::error_code error;
	for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
		const std::string name = entry.path().filename().string();
		// The type check matters as well as the prefix: libwayland puts a lock file such as
		// wayland-1.lock beside its socket, and that name starts the same way.
		if (name.rfind(prefix, 0) == 0 && entry.is_socket())
			return name;
	}
	return "";
}

ChildProcess::Options
clientOptions(const std::vector<std::string>& environment, const std::filesystem::path& output)
{
	ChildProcess::Options options;
	options.environment = environment;
	options.unset = {"DISPLAY"};
	options.output = output;
	return options;
}

} // namespace

// Both fields stay empty for an ordinary user, which leaves ownership and the child's identity
// unchanged.
TestAccount
swayAccount()
{
	if (getuid() != 0)
		return {};
	const passwd* account = getpwnam(kTestAccount);
	if (account == nullptr)
		throw std::runtime_error(std::string("running as root, and there is no account ")
			+ kTestAccount + " to run sway as: run scripts/test-user.sh");
	return {account->pw_uid, account->pw_gid};
}

SwayServer::SwayServer(
	const host::PixelBuffer& desktop, SwayOutputs outputs, const OutputLook& look) :
	fWindows(outputs == SwayOutputs::XWindows ? std::make_unique<XvfbServer>(640, 480) : nullptr),
	fFolder(makePrivateFolder())
{
	const TestAccount account = swayAccount();
	giveTo(fFolder, account, 0700);
	const std::filesystem::path background = WritePicture(desktop, "desktop-1.png");
	const std::filesystem::path config = fFolder / "sway.config";
	{
		// The inner block closes the stream, so the configuration is completely written before
		// sway is started on it.
		std::ofstream out(config);
		for (const std::string& word : OutputCommand(OutputName(1), desktop, background, look))
			out << word << " ";
		out << "\nxwayland disable\n"
			<< "default_border none\n";
	}
	giveTo(config, account, 0644);

	ChildProcess::Options options;
	options.environment = {"XDG_RUNTIME_DIR=" + fFolder.string(), "HOME=" + fFolder.string(),
		"WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"};
	// Inherited values would point at the desktop or the settings of whoever runs the test.
	options.unset = {"WAYLAND_DISPLAY", "SWAYSOCK", "XDG_CONFIG_HOME"};
	if (fWindows != nullptr) {
		// Sway names its windows and asks to hear of their closing with atoms that it takes
		// only when the server has them, as a desktop's server would.
		for (const char* atom : {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_NAME", "UTF8_STRING"})
			XInternAtom(fWindows->Dpy(), atom, False);
		XSync(fWindows->Dpy(), False);
		options.environment.insert(
			options.environment.end(), {"WLR_BACKENDS=x11", fWindows->Environment()});
	} else {
		options.environment.push_back("WLR_BACKENDS=headless");
		options.unset.push_back("DISPLAY");
	}
	options.output = fFolder / "sway.log";
	options.user = account.user;
	options.group = account.group;
	fSway = std::make_unique<ChildProcess>(
		std::vector<std::string>{"sway", "-c", config.string()}, options);
	// Counts the output that sway's backend makes at startup; create_output adds the ones after
	// it.
	fOutputs = 1;

	// One deadline covers both waits below: the time spent on the sockets is taken from the time
	// left for the picture.
	const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
	while (fSocket.empty() || fIpcSocket.empty()) {
		if (!fSway->Running() || std::chrono::steady_clock::now() > deadline)
			throw std::runtime_error("sway did not start: " + textOf(fFolder / "sway.log"));
		std::this_thread::sleep_for(20ms);
		// Only the name is kept here, because clients resolve WAYLAND_DISPLAY against
		// XDG_RUNTIME_DIR. The IPC socket is stored with its full path, as SWAYSOCK needs it.
		fSocket = socketIn(fFolder, "wayland-");
		const std::string ipc = socketIn(fFolder, "sway-ipc.");
		if (!ipc.empty())
			fIpcSocket = fFolder / ipc;
	}
	// The background is drawn by a client of sway's own, a moment after it starts.
	for (;;) {
		// A failed grim counts as not ready yet, so an exception leads to another try until the
		// deadline.
		try {
			if (samePixels(Screenshot(), desktop))
				break;
		} catch (const std::exception&) {
		}
		if (std::chrono::steady_clock::now() > deadline)
			throw std::runtime_error(
				"sway never showed the desktop picture: " + textOf(fFolder / "sway.log"));
		std::this_thread::sleep_for(50ms);
	}
}

SwayServer::SwayServer(int width, int height, const OutputLook& look) :
	SwayServer(saverhost::makePicture(width, height, 0x336699), SwayOutputs::Headless, look)
{
}

// Sway must go before its folder is removed and before the X server that holds its windows. The
// explicit reset is needed because members are destroyed only after this body, which would be too
// late for the folder. Removal errors are dropped, since a destructor must not throw.
SwayServer::~SwayServer()
{
	fSway.reset();
	std::error_code ignored;
	std::filesystem::remove_all(fFolder, ignored);
	fWindows.reset();
}

std::string
SwayServer::OutputName(int index) const
{
	return (fWindows != nullptr ? "X11-" : "HEADLESS-") + std::to_string(index);
}

std::vector<std::string>
SwayServer::Environment() const
{
	return {"XDG_RUNTIME_DIR=" + fFolder.string(), "WAYLAND_DISPLAY=" + fSocket,
		"SWAYSOCK=" + fIpcSocket.string()};
}

std::filesystem::path
SwayServer::WritePicture(const host::PixelBuffer& desktop, const std::string& name)
{
	const std::filesystem::path path = fFolder / name;
	saverhost::writePng(path, desktop);
	giveTo(path, swayAccount(), 0644);
	return path;
}

// Deletes the earlier output first, so that the text read afterwards belongs to this run. A
// nonzero exit is returned to the caller, while a client still running after ten seconds raises an
// exception.
int
SwayServer::Run(const std::vector<std::string>& argv, const std::filesystem::path& output) const
{
	std::error_code ignored;
	std::filesystem::remove(output, ignored);
	ChildProcess client(argv, clientOptions(Environment(), output));
	const std::optional<int> status = client.Wait(10s);
	if (!status)
		throw std::runtime_error(argv[0] + " did not end");
	return exitCodeOf(*status);
}

// Relies on Succeeds leaving swaymsg's text in swaymsg.txt, which holds the reason after a failure
// and the answer after a success. The next command replaces it.
std::string
SwayServer::Message(const std::vector<std::string>& args) const
{
	if (!Succeeds(args))
		throw std::runtime_error("swaymsg failed: " + textOf(fFolder / "swaymsg.txt"));
	return textOf(fFolder / "swaymsg.txt");
}

bool
SwayServer::Succeeds(const std::vector<std::string>& args) const
{
	std::vector<std::string> argv = {"swaymsg", "-s", fIpcSocket.string()};
	argv.insert(argv.end(), args.begin(), args.end());
	return Run(argv, fFolder / "swaymsg.txt") == 0;
}

std::vector<std::string>
SwayServer::OutputCommand(const std::string& name, const host::PixelBuffer& desktop,
	const std::filesystem::path& background, const OutputLook& look)
{
	// A quarter turn swaps the sides, flipped or not. A desktop of 180x240 with transform "90"
	// gets the mode 240x180, which shows as 180x240 once turned.
	const bool turned = look.transform.find("90") != std::string::npos
		|| look.transform.find("270") != std::string::npos;
	const int width = turned ? desktop.Height() : desktop.Width();
	const int height = turned ? desktop.Width() : desktop.Height();
	// Recorded while the command is being built, so building one for an output already changes how
	// Screenshot copies it.
	fScales[name] = look.scale;
	return {"output", name, "resolution", std::to_string(width) + "x" + std::to_string(height),
		"scale", std::to_string(look.scale), "transform", look.transform, "bg", background.string(),
		"center"};
}

// The mode is not part of the command, so it stays as it was: an output of 240x180 turned by "90"
// then shows 180x240. The scale is recorded only once sway has accepted it.
void
SwayServer::SetLook(const std::string& name, const OutputLook& look)
{
	Message({"output", name, "scale", std::to_string(look.scale), "transform", look.transform});
	fScales[name] = look.scale;
}

std::string
SwayServer::AddOutput(const host::PixelBuffer& desktop, const OutputLook& look)
{
	Message({"create_output"});
	fOutputs++;
	const std::string name = OutputName(fOutputs);
	const std::filesystem::path background
		= WritePicture(desktop, "desktop-" + std::to_string(fOutputs) + ".png");
	Message(OutputCommand(name, desktop, background, look));
	const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
	for (;;) {
		try {
			if (samePixels(Screenshot(name), desktop))
				return name;
		} catch (const std::exception&) {
		}
		if (std::chrono::steady_clock::now() > deadline)
			throw std::runtime_error("the new output " + name + " never showed its picture");
		std::this_thread::sleep_for(50ms);
	}
}

// Configures the next name before that output exists, then creates it. With one output so far, the
// settings go to number 2, and the count becomes 2 only after create_output succeeds.
std::string
SwayServer::PlugOutput(const host::PixelBuffer& desktop)
{
	const std::string name = OutputName(fOutputs + 1);
	const std::filesystem::path background
		= WritePicture(desktop, "desktop-" + std::to_string(fOutputs + 1) + ".png");
	// Sway keeps the configuration of an output it does not have yet for when it comes.
	Message(OutputCommand(name, desktop, background, {}));
	Message({"create_output"});
	fOutputs++;
	return name;
}

// Leaves the output count alone, so a name is not handed out again: after number 2 is unplugged,
// the next output is number 3.
void
SwayServer::UnplugOutput(const std::string& name)
{
	if (fWindows == nullptr) {
		Message({"output", name, "unplug"});
		return;
	}
	// Sway ends the output whose window is closed, as it ends an unplugged monitor.
	Display* display = fWindows->Dpy();
	const Atom title = XInternAtom(display, "_NET_WM_NAME", False);
	const std::string wanted = "wlroots - " + name;
	Window root = None;
	Window parent = None;
	Window* children = nullptr;
	unsigned count = 0;
	XQueryTree(display, fWindows->Root(), &root, &parent, &children, &count);
	std::vector<Window> found;
	for (unsigned i = 0; i < count; i++) {
		Atom type = None;
		int format = 0;
		unsigned long items = 0;
		unsigned long after = 0;
		unsigned char* data = nullptr;
		// The length is in units of four bytes, so up to 256 bytes of title are read. Xlib adds a
		// zero byte after the data, which lets it be compared as a C string; a window without the
		// property yields null and is passed over.
		XGetWindowProperty(display, children[i], title, 0, 64, False, AnyPropertyType, &type,
			&format, &items, &after, &data);
		if (data != nullptr && reinterpret_cast<const char*>(data) == wanted)
			found.push_back(children[i]);
		if (data != nullptr)
			XFree(data);
	}
	if (children != nullptr)
		XFree(children);
	// Exactly one match is required, so that a missing or ambiguous title closes no window.
	if (found.size() != 1)
		throw std::runtime_error("no window shows the output " + name);
	sendDeleteWindow(display, found[0]);
}

host::PixelBuffer
SwayServer::Screenshot(const std::string& which) const
{
	const std::string output = which.empty() ? OutputName(1) : which;
	const std::filesystem::path shot = fFolder / ("shot-" + output + ".png");
	// grim's own scale is the largest of all the outputs'.
	const auto scaled = fScales.find(output);
	// An output without a recorded scale is copied at 1. At scale 2, a mode of 240x180 covers
	// 120x90 in the layout, and asking grim for 2 brings back all 240x180 pixels.
	const std::string scale = std::to_string(scaled != fScales.end() ? scaled->second : 1);
	if (Run({"grim", "-t", "png", "-l", "0", "-s", scale, "-o", output, shot.string()},
			fFolder / "grim.log")
		!= 0)
		throw std::runtime_error("grim failed: " + textOf(fFolder / "grim.log"));
	return saverhost::readPicture(shot);
}

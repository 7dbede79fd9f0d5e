// The real XScreenSaver daemon (Debian's package) on a virtual display, with the host program
// as its only program: it blanks, the program shows the desktop through the tunnel, and it
// goes when the daemon unblanks.
#include <gtest/gtest.h> // before Xlib, whose macros (None, Bool) break it

#include "TempFolder.h"
#include "LiveFixtures.h"
#include "ScreenPictures.h"
#include "XvfbServer.h"

#include "pictures/PictureFiles.h"

#include <dirent.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

using host::PixelBuffer;
using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// The daemon will not run programs as root; from root the test runs it as nobody.
struct Account {
	uid_t user;
	gid_t group;
	bool switchTo;
};

Account
daemonAccount()
{
	if (getuid() != 0)
		return {getuid(), getgid(), false};
	const passwd* nobody = getpwnam("nobody");
	if (nobody == nullptr)
		throw std::runtime_error("running as root, and there is no user nobody to run the daemon");
	return {nobody->pw_uid, nobody->pw_gid, true};
}

std::string
fileText(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The processes of the program that run on this display.
std::vector<pid_t>
programsOnDisplay(const std::filesystem::path& program, const std::string& display)
{
	std::vector<pid_t> found;
	const std::filesystem::path wanted = std::filesystem::canonical(program);
	DIR* proc = opendir("/proc");
	if (proc == nullptr)
		return found;
	while (const dirent* entry = readdir(proc)) {
		const pid_t pid = pid_t(std::atoi(entry->d_name));
		if (pid <= 0)
			continue;
		const std::filesystem::path dir = std::filesystem::path("/proc") / entry->d_name;
		std::error_code error;
		if (std::filesystem::read_symlink(dir / "exe", error) != wanted || error)
			continue;
		// The daemon names the screen too: ":1.0" for the display ":1".
		const std::string environment = '\0' + fileText(dir / "environ");
		const std::string variable = std::string(1, '\0') + "DISPLAY=" + display;
		for (const char end : {'\0', '.'})
			if (environment.find(variable + end) != std::string::npos) {
				found.push_back(pid);
				break;
			}
	}
	closedir(proc);
	return found;
}

// Whether the process has set a handler of its own for SIGTERM, within timeout.
bool
catchesSigterm(pid_t pid, std::chrono::milliseconds timeout)
{
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	do {
		const std::string status = fileText("/proc/" + std::to_string(pid) + "/status");
		const size_t at = status.find("SigCgt:");
		if (at != std::string::npos
			&& (std::stoull(status.substr(at + 7, 17), nullptr, 16) >> (SIGTERM - 1) & 1) != 0)
			return true;
		std::this_thread::sleep_for(20ms);
	} while (std::chrono::steady_clock::now() < deadline);
	return false;
}

// How a program the daemon started ended: "exit N" or "signal N", or, when the daemon reaped
// it, the daemon's line about it; empty when it did not end in time. The daemon's graphics
// process leaves as soon as it has sent its programs SIGTERM, so that they pass to this
// process, made a subreaper (becomeSubreaper), and are reaped here.
std::string
endOf(pid_t pid, std::chrono::milliseconds timeout, const std::filesystem::path& daemonLog)
{
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	while (std::chrono::steady_clock::now() < deadline) {
		int status = 0;
		const pid_t reaped = waitpid(pid, &status, WNOHANG);
		if (reaped == pid)
			return WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
									 : "signal " + std::to_string(WTERMSIG(status));
		const bool another = reaped < 0 && errno == ECHILD;
		const std::string stat = fileText("/proc/" + std::to_string(pid) + "/stat");
		if (another && stat.empty()) {
			std::istringstream log(fileText(daemonLog));
			for (std::string line; std::getline(log, line);)
				if (line.find("child pid " + std::to_string(pid) + " ") != std::string::npos)
					return line;
			return "reaped by another process, unseen";
		}
		std::this_thread::sleep_for(20ms);
	}
	return "";
}

void
becomeSubreaper()
{
	ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
}

class Daemon {
public:
	Daemon(const XvfbServer& server, const TempFolder& folder, const Account& account) :
		fAccount(account)
	{
		fOptions.environment
			= {server.Environment(), "HOME=" + (folder / "home").string(), "PATH=/usr/bin:/bin"};
		fOptions.unset = {"XDG_CONFIG_HOME", "XSCREENSAVER_WINDOW", "XAUTHORITY"};
		if (account.switchTo) {
			fOptions.user = account.user;
			fOptions.group = account.group;
		}
		ChildProcess::Options daemonOptions = fOptions;
		daemonOptions.output = folder / "daemon.log";
		fLog = daemonOptions.output;
		fDaemon = std::make_unique<ChildProcess>(
			std::vector<std::string>{"xscreensaver", "-no-splash", "-verbose"}, daemonOptions);
	}

	~Daemon()
	{
		if (fDaemon->Running())
			Command("-exit", 3s);
		fDaemon.reset();
	}

	// xscreensaver-command with one option; its exit code, or -1 when it did not end in time.
	int Command(const std::string& option, std::chrono::milliseconds timeout)
	{
		return RunAsUser({"xscreensaver-command", option}, timeout);
	}

	// A program run as the daemon's user, in its environment; its exit code, or -1 when it did
	// not end in time.
	int RunAsUser(const std::vector<std::string>& argv, std::chrono::milliseconds timeout)
	{
		ChildProcess command(argv, fOptions);
		const std::optional<int> code = exitCodeWithin(command, timeout);
		return code ? *code : -1;
	}

	bool WaitUntilReady(std::chrono::milliseconds timeout)
	{
		const auto deadline = std::chrono::steady_clock::now() + timeout;
		while (std::chrono::steady_clock::now() < deadline) {
			if (!fDaemon->Running())
				return false;
			if (Command("-version", 2s) == 0)
				return true;
			std::this_thread::sleep_for(100ms);
		}
		return false;
	}

	std::optional<int> ExitCode() { return exitCodeWithin(*fDaemon, 0ms); }
	std::string Log() const { return "the daemon said: " + textOf(fLog); }

private:
	Account fAccount;
	ChildProcess::Options fOptions;
	std::filesystem::path fLog;
	std::unique_ptr<ChildProcess> fDaemon;
};

} // namespace

// The add-on's XScreenSaver program, a link to the host program under the add-on's name.
std::filesystem::path
hackProgram()
{
	return saverhostProgram().parent_path().parent_path() / "libexec" / "xscreensaver"
		/ "kiv-tunnel";
}

// The programs: entry of a list that holds the add-on's XScreenSaver program alone.
std::string
onlyTheHack()
{
	return "programs: \\\n  \"Kiv Tunnel\"  " + hackProgram().string() + " --root \\n\\\n\n";
}

// Starts the daemon with these programs (the host program alone by default) and what the user
// set about images, ready for commands; nothing, with a test failure, when it cannot.
std::unique_ptr<Daemon>
startDaemon(const XvfbServer& server, const TempFolder& folder, const std::string& imageSettings,
	const std::string& programs = onlyTheHack())
{
	const Account account = daemonAccount();
	const std::filesystem::path home = folder / "home";
	std::filesystem::create_directory(home);
	// No fading in or out, no lock, no splash: the daemon goes straight to the program, given
	// by the line the README shows.
	std::ofstream(home / ".xscreensaver")
		<< "timeout: 1:00:00\ncycle: 0\nlock: False\nfade: False\nunfade: False\n"
		<< "splash: False\ndpmsEnabled: False\nmode: one\nselected: 0\n"
		<< imageSettings << programs;
	if (account.switchTo) {
		EXPECT_EQ(chmod(folder.Path().c_str(), 0755), 0);
		EXPECT_EQ(chown(home.c_str(), account.user, account.group), 0);
		EXPECT_EQ(chown((home / ".xscreensaver").c_str(), account.user, account.group), 0);
	}

	auto daemon = std::make_unique<Daemon>(server, folder, account);
	if (!daemon->WaitUntilReady(10s)) {
		const std::optional<int> code = daemon->ExitCode();
		ADD_FAILURE() << (code && *code == 127
				? "xscreensaver is not installed: run scripts/deps.sh x11"
				: "the daemon did not start; " + daemon->Log());
		return nullptr;
	}
	return daemon;
}

// The same, and has it blank the screen.
std::unique_ptr<Daemon>
blankWith(const XvfbServer& server, const TempFolder& folder, const std::string& imageSettings)
{
	std::unique_ptr<Daemon> daemon = startDaemon(server, folder, imageSettings);
	if (!daemon)
		return nullptr;
	if (daemon->Command("-activate", 5s) != 0) {
		ADD_FAILURE() << "the daemon did not blank; " << daemon->Log();
		return nullptr;
	}
	return daemon;
}

// A part of the screen that the daemon gives a window, and so a program, of its own.
struct Monitor {
	int x;
	int y;
	int width;
	int height;
};

// The daemon blanks the server's screen with the host program as its only program: each monitor
// shows the program's tunnel of its own part of the desktop as it was, one program per monitor;
// unblanking ends them all and the desktop is back.
void
blankAndUnblank(const XvfbServer& server, const std::vector<Monitor>& monitors)
{
	TempFolder folder;
	Display* display = server.Dpy();
	const host::PixelBuffer desktop = testDesktop(server.Width(), server.Height());
	std::vector<host::PixelBuffer> parts;
	std::vector<std::vector<host::PixelBuffer>> frames;
	for (size_t i = 0; i < monitors.size(); i++) {
		const Monitor& monitor = monitors[i];
		host::PixelBuffer part = saverhost::makePicture(monitor.width, monitor.height);
		for (int y = 0; y < monitor.height; y++)
			for (int x = 0; x < monitor.width; x++)
				part.Row32(y)[x] = desktop.Pixel32(monitor.x + x, monitor.y + y);
		const std::filesystem::path place = folder / ("monitor-" + std::to_string(i));
		std::filesystem::create_directories(place);
		frames.push_back(headlessFrames(place, part, 800));
		parts.push_back(std::move(part));
	}
	showOnRoot(display, desktop);

	becomeSubreaper();
	// Debian's XScreenSaver grabs no desktop unless the user allows it.
	const std::unique_ptr<Daemon> daemon = blankWith(server, folder, "grabDesktopImages: True\n");
	ASSERT_TRUE(daemon);

	// The daemon has covered the screen by now; what shows is the program's tunnel on the
	// screenshot it left, which is the desktop as it was.
	for (size_t i = 0; i < monitors.size(); i++) {
		const std::optional<int> index = waitForFrame(
			display, server.Root(), frames[i], 8s, nullptr, monitors[i].x, monitors[i].y);
		ASSERT_TRUE(index) << "monitor " << i << " shows no frame of the headless run of its part; "
						   << daemon->Log();
	}
	const std::vector<pid_t> programs = programsOnDisplay(saverhostProgram(), server.Name());
	ASSERT_EQ(programs.size(), monitors.size()) << daemon->Log();

	// Unblanking stops the programs with SIGTERM; they end on their own path, with status 0,
	// and the desktop is back.
	ASSERT_EQ(daemon->Command("-deactivate", 5s), 0) << daemon->Log();
	for (pid_t program : programs)
		EXPECT_EQ(endOf(program, 5s, folder / "daemon.log"), "exit 0") << daemon->Log();
	// On the monitors, that is: what lies outside every head is the servers' business.
	for (size_t i = 0; i < monitors.size(); i++)
		EXPECT_TRUE(waitForFrame(
			display, server.Root(), parts[i], 5s, nullptr, monitors[i].x, monitors[i].y))
			<< "the desktop did not come back on monitor " << i;
	// As XScreenSaver's own programs, it says nothing in the daemon's log: no report, no line of
	// its own.
	std::istringstream log(textOf(folder / "daemon.log"));
	for (std::string line; std::getline(log, line);)
		EXPECT_FALSE(line.starts_with("kiv-tunnel:") || line.starts_with("saverhost:")
			|| line.find("Drew ") != std::string::npos)
			<< "the program wrote into the daemon's log: " << line;

	for (pid_t left : programsOnDisplay(saverhostProgram(), server.Name()))
		kill(left, SIGKILL);
}

TEST(XScreenSaverDaemon, RunsTheHostProgramAsItsOnlyProgramOnTheDesktopsPicture)
{
	XvfbServer server(kWidth, kHeight);
	blankAndUnblank(server, {{0, 0, kWidth, kHeight}});
}

// Two heads side by side: the daemon runs a program in a window of its own on each, as it does
// for every program, and each of ours shows its monitor's part.
TEST(XScreenSaverDaemon, RunsOneProgramOnEachMonitor)
{
	const std::unique_ptr<XvfbServer> server = XvfbServer::Nested({"200x150", "160x120"});
	blankAndUnblank(*server, {{0, 0, 200, 150}, {200, 0, 160, 120}});
}

namespace {

constexpr uint32_t kDesktopColours[] = {0x123456, 0x654321};
constexpr uint32_t kPictureColours[] = {0x2080c0, 0xc08020};

// Two colours side by side, in halves, as a desktop or a picture that nothing else shows.
host::PixelBuffer
halves(int width, int height, const uint32_t (&colours)[2])
{
	host::PixelBuffer picture = saverhost::makePicture(width, height, colours[0]);
	saverhost::fillRect(picture, width / 2, 0, width, height, colours[1]);
	return picture;
}

long
pixelsOf(const host::PixelBuffer& screen, const uint32_t (&colours)[2])
{
	long count = 0;
	for (int y = 0; y < screen.Height(); y++)
		for (int x = 0; x < screen.Width(); x++) {
			const uint32_t pixel = screen.Pixel32(x, y) & 0xffffff;
			count += pixel == colours[0] || pixel == colours[1];
		}
	return count;
}

} // namespace

// What the user set about images holds, as for XScreenSaver's own hacks: with desktop grabs off
// and no image folder not one pixel of the desktop reaches the screen (the tunnel is made of the
// colour bars XScreenSaver's image helper paints); with a folder of one picture, the tunnel is
// made of that picture.
TEST(XScreenSaverDaemon, ShowsOnlyWhatTheUsersImageSettingsAllow)
{
	for (const bool imageFolder : {false, true}) {
		SCOPED_TRACE(imageFolder ? "a folder of one picture" : "no desktop, no pictures");
		XvfbServer server(kWidth, kHeight);
		showOnRoot(server.Dpy(), halves(kWidth, kHeight, kDesktopColours));
		TempFolder folder;
		std::string settings = "grabDesktopImages: False\n";
		if (imageFolder) {
			// The image helper takes no picture smaller than 500x500.
			std::filesystem::create_directory(folder / "pictures");
			saverhost::writePng(folder / "pictures" / "one.png", halves(600, 600, kPictureColours));
			ASSERT_EQ(chmod((folder / "pictures").c_str(), 0755), 0);
			ASSERT_EQ(chmod((folder / "pictures" / "one.png").c_str(), 0644), 0);
			settings += "chooseRandomImages: True\nimageDirectory: "
				+ (folder / "pictures").string() + "\n";
		} else {
			settings += "chooseRandomImages: False\n";
		}
		const std::unique_ptr<Daemon> daemon = blankWith(server, folder, settings);
		ASSERT_TRUE(daemon);

		// Until the program draws, the daemon's window is black; then the tunnel moves.
		const long area = long(kWidth) * kHeight;
		bool drawn = false;
		for (int sample = 0; sample < 80 && !drawn; sample++) {
			std::this_thread::sleep_for(100ms);
			const host::PixelBuffer screen = capture(server.Dpy(), server.Root(), kWidth, kHeight);
			ASSERT_EQ(pixelsOf(screen, kDesktopColours), 0)
				<< "the desktop shows; " << daemon->Log();
			drawn = imageFolder
				? pixelsOf(screen, kPictureColours) > area / 4
				: differingPixels(screen, saverhost::makePicture(kWidth, kHeight)) > area / 2;
		}
		EXPECT_TRUE(drawn) << "no tunnel of " << (imageFolder ? "the picture" : "colour bars")
						   << "; " << daemon->Log();
		for (pid_t left : programsOnDisplay(saverhostProgram(), server.Name()))
			kill(left, SIGKILL);
	}
}

// What xscreensaver-install adds to a list of XScreenSaver's own programs is one the daemon
// runs: chosen by its place at the end of the list, it is what blanks the screen.
TEST(XScreenSaverDaemon, RunsTheProgramThatXScreenSaverInstallAdded)
{
	XvfbServer server(kWidth, kHeight);
	TempFolder folder;
	becomeSubreaper();
	const std::unique_ptr<Daemon> daemon = startDaemon(server, folder, "",
		"programs:\t\t\t\t\\\n\t\t\t\tgreynetic --root\t\t\t    \\n\\\n"
		"\t\t\t\tqix --root\t\t\t    \\n\\\n\n");
	ASSERT_TRUE(daemon);
	ASSERT_EQ(daemon->RunAsUser({saverhostProgram().string(), "xscreensaver-install"}, 5s), 0)
		<< textOf(folder / "home" / ".xscreensaver");
	// The daemon counts its list from 1.
	ASSERT_EQ(daemon->RunAsUser({"xscreensaver-command", "-select", "3"}, 5s), 0) << daemon->Log();
	std::vector<pid_t> programs;
	for (int wait = 0; wait < 100 && programs.empty(); wait++) {
		std::this_thread::sleep_for(50ms);
		programs = programsOnDisplay(saverhostProgram(), server.Name());
	}
	ASSERT_EQ(programs.size(), 1u) << "the daemon did not run the added program; " << daemon->Log();
	// A SIGTERM that comes before the program has taken the signal ends it as it ends any
	// program; unblanking is tried once it has.
	EXPECT_TRUE(catchesSigterm(programs.front(), 10s)) << daemon->Log();
	ASSERT_EQ(daemon->Command("-deactivate", 5s), 0) << daemon->Log();
	EXPECT_EQ(endOf(programs.front(), 5s, folder / "daemon.log"), "exit 0") << daemon->Log();
}

// Runs XScreenSaver's image helper on a pixmap of ours and reads what it painted.
#include "display/x11/X11ImageHelper.h"

#include "display/x11/X11DesktopGrab.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>
#include <vector>

extern char** environ;

namespace saverhost {

namespace {

std::string
hexId(unsigned long id)
{
	char text[32];
	std::snprintf(text, sizeof text, "0x%lx", id);
	return text;
}

// The helper's exit status, or nothing when it had not ended within timeout (it is killed then).
std::optional<int>
waitFor(pid_t child, std::chrono::milliseconds timeout)
{
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	for (;;) {
		int status = 0;
		const pid_t done = waitpid(child, &status, WNOHANG);
		if (done == child)
			return status;
		if (done < 0 && errno != EINTR)
			return std::nullopt;
		if (std::chrono::steady_clock::now() >= deadline) {
			kill(child, SIGKILL);
			while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
			}
			return std::nullopt;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
}

// Starts helper with args, its input from /dev/null; 0 when it cannot be started.
pid_t
startHelper(const std::filesystem::path& helper, const std::vector<std::string>& args)
{
	std::vector<char*> argv;
	argv.push_back(const_cast<char*>(helper.c_str()));
	for (const std::string& arg : args)
		argv.push_back(const_cast<char*>(arg.c_str()));
	argv.push_back(nullptr);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
	pid_t child = 0;
	const int error = posix_spawn(&child, helper.c_str(), &actions, nullptr, argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	return error == 0 ? child : 0;
}

} // namespace

HelperImage
imageFromHelper(X11Connection& connection, Window window, const std::filesystem::path& helper,
	std::chrono::milliseconds timeout)
{
	if (access(helper.c_str(), X_OK) != 0)
		return {std::nullopt, helper.string() + " is not there"};
	Display* display = connection.Dpy();
	XWindowAttributes attributes;
	connection.TakeError();
	if (!XGetWindowAttributes(display, window, &attributes) || connection.TakeError())
		return {std::nullopt, "the window " + hexId(window) + " is gone"};
	// The helper takes the desktop from the daemon's screenshot of the window it is given (the
	// root too), which is quick; for a window without one it maps and raises it and grabs the
	// screen under it, once the screen has settled, which would map a window not ours to map, or
	// grab what the window shows. It is given a window of ours
	// instead, over the same part of the screen and transparent until something draws there.
	Window stand = None;
	if (!screenshotPixmap(connection, window)) {
		int x = 0;
		int y = 0;
		Window child = None;
		XTranslateCoordinates(display, window, connection.Root(), 0, 0, &x, &y, &child);
		XSetWindowAttributes see;
		see.override_redirect = True;
		see.background_pixmap = None;
		stand = XCreateWindow(display, connection.Root(), x, y, unsigned(attributes.width),
			unsigned(attributes.height), 0, CopyFromParent, InputOutput, CopyFromParent,
			CWOverrideRedirect | CWBackPixmap, &see);
	}
	const Window target = stand != None ? stand : window;
	const Pixmap pixmap = XCreatePixmap(display, window, unsigned(attributes.width),
		unsigned(attributes.height), unsigned(connection.ScreenDepth()));
	// The helper draws on the pixmap over a connection of its own: it must exist by then.
	XSync(display, False);
	HelperImage image;
	const pid_t child
		= startHelper(helper, {"--display", connection.Name(), hexId(target), hexId(pixmap)});
	if (child == 0) {
		image.whyNot = "cannot start " + helper.string();
	} else if (const std::optional<int> status = waitFor(child, timeout); !status) {
		image.whyNot = helper.filename().string() + " drew nothing within "
			+ std::to_string(timeout.count() / 1000) + " s";
	} else if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
		image.whyNot = helper.filename().string() + " failed";
	} else {
		image.picture = grabDrawable(connection, pixmap);
		if (!image.picture)
			image.whyNot = "cannot read what " + helper.filename().string() + " drew";
	}
	XFreePixmap(display, pixmap);
	if (stand != None)
		XDestroyWindow(display, stand);
	XSync(display, False);
	connection.TakeError();
	return image;
}

} // namespace saverhost

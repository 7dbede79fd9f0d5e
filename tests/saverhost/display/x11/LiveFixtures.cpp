// saverhost started on the test's server, test windows made, and X queried until things show.
#include "LiveFixtures.h"

#include <fstream>

#include "ScreenPictures.h"

#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <stdexcept>

#include <thread>

// The program's settings, home and log all lie under folder, so runs with separate folders do not
// disturb each other or touch the user's own files.
std::unique_ptr<ChildProcess>
startSaverhost(const XvfbServer& server, const std::filesystem::path& folder,
	const std::vector<std::string>& args, const std::vector<std::string>& environment)
{
	std::vector<std::string> argv = {saverhostProgram().string()};
	argv.insert(argv.end(), args.begin(), args.end());
	ChildProcess::Options options;
	// A home of its own whose XScreenSaver settings let its image helper grab the desktop, as a
	// run on the root or a handed window takes its picture from there.
	const std::filesystem::path home = folder / "home";
	// The folder must exist first, as ofstream creates none. The stream is a temporary, closed at
	// the end of its statement, so the settings are on disk before the program starts.
	std::filesystem::create_directories(home);
	std::ofstream(home / ".xscreensaver") << "grabDesktopImages: True\nchooseRandomImages: False\n";
	options.environment = {server.Environment(), "HOME=" + home.string(),
		"XDG_CONFIG_HOME=" + (folder / "config").string()};
	// A caller may pass XSCREENSAVER_WINDOW here although it is also in the unset list below: that
	// list is for a value inherited from the desktop the tests run on.
	options.environment.insert(options.environment.end(), environment.begin(), environment.end());
	// On a Wayland desktop the program would choose the compositor over the test's X server.
	options.unset = {"XSCREENSAVER_WINDOW", "WAYLAND_DISPLAY"};
	options.output = folder / "saverhost.log";
	return std::make_unique<ChildProcess>(argv, options);
}

// Override-redirect keeps a window manager from moving or framing the window. The final sync
// matters because callers hand the id to another program, whose connection could otherwise name a
// window the server has not created yet.
Window
makeTestWindow(
	Display* display, int x, int y, int width, int height, bool map, unsigned long background)
{
	XSetWindowAttributes attributes = {};
	attributes.override_redirect = True;
	attributes.background_pixel = background;
	const Window window = XCreateWindow(display, DefaultRootWindow(display), x, y, unsigned(width),
		unsigned(height), 0, CopyFromParent, InputOutput, CopyFromParent,
		CWOverrideRedirect | CWBackPixel, &attributes);
	if (map)
		mapAndWait(display, window);
	XSync(display, False);
	return window;
}

// The window must not be mapped yet: mapping it again brings no MapNotify, and the loop would wait
// without end. The events are selected before the map request so that the notification cannot be
// missed, and the caller's own selection is put back afterwards.
void
mapAndWait(Display* display, Window window)
{
	XWindowAttributes attributes;
	XGetWindowAttributes(display, window, &attributes);
	XSelectInput(display, window, attributes.your_event_mask | StructureNotifyMask);
	XMapWindow(display, window);
	XEvent event;
	do
		XWindowEvent(display, window, StructureNotifyMask, &event);
	while (event.type != MapNotify);
	XSelectInput(display, window, attributes.your_event_mask);
	XSync(display, False);
}

bool
waitForEventMask(Display* display, Window window, long mask, std::chrono::milliseconds timeout)
{
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	while (std::chrono::steady_clock::now() < deadline) {
		XWindowAttributes attributes;
		// all_event_masks joins the selections of all clients, the test's included. Every bit of
		// mask must be there; one event in common is not enough.
		if (XGetWindowAttributes(display, window, &attributes)
			&& (attributes.all_event_masks & mask) == mask)
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return false;
}

std::vector<Window>
mappedTopLevelWindows(Display* display)
{
	Window root = None;
	Window parent = None;
	Window* children = nullptr;
	unsigned count = 0;
	std::vector<Window> mapped;
	if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
		return mapped;
	for (unsigned i = 0; i < count; i++) {
		XWindowAttributes attributes;
		// IsViewable leaves out windows that exist but are not mapped, such as helper windows that
		// never show.
		if (XGetWindowAttributes(display, children[i], &attributes)
			&& attributes.map_state == IsViewable)
			mapped.push_back(children[i]);
	}
	if (children != nullptr)
		XFree(children);
	return mapped;
}

Window
waitForTopLevelWindow(Display* display, int width, int height, std::chrono::milliseconds timeout)
{
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	while (std::chrono::steady_clock::now() < deadline) {
		for (Window window : mappedTopLevelWindows(display)) {
			XWindowAttributes attributes;
			// The size must match exactly, which tells the program's window from others. With
			// several matches the lowest in the stacking order wins, as XQueryTree lists children
			// from bottom to top.
			if (XGetWindowAttributes(display, window, &attributes) && attributes.width == width
				&& attributes.height == height)
				return window;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return None;
}

void
setMonitor(Display* display, const char* name, saverhost::DesktopArea area, bool onTheOutput)
{
	XRRScreenResources* resources = XRRGetScreenResources(display, DefaultRootWindow(display));
	// The id is copied out before the resources are freed; None stands for both a failed query and
	// a server without outputs.
	const RROutput output
		= resources != nullptr && resources->noutput > 0 ? resources->outputs[0] : None;
	if (resources != nullptr)
		XRRFreeScreenResources(resources);
	if (output == None)
		throw std::runtime_error("the server has no RandR output");
	XRRMonitorInfo* monitor = XRRAllocateMonitor(display, onTheOutput ? 1 : 0);
	monitor->name = XInternAtom(display, name, False);
	monitor->x = area.x;
	monitor->y = area.y;
	monitor->width = area.width;
	monitor->height = area.height;
	// Physical size in millimetres, at four pixels each: an area 1280 pixels wide counts as 320
	// mm.
	monitor->mwidth = area.width / 4;
	monitor->mheight = area.height / 4;
	// The output slot exists only when the monitor was allocated with room for one, so the
	// condition must match the one at the allocation.
	if (onTheOutput)
		monitor->outputs[0] = output;
	XRRSetMonitor(display, DefaultRootWindow(display), monitor);
	XSync(display, False);
	XRRFreeMonitors(monitor);
}

void
deleteMonitor(Display* display, const char* name)
{
	XRRDeleteMonitor(display, DefaultRootWindow(display), XInternAtom(display, name, False));
	XSync(display, False);
}

// This only asks: the window stays until its program acts on the message. With an empty event mask
// the server delivers the event to the client that created the window, whatever that client has
// selected.
void
sendDeleteWindow(Display* display, Window window)
{
	XEvent close = {};
	close.xclient.type = ClientMessage;
	close.xclient.window = window;
	close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
	close.xclient.format = 32;
	close.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
	XSendEvent(display, window, False, NoEventMask, &close);
	XSync(display, False);
}

std::optional<int>
exitCodeWithin(ChildProcess& program, std::chrono::milliseconds timeout)
{
	const std::optional<int> status = program.Wait(timeout);
	// An empty result equals no number, so a check against an expected code fails on a timeout
	// instead of passing by chance.
	if (!status)
		return std::nullopt;
	return exitCodeOf(*status);
}

std::string
hexId(Window window)
{
	// Room for "0x", the 16 digits of a 64-bit id and the closing null, 19 characters in all.
	char text[24];
	std::snprintf(text, sizeof text, "0x%lx", window);
	return text;
}

std::string
logOf(const TempFolder& folder)
{
	return "saverhost said: " + textOf(folder / "saverhost.log");
}

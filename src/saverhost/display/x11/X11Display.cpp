// The desktop grabbed, monitors from RandR 1.5 or Xinerama, windows and RandR changes watched.
#include "display/x11/X11Display.h"

#include "display/MonitorAreas.h"
#include "display/PanelLoop.h"
#include "run/TickPacer.h"
#include "display/x11/WindowPresenter.h"
#include "display/x11/X11ImageHelper.h"
#include "pictures/BuiltInDesktop.h"
#include "support/Warning.h"

#include <Looper.h>
#include <Window.h>

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <poll.h>

#include <algorithm>
#include <utility>

namespace saverhost {

namespace {

int32
nearestDepth(int depth)
{
	if (depth <= 8)
		return 8;
	if (depth == 15 || depth == 16)
		return depth;
	return 32;
}

// The active monitors RandR 1.5 lists, the server's own and those its clients set; none
// without RandR 1.5.
std::vector<DesktopArea>
randrMonitors(Display* display, Window root)
{
	int eventBase = 0;
	int errorBase = 0;
	int major = 0;
	int minor = 0;
	if (!XRRQueryExtension(display, &eventBase, &errorBase)
		|| !XRRQueryVersion(display, &major, &minor) || major * 100 + minor < 105)
		return {};
	int count = 0;
	XRRMonitorInfo* info = XRRGetMonitors(display, root, True, &count);
	std::vector<DesktopArea> monitors;
	for (int i = 0; i < count; i++)
		monitors.push_back({info[i].x, info[i].y, info[i].width, info[i].height});
	if (info != nullptr)
		XRRFreeMonitors(info);
	return monitors;
}

std::vector<DesktopArea>
xineramaHeads(Display* display)
{
	if (!XineramaIsActive(display))
		return {};
	int count = 0;
	XineramaScreenInfo* info = XineramaQueryScreens(display, &count);
	std::vector<DesktopArea> heads;
	for (int i = 0; i < count; i++)
		heads.push_back({info[i].x_org, info[i].y_org, info[i].width, info[i].height});
	if (info != nullptr)
		XFree(info);
	return heads;
}

} // namespace

X11Display::X11Display(DisplaySettings settings, const QuitRequest& quit) :
	fSettings(std::move(settings)),
	fQuit(quit),
	fConnection(nullptr),
	fDesktop(TakeDesktop())
{
}

GrabbedDesktop
X11Display::TakeDesktop()
{
	// A program XScreenSaver runs shows what its image helper gives, so that the user's
	// privacy settings hold: with grabDesktopImages off no desktop pixel reaches the screen.
	const bool underXScreenSaver
		= fSettings.place == RunPlace::RootWindow || fSettings.place == RunPlace::GivenWindow;
	if (!underXScreenSaver)
		return grabDesktop(fConnection, HandedWindow());
	const Window handed = HandedWindow();
	HelperImage image = imageFromHelper(fConnection, handed);
	if (image.picture)
		return {std::move(*image.picture), DesktopSource::ImageHelper};
	warn("no picture from XScreenSaver's image helper (" + image.whyNot
		+ "): showing the built-in desktop");
	XWindowAttributes attributes;
	const bool known = XGetWindowAttributes(fConnection.Dpy(), handed, &attributes) != 0;
	const int32 width = known ? attributes.width : fConnection.ScreenWidth();
	const int32 height = known ? attributes.height : fConnection.ScreenHeight();
	return {paintBuiltInDesktop(width, height, fSettings.title), DesktopSource::BuiltIn};
}

X11Display::~X11Display() = default;

Window
X11Display::HandedWindow() const
{
	switch (fSettings.place) {
		case RunPlace::GivenWindow:
			return Window(fSettings.windowId);
		case RunPlace::RootWindow:
			return fConnection.Root();
		case RunPlace::EveryMonitor:
		case RunPlace::OwnWindow:
			break;
	}
	return None;
}

int32
X11Display::Depth() const
{
	return fSettings.depth.value_or(nearestDepth(fConnection.ScreenDepth()));
}

bool
X11Display::CoversMonitors() const
{
	return fSettings.place == RunPlace::EveryMonitor;
}

std::vector<DesktopArea>
X11Display::Areas()
{
	const DesktopArea whole{0, 0, fDesktop.picture.Width(), fDesktop.picture.Height()};
	if (!CoversMonitors())
		return {whole};
	Display* display = fConnection.Dpy();
	std::vector<DesktopArea> monitors = randrMonitors(display, fConnection.Root());
	const std::vector<DesktopArea> heads = xineramaHeads(display);
	// A Xinerama over several X screens has heads that the first screen's RandR does not list;
	// RandR's own Xinerama lists only its monitors.
	const auto listed = [&](const DesktopArea& head) {
		return std::find(monitors.begin(), monitors.end(), head) != monitors.end();
	};
	if (!std::all_of(heads.begin(), heads.end(), listed))
		monitors = heads;
	std::vector<DesktopArea> areas = ownMonitors(monitors);
	if (areas.empty())
		areas.push_back({0, 0, fConnection.ScreenWidth(), fConnection.ScreenHeight()});
	return areas;
}

PixelSize
X11Display::ScreenSize()
{
	if (!CoversMonitors())
		return {fDesktop.picture.Width(), fDesktop.picture.Height()};
	return {fConnection.ScreenWidth(), fConnection.ScreenHeight()};
}

LiveOutput
X11Display::OutputFor(const DesktopArea& area, bool first)
{
	const std::string title = fSettings.title;
	if (CoversMonitors()) {
		// Each monitor's window is used by its run's thread alone, on a connection of its own.
		auto connection = std::make_unique<X11Connection>(fConnection.Name().c_str());
		auto window
			= X11Window::Cover(*connection, title, area.x, area.y, area.width, area.height, first);
		return {std::make_unique<WindowPresenter>(
					std::move(connection), std::move(window), false, fSettings.fps),
			{area.width, area.height}};
	}
	std::unique_ptr<X11Window> window;
	if (const Window handed = HandedWindow(); handed != None) {
		window = X11Window::Adopt(fConnection, handed);
	} else {
		window = X11Window::Open(fConnection, title, std::max(fConnection.ScreenWidth() / 2, 1),
			std::max(fConnection.ScreenHeight() / 2, 1), true);
		window->SetEndOn({true, false, false});
	}
	const PixelSize size{std::max(window->Width(), 1), std::max(window->Height(), 1)};
	return {
		std::make_unique<WindowPresenter>(nullptr, std::move(window), true, fSettings.fps), size};
}

bool
X11Display::WaitForChange(bigtime_t timeout)
{
	if (!CoversMonitors()) {
		// The one window's presenter follows its size; this connection is its, too.
		SystemClock().Sleep(timeout);
		return false;
	}
	Display* display = fConnection.Dpy();
	if (!fWatchingLayout) {
		fWatchingLayout = true;
		// A monitor that a client sets or deletes comes as the root's ConfigureNotify alone
		// (Xvfb sends no RandR event for it); outputs and sizes come as RandR's too.
		XSelectInput(display, fConnection.Root(), StructureNotifyMask);
		int errorBase = 0;
		if (XRRQueryExtension(display, &fRandrEventBase, &errorBase))
			XRRSelectInput(display, fConnection.Root(),
				RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
		else
			fRandrEventBase = -1;
		XFlush(display);
	}
	if (XPending(display) == 0) {
		pollfd connection = {fConnection.Fd(), POLLIN, 0};
		poll(&connection, 1, int((timeout + 999) / 1000));
	}
	bool changed = false;
	while (XPending(display) > 0) {
		XEvent event;
		XNextEvent(display, &event);
		if (fRandrEventBase >= 0 && event.type >= fRandrEventBase
			&& event.type <= fRandrEventBase + RRNotify)
			XRRUpdateConfiguration(&event);
		changed = true;
	}
	return changed;
}

std::unique_ptr<Presenter>
X11Display::PreviewOutput(int32 width, int32 height)
{
	return std::make_unique<WindowPresenter>(nullptr,
		X11Window::Open(fConnection, fSettings.title + " preview", width, height, false), false,
		false);
}

void
X11Display::RunPanel(BWindow* panel, const std::function<host::PixelBuffer()>& render)
{
	// The panel handles its input on its own thread, as a window of the kits does.
	if (panel->IsHidden())
		panel->Show();
	const host::PixelBuffer first = render();
	const std::unique_ptr<X11Window> window = X11Window::Open(
		fConnection, fSettings.title + " settings", first.Width(), first.Height(), false);
	showPanel(
		*window, panel, render, fQuit, [&] { return window->Visible(); },
		[&] { window->WaitForEvents(kMaxSleepSlice); });
}

} // namespace saverhost

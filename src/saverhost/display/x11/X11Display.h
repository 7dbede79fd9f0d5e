// The X display as the program's screen: its desktop, its monitors and the windows for runs.
#ifndef SAVERHOST_X11_DISPLAY_H
#define SAVERHOST_X11_DISPLAY_H

#include "display/DisplaySettings.h"
#include "display/x11/X11DesktopGrab.h"
#include "run/LiveDisplay.h"
#include "run/Presenter.h"
#include "run/QuitRequest.h"
#include "display/x11/X11Connection.h"
#include "display/x11/X11Window.h"

#include <functional>
#include <memory>
#include <string>

class BWindow;

namespace saverhost {

// The X display as the host program's screen: the desktop it shows, taken once when the
// display is opened and before anything of ours covers it, and the windows that show a run or
// a panel. A full run shows on every monitor in a window of its own over each, or in the one
// window it is given (RunPlace::RootWindow, GivenWindow) or opens (OwnWindow); see WindowPresenter for how those
// answer the runner. The monitors are RandR's (those a client sets, too), else Xinerama's heads,
// else the screen, without those nested in others (ownMonitors); they are followed as they change.
class X11Display : public LiveDisplay {
public:
	// Opens the display DISPLAY names; throws Failure when it cannot be opened.
	X11Display(DisplaySettings settings, const QuitRequest& quit);
	~X11Display() override;
	X11Display(const X11Display&) = delete;
	X11Display& operator=(const X11Display&) = delete;

	// What the desktop showed, for the kits' main screen.
	const host::PixelBuffer& Desktop() const override { return fDesktop.picture; }
	DesktopSource Source() const { return fDesktop.source; }
	// The depth of the run's screen: the one asked for, else the one nearest the display's.
	int32 Depth() const override;
	int32 Frames() const override { return fSettings.frames; }

	// A full run's areas: each monitor's part of the desktop, or all of it in the one window.
	std::vector<DesktopArea> Areas() override;
	PixelSize ScreenSize() override;
	// A window over the monitor of area, on a connection of its own, or the one window.
	LiveOutput OutputFor(const DesktopArea& area, bool first) override;
	// Watches the screen's size and its monitors (RandR) while windows cover the monitors.
	bool WaitForChange(bigtime_t timeout) override;

	// A window of the preview's size for a preview run.
	std::unique_ptr<Presenter> PreviewOutput(int32 width, int32 height) override;

	// Shows a panel window of the kits in a window of its size until that is closed or a quit
	// is requested: the person's mouse and keys go to the panel, and render gives its pixels
	// after every change.
	void RunPanel(BWindow* panel, const std::function<host::PixelBuffer()>& render) override;

private:
	GrabbedDesktop TakeDesktop();
	Window HandedWindow() const;
	bool CoversMonitors() const;

	const DisplaySettings fSettings;
	const QuitRequest& fQuit;
	X11Connection fConnection;
	GrabbedDesktop fDesktop;
	bool fWatchingLayout = false;
	int fRandrEventBase = -1;
};

} // namespace saverhost

#endif

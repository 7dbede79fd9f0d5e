// What an X server or Wayland compositor offers a run: its desktop, its areas and their outputs.
#ifndef SAVERHOST_LIVE_DISPLAY_H
#define SAVERHOST_LIVE_DISPLAY_H

#include "pictures/DesktopPart.h"
#include "pictures/Rgb32.h"
#include "run/Presenter.h"

#include <SupportDefs.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class BWindow;

namespace saverhost {

// Where one area's saver shows, and the size it is drawn at there.
struct LiveOutput {
	std::unique_ptr<Presenter> presenter;
	PixelSize size;
	// What a monitor that came during the run showed, which the desktop picture taken at the
	// start has not; it stands for the area's part of the desktop.
	std::optional<host::PixelBuffer> desktop = std::nullopt;
};

// A real display as the host program's screen, an X server or a Wayland compositor: the
// desktop it showed before anything of ours covered it, and the windows that show a run or a
// panel. The presenters it makes spend the runner's waits on the display's events.
class LiveDisplay {
public:
	virtual ~LiveDisplay() = default;

	// What the desktop showed, for the kits' main screen.
	virtual const host::PixelBuffer& Desktop() const = 0;
	// The depth of the run's screen: --depth when given, else the one nearest the display's.
	virtual int32 Depth() const = 0;
	// --frames when given; else the run lasts until it is ended.
	virtual int32 Frames() const = 0;

	// A window of the preview's size for a preview run.
	virtual std::unique_ptr<Presenter> PreviewOutput(int32 width, int32 height) = 0;

	// What runLive shows a full run on. The areas are parts of a screen of ScreenSize(), one per
	// monitor or the one window; the desktop picture, taken at the screen's size when the run
	// began, is stretched over the screen as it is now. By default: the whole desktop, and no
	// changes.
	virtual std::vector<DesktopArea> Areas()
	{
		return {{0, 0, Desktop().Width(), Desktop().Height()}};
	}
	virtual PixelSize ScreenSize() { return {Desktop().Width(), Desktop().Height()}; }
	// The output that shows area, covering its monitor or in an ordinary window (--window), for
	// one thread alone; its presenter answers Restart when its own size changes. The first output
	// of a run is the one that takes a person's input.
	virtual LiveOutput OutputFor(const DesktopArea& area, bool first) = 0;
	// Waits at most timeout for the areas to change; true when they may have.
	virtual bool WaitForChange(bigtime_t timeout)
	{
		std::this_thread::sleep_for(std::chrono::microseconds(timeout));
		return false;
	}

	// Shows a panel window of the kits in a window of its size until that is closed or a quit
	// is requested: the person's input goes to the panel, and render gives its pixels after
	// every change.
	virtual void RunPanel(BWindow* panel, const std::function<host::PixelBuffer()>& render) = 0;
};

} // namespace saverhost

#endif

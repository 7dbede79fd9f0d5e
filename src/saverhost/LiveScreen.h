#ifndef SAVERHOST_LIVE_SCREEN_H
#define SAVERHOST_LIVE_SCREEN_H

#include "Picture.h"
#include "Presenter.h"

#include <SupportDefs.h>

#include <functional>
#include <memory>

class BWindow;

namespace saverhost {

// A real display as the host program's screen, an X server or a Wayland compositor: the
// desktop it showed before anything of ours covered it, and the windows that show a run or a
// panel. The presenters it makes spend the runner's waits on the display's events.
class LiveScreen {
public:
	virtual ~LiveScreen() = default;

	// What the desktop showed, for the kits' main screen.
	virtual const Picture& Desktop() const = 0;
	// The depth of the run's screen: --depth when given, else the one nearest the display's.
	virtual int32 Depth() const = 0;
	// --frames when given; else the run lasts until it is ended.
	virtual int32 Frames() const = 0;

	// Where a full run's frames show: covering the screen, or an ordinary window (--window).
	virtual std::unique_ptr<Presenter> SaverOutput() = 0;
	// A window of the preview's size for a preview run.
	virtual std::unique_ptr<Presenter> PreviewOutput(int32 width, int32 height) = 0;

	// Shows a panel window of the kits in a window of its size until that is closed or a quit
	// is requested: the person's input goes to the panel, and render gives its pixels after
	// every change.
	virtual void RunPanel(BWindow* panel, const std::function<Picture()>& render) = 0;
};

} // namespace saverhost

#endif

// The presenter of a run in an X window.
#ifndef SAVERHOST_X11_WINDOW_PRESENTER_H
#define SAVERHOST_X11_WINDOW_PRESENTER_H

#include "display/FrameRateMeter.h"
#include "run/Presenter.h"
#include "display/x11/X11Connection.h"
#include "display/x11/X11Window.h"

#include <memory>

namespace saverhost {

// Shows the frames of a run in an X window and spends the runner's waits on the window's
// events: Hold while the window cannot be seen, End once it is closed or destroyed or input ends
// the run there, and, when it follows the window's size, Restart at the window's new size.
class WindowPresenter : public Presenter {
public:
	// connection, if given, is the window's own and goes with it.
	WindowPresenter(std::unique_ptr<X11Connection> connection, std::unique_ptr<X11Window> window,
		bool followSize, bool showFrameRate);

	void Present(const Frame& frame, int32 index, bigtime_t tickSize) override;
	PresenterAnswer Wait(bigtime_t timeout) override;
	void Finish() override {}
	// The window's images, lent for bitmaps of the run's size only.
	host::BitmapMemorySource* MemoryFor(PixelSize size) override;

	X11Window& Window() { return *fWindow; }

private:
	// The window goes before the connection it was made on.
	std::unique_ptr<X11Connection> fConnection;
	std::unique_ptr<X11Window> fWindow;
	bool fFollowSize;
	bool fShowFrameRate;
	FrameRateMeter fMeter;
	PixelSize fRunSize;
};

} // namespace saverhost

#endif

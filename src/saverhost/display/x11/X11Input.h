// A window's X key, button and motion events as the kits' input, and the input that ends a run.
#ifndef SAVERHOST_X11_INPUT_H
#define SAVERHOST_X11_INPUT_H

#include "display/DisplayInput.h"
#include "support/PixelSize.h"

#include <X11/Xlib.h>

#include <functional>

namespace saverhost {

// Turns the input events of one window into DisplayInput in the coordinates of the frames shown
// there (function keys through the shared table, FunctionKeys.h), hands them to the handler, and
// notes when one of the kinds SetEndOn names has come.
class X11Input {
public:
	void SetEndOn(const EndOnInput& endOn) { fEndOn = endOn; }
	void SetHandler(std::function<void(const DisplayInput&)> handler);
	// Whether input ended the run, as SetEndOn asks.
	bool Ended() const { return fEnded; }

	// A KeyPress, KeyRelease, ButtonPress, ButtonRelease or MotionNotify, at the window's size now;
	// frame is the size of the frames shown (none yet: the window's coordinates as they are).
	void Handle(XEvent& event, PixelSize window, PixelSize frame);

private:
	EndOnInput fEndOn;
	std::function<void(const DisplayInput&)> fHandler;
	int32 fButtons = 0;
	bool fEnded = false;
};

} // namespace saverhost

#endif

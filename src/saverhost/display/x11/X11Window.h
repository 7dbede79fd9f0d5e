// A window on the X display that shows frames: the kinds of window, their events, the showing.
#ifndef SAVERHOST_X11_WINDOW_H
#define SAVERHOST_X11_WINDOW_H

#include "display/DisplayInput.h"
#include "display/x11/X11Connection.h"
#include "display/x11/X11ImagePool.h"
#include "display/x11/X11Input.h"
#include "display/x11/X11Overlay.h"
#include "run/Presenter.h"

#include <X11/Xutil.h>

#include <SupportDefs.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace saverhost {

class XPixelEncoder;

// A window on the X display that shows frames: one of ours that covers the screen, an ordinary
// managed window, or a window that someone else made and handed over (a screen-saver daemon's,
// or the root window). Frames are scaled to the window's size as it is now; nothing is drawn
// while the window cannot be seen.
class X11Window {
public:
	// Raised above everything over the rectangle of the screen at x, y (a monitor), no cursor;
	// with grabInput the keyboard and pointer are grabbed too, for one window of a run.
	static std::unique_ptr<X11Window> Cover(X11Connection& connection, const std::string& title,
		int32 x, int32 y, int32 width, int32 height, bool grabInput = true);
	// A window the window manager decorates; closing it ends the run.
	static std::unique_ptr<X11Window> Open(X11Connection& connection, const std::string& title,
		int32 width, int32 height, bool resizable);
	// A window made by another client; the run ends when it is destroyed.
	static std::unique_ptr<X11Window> Adopt(X11Connection& connection, Window window);

	~X11Window();
	X11Window(const X11Window&) = delete;
	X11Window& operator=(const X11Window&) = delete;

	Window Id() const { return fWindow; }
	int32 Width() const { return fWidth; }
	int32 Height() const { return fHeight; }
	// Mapped and not wholly covered by other windows.
	bool Visible() const { return fMapped && !fObscured && !fGone; }
	// Closed, destroyed, or ended by input as SetEndOn asks.
	bool Ended() const { return fGone || fInput.Ended(); }

	void SetEndOn(const EndOnInput& endOn) { fInput.SetEndOn(endOn); }
	// Receives every key and mouse event of an ordinary window.
	void SetInputHandler(std::function<void(const DisplayInput&)> handler);

	// Handles the events that have arrived, without waiting.
	void HandleEvents();
	// Waits at most timeout microseconds for an event, then handles what came.
	void WaitForEvents(bigtime_t timeout);

	// Shows the frame scaled to the window, with the overlay lines over its lower left corner.
	// A frame in an image the window lent (frame.lentIn, while its holder keeps it) is put as it
	// is, without a pass over its pixels, and without waiting for the server to read it (see
	// WaitUntilRead); any other is encoded into the window's own image first. False when nothing
	// could be drawn: the window is hidden or gone.
	bool Show(const Frame& frame, const std::vector<std::string>& overlay = {});

	// The window's images: the source of memory it lends for a run's bitmaps and canvas.
	X11ImagePool& Images() { return *fImages; }
	// Returns once the server has read the lent image that Show put last: whatever lies in lent
	// memory may be written again.
	void WaitUntilRead();

	// Whether frames go through shared memory (else through plain image requests).
	bool UsesShm() const { return fImages->UsesShm(); }

private:
	enum class Kind { Cover, Ordinary, Adopted };

	X11Window(X11Connection& connection, Kind kind);
	void ChooseVisual(Visual* visual, int depth);
	void CreateOwnWindow(const std::string& title, int32 x, int32 y, int32 width, int32 height);
	void GrabInput();
	void Handle(XEvent& event);
	// Puts what of image fits into the window, then the overlay.
	void PutImage(const SharedImage& image);
	void NoteErrors();

	X11Connection& fConnection;
	Display* fDisplay;
	Kind fKind;
	Window fWindow = None;
	bool fOwnWindow = false;
	Visual* fVisual = nullptr;
	int fDepth = 0;
	Colormap fColormap = None;
	Cursor fBlankCursor = None;
	GC fGC = nullptr;
	Atom fDeleteWindow = None;

	int32 fWidth = 0;
	int32 fHeight = 0;
	bool fMapped = false;
	bool fObscured = false;
	bool fGone = false;
	bool fGrabbed = false;
	X11Input fInput;

	std::unique_ptr<X11ImagePool> fImages;   // made with the visual
	std::unique_ptr<XPixelEncoder> fEncoder; // for the own image's layout
	// What the last frame was put from, for an Expose: a lent image (while held), else the own.
	std::weak_ptr<SharedImage> fShownLent;
	bool fOwnHoldsFrame = false;
	std::vector<std::string> fOverlay;
	std::unique_ptr<X11Overlay> fOverlayText;
	PixelSize fFrameSize;
};

} // namespace saverhost

#endif

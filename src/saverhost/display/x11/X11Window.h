#ifndef SAVERHOST_X11_WINDOW_H
#define SAVERHOST_X11_WINDOW_H

#include "display/DisplayInput.h"
#include "pictures/Rgb32.h"
#include "run/Presenter.h"
#include "display/x11/X11Connection.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <BitmapMemory.h>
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
	bool Ended() const { return fGone || fEndedByInput; }

	void SetEndOn(const EndOnInput& endOn) { fEndOn = endOn; }
	// Receives every key and mouse event of an ordinary window.
	void SetInputHandler(std::function<void(const DisplayInput&)> handler);

	// Handles the events that have arrived, without waiting.
	void HandleEvents();
	// Waits at most timeout microseconds for an event, then handles what came.
	void WaitForEvents(bigtime_t timeout);

	// Shows the frame scaled to the window, with the overlay lines over its lower left corner.
	// False when nothing could be drawn: the window is hidden or gone.
	bool Show(const host::PixelBuffer& frame, const std::vector<std::string>& overlay = {});

	// The window's image, made at width x height and kept at that size, when its pixels have the
	// canvas's layout (B_RGB32, 0x..RRGGBB, least significant byte first); nothing otherwise. A
	// frame drawn there is put as it is, without a pass over its pixels. The memory stays until
	// the next call or the window's end.
	std::optional<FrameMemory> LendImage(int32 width, int32 height);
	// Returns once the server has read the lent image's last frame. Show does not wait for that:
	// the server copies one frame while the next is being computed.
	void WaitUntilImageFree();

	// Memory for a bitmap of width x height in space with bytesPerRow rows that the window puts as
	// it is: an image of its own in the window's visual, through shared memory where the
	// connection has it. Nothing unless the visual's pixels are that space's (kitsSpaceOf) and
	// its rows bytesPerRow long. The memory lasts as long as keep does; after the window's end
	// it is plain memory.
	std::optional<host::LentBitmapMemory> LendBitmap(
		int32 width, int32 height, color_space space, int32 bytesPerRow);
	// Returns once the server has read the lent bitmap that Show put last: Show does not wait.
	void WaitUntilBitmapRead();

	// Whether frames go through shared memory (else through plain image requests).
	bool UsesShm() const { return fShared; }

private:
	enum class Kind { Cover, Ordinary, Adopted };

	X11Window(X11Connection& connection, Kind kind);
	void ChooseVisual(Visual* visual, int depth);
	void CreateOwnWindow(const std::string& title, int32 x, int32 y, int32 width, int32 height);
	void GrabInput();
	void Handle(XEvent& event);
	void HandleInput(XEvent& event);
	bool MakeImage(int32 width, int32 height);
	void DropImage();
	// Puts what of image fits into the window, then the overlay.
	void PutImage(XImage* image, bool shared);
	struct LentImage;
	void DetachGoneBitmaps();
	std::shared_ptr<LentImage> LentImageHolding(const host::PixelBuffer& frame);
	void PutLent(const LentImage& lent);
	void DrawOverlay(const std::vector<std::string>& lines);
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
	XFontStruct* fFont = nullptr;
	bool fFontLoaded = false;
	Atom fDeleteWindow = None;

	int32 fWidth = 0;
	int32 fHeight = 0;
	bool fMapped = false;
	bool fObscured = false;
	bool fGone = false;
	bool fEndedByInput = false;
	bool fGrabbed = false;
	EndOnInput fEndOn;
	std::function<void(const DisplayInput&)> fInputHandler;
	int32 fButtons = 0;

	XImage* fImage = nullptr;
	XShmSegmentInfo fShmInfo = {};
	bool fShared = false;
	bool fShmFailed = false;
	bool fImageHoldsFrame = false;
	bool fImageLent = false;
	bool fImageBusy = false; // put through shared memory, not yet known to be read
	// The images lent to bitmaps, with their segments: the server has attached them until we
	// detach them, even once the bitmap has let go of the memory.
	struct LentRecord {
		std::weak_ptr<LentImage> image;
		XShmSegmentInfo segment;
		bool shared;
	};
	std::vector<LentRecord> fLent;
	std::weak_ptr<LentImage> fShownLent; // the image the last frame was put from, if lent
	bool fLentBusy = false;
	std::vector<std::string> fOverlay;
	std::unique_ptr<XPixelEncoder> fEncoder;
	int32 fFrameWidth = 0;
	int32 fFrameHeight = 0;
};

} // namespace saverhost

#endif

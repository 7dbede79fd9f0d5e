// The one view a saver draws into, in a window of the kits that has no thread of its own.
#ifndef SAVERHOST_HOST_VIEW_H
#define SAVERHOST_HOST_VIEW_H

#include "run/Presenter.h"
#include "pictures/Rgb32.h"

#include <SupportDefs.h>

class BView;
class BWindow;

namespace saverhost {

// The view the host hands to a saver: one view covering a window of the kits. Until Show() the
// window has no thread of its own and the host calls into it from its own thread with the window
// locked, as the platform's runner does; the view's pixels are the window's canvas.
class HostView {
public:
	HostView(int32 width, int32 height, const char* title);
	// Closes the window, which deletes it with every view inside.
	~HostView();
	HostView(const HostView&) = delete;
	HostView& operator=(const HostView&) = delete;

	BWindow* Window() const { return fWindow; }
	BView* View() const { return fView; }
	int32 Width() const { return fWidth; }
	int32 Height() const { return fHeight; }

	// What the view shows now, read with the window locked: the canvas, or the bitmap the saver
	// drew over all of it (in lent memory, of the space it was lent in; else B_RGB32).
	const host::PixelBuffer& Pixels() const;
	// The same as a frame, with the loan it lies in.
	saverhost::Frame Frame() const;
	// Makes memory that source lends in the canvas's layout the window's canvas, so that the
	// saver draws straight into it (an output's image); the window holds it. False, changing
	// nothing, when the source lends none.
	bool DrawInto(host::BitmapMemorySource& source);

private:
	int32 fWidth;
	int32 fHeight;
	BWindow* fWindow;
	BView* fView;
};

} // namespace saverhost

#endif

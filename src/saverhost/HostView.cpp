/*
 * Pairs a borderless window with one view that fills it, and lends out the window's canvas as a
 * frame.
 */
#include "HostView.h"

#include <View.h>
#include <Window.h>

#include <WindowCanvas.h>

namespace saverhost {

// BRect edges are inclusive, so a width of 640 needs a right edge of 639.
HostView::HostView(int32 width, int32 height, const char* title)
	:
	fWidth(width),
	fHeight(height),
	fWindow(new BWindow(BRect(0, 0, width - 1, height - 1), title, B_NO_BORDER_WINDOW,
		B_NOT_MOVABLE | B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE)),
	fView(new BView(BRect(0, 0, width - 1, height - 1), "saver view", B_FOLLOW_ALL, B_WILL_DRAW))
{
	// The saver's pixels stay when the window redraws its views.
	fView->SetViewColor(B_TRANSPARENT_COLOR);
	fWindow->Lock();
	fWindow->AddChild(fView);
	fWindow->Unlock();
}

HostView::~HostView()
{
	// Quit needs the lock and deletes the window together with its attached view.
	if (fWindow->Lock())
		fWindow->Quit();
}

RgbFrame
HostView::Pixels() const
{
	const host::Canvas& canvas = host::canvasOf(fWindow);
	// The frame borrows the canvas memory, so it must not outlive the window.
	return RgbFrame{canvas.width, canvas.height, size_t(canvas.bytesPerRow), canvas.pixels};
}

} // namespace saverhost

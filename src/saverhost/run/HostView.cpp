// The host view: a window of the kits with one view that covers it.
#include "run/HostView.h"

#include <Autolock.h>
#include <View.h>
#include <Window.h>

#include <WindowCanvas.h>

#include <memory>
#include <optional>

namespace saverhost {

HostView::HostView(int32 width, int32 height, const char* title) :
	fWidth(width),
	fHeight(height),
	fWindow(new BWindow(BRect(0, 0, width - 1, height - 1), title, B_NO_BORDER_WINDOW,
		B_NOT_MOVABLE | B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE)),
	fView(NULL)
{
	// A constructor that throws gets no destructor call: the window is closed here then, with
	// the view if it had taken it already.
	std::unique_ptr<BView> view;
	try {
		view.reset(
			new BView(BRect(0, 0, width - 1, height - 1), "saver view", B_FOLLOW_ALL, B_WILL_DRAW));
		// The saver's pixels stay when the window redraws its views.
		view->SetViewColor(B_TRANSPARENT_COLOR);
		BAutolock lock(fWindow);
		fWindow->AddChild(view.get());
	} catch (...) {
		if (view != nullptr && view->Parent() != NULL)
			view.release();
		view.reset();
		if (fWindow->Lock())
			fWindow->Quit();
		throw;
	}
	fView = view.release();
}

HostView::~HostView()
{
	if (fWindow->Lock())
		fWindow->Quit();
}

bool
HostView::DrawInto(host::BitmapMemorySource& source)
{
	const host::PixelBuffer layout(fWidth, 1, B_RGB32);
	std::optional<host::LentBitmapMemory> memory
		= source.Lend(fWidth, fHeight, B_RGB32, layout.BytesPerRow());
	if (!memory)
		return false;
	BAutolock lock(fWindow);
	return host::useCanvasPixels(fWindow, std::move(*memory)) == B_OK;
}

const host::PixelBuffer&
HostView::Pixels() const
{
	return host::shownPixels(fWindow);
}

Frame
HostView::Frame() const
{
	return {host::shownPixels(fWindow), host::shownMemory(fWindow)};
}

} // namespace saverhost

// The three kinds of X window, their event loop, and showing frames in them.
#include "display/x11/X11Window.h"

#include "display/x11/XPixels.h"
#include "support/Failure.h"
#include "support/ProgramName.h"

#include <X11/Xatom.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace saverhost {

namespace {

constexpr long kOwnWindowEvents = ExposureMask | StructureNotifyMask | VisibilityChangeMask
	| KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
// Input on someone else's window belongs to them (a daemon watches it to unblank).
constexpr long kAdoptedWindowEvents = ExposureMask | StructureNotifyMask | VisibilityChangeMask;

std::string
hex(unsigned long value)
{
	char text[24];
	std::snprintf(text, sizeof text, "0x%lx", value);
	return text;
}

Visual*
trueColorVisual(X11Connection& connection, int& depth)
{
	Display* display = connection.Dpy();
	Visual* visual = DefaultVisual(display, connection.ScreenNumber());
	depth = connection.ScreenDepth();
	if (visual->c_class == TrueColor)
		return visual;
	XVisualInfo info;
	for (int wanted : {24, 32, 16, 15}) {
		if (XMatchVisualInfo(display, connection.ScreenNumber(), wanted, TrueColor, &info)) {
			depth = info.depth;
			return info.visual;
		}
	}
	throw Failure("the X display '" + connection.Name() + "' has no true-colour visual");
}

} // namespace

X11Window::X11Window(X11Connection& connection, Kind kind) :
	fConnection(connection),
	fDisplay(connection.Dpy()),
	fKind(kind)
{
}

std::unique_ptr<X11Window>
X11Window::Cover(X11Connection& connection, const std::string& title, int32 x, int32 y, int32 width,
	int32 height, bool grabInput)
{
	std::unique_ptr<X11Window> window(new X11Window(connection, Kind::Cover));
	int depth = 0;
	Visual* visual = trueColorVisual(connection, depth);
	window->ChooseVisual(visual, depth);
	window->CreateOwnWindow(title, x, y, width, height);
	window->fInput.SetEndOn({true, true, true});
	XMapRaised(window->fDisplay, window->fWindow);
	// Until the server has mapped it, neither the grabs nor a first frame would take.
	for (int i = 0; i < 100 && !window->fMapped && !window->fGone; i++)
		window->WaitForEvents(20000);
	if (grabInput)
		window->GrabInput();
	return window;
}

std::unique_ptr<X11Window>
X11Window::Open(
	X11Connection& connection, const std::string& title, int32 width, int32 height, bool resizable)
{
	std::unique_ptr<X11Window> window(new X11Window(connection, Kind::Ordinary));
	int depth = 0;
	Visual* visual = trueColorVisual(connection, depth);
	window->ChooseVisual(visual, depth);
	window->CreateOwnWindow(title, 0, 0, width, height);
	XSizeHints* hints = XAllocSizeHints();
	hints->flags = PSize | (resizable ? 0 : PMinSize | PMaxSize);
	hints->width = hints->min_width = hints->max_width = width;
	hints->height = hints->min_height = hints->max_height = height;
	XSetWMNormalHints(window->fDisplay, window->fWindow, hints);
	XFree(hints);
	XMapRaised(window->fDisplay, window->fWindow);
	XFlush(window->fDisplay);
	return window;
}

std::unique_ptr<X11Window>
X11Window::Adopt(X11Connection& connection, Window handed)
{
	std::unique_ptr<X11Window> window(new X11Window(connection, Kind::Adopted));
	XWindowAttributes attributes;
	connection.TakeError();
	if (!XGetWindowAttributes(connection.Dpy(), handed, &attributes) || connection.TakeError())
		throw Failure(
			"there is no window " + hex(handed) + " on the X display '" + connection.Name() + "'");
	if (attributes.visual->c_class != TrueColor)
		throw Failure("the window " + hex(handed) + " has no true-colour visual");
	window->fWindow = handed;
	window->ChooseVisual(attributes.visual, attributes.depth);
	window->fWidth = attributes.width;
	window->fHeight = attributes.height;
	window->fMapped = attributes.map_state != IsUnmapped;
	XSelectInput(connection.Dpy(), handed, kAdoptedWindowEvents);
	window->fGC = XCreateGC(connection.Dpy(), handed, 0, nullptr);
	if (connection.TakeError())
		throw Failure("cannot draw into the window " + hex(handed));
	return window;
}

X11Window::~X11Window()
{
	if (fGrabbed) {
		XUngrabPointer(fDisplay, CurrentTime);
		XUngrabKeyboard(fDisplay, CurrentTime);
	}
	// The server lets go of the images; lent memory stays with the bitmaps holding it.
	fImages.reset();
	fOverlayText.reset();
	if (fGC != nullptr)
		XFreeGC(fDisplay, fGC);
	if (fOwnWindow) {
		XDestroyWindow(fDisplay, fWindow);
	} else if (!fGone) {
		XSelectInput(fDisplay, fWindow, NoEventMask);
		// The root window keeps what was drawn on it until it is cleared to its background.
		if (fWindow == fConnection.Root())
			XClearWindow(fDisplay, fWindow);
	}
	if (fBlankCursor != None)
		XFreeCursor(fDisplay, fBlankCursor);
	if (fColormap != None)
		XFreeColormap(fDisplay, fColormap);
	// The window may have gone before us; what it answers no longer matters.
	fConnection.TakeError();
}

void
X11Window::ChooseVisual(Visual* visual, int depth)
{
	fVisual = visual;
	fDepth = depth;
	fImages = std::make_unique<X11ImagePool>(fConnection, visual, depth);
	fEncoder.reset(); // made for the own image's layout
}

void
X11Window::CreateOwnWindow(const std::string& title, int32 x, int32 y, int32 width, int32 height)
{
	const bool cover = fKind == Kind::Cover;
	const Window root = fConnection.Root();
	XSetWindowAttributes attributes = {};
	unsigned long mask = CWBackPixel | CWBorderPixel | CWEventMask | CWColormap;
	attributes.background_pixel = 0;
	attributes.border_pixel = 0;
	attributes.event_mask = kOwnWindowEvents;
	fColormap = XCreateColormap(fDisplay, root, fVisual, AllocNone);
	attributes.colormap = fColormap;
	if (cover) {
		attributes.override_redirect = True;
		mask |= CWOverrideRedirect | CWCursor;
		Pixmap empty = XCreatePixmap(fDisplay, root, 1, 1, 1);
		XColor black = {};
		fBlankCursor = XCreatePixmapCursor(fDisplay, empty, empty, &black, &black, 0, 0);
		XFreePixmap(fDisplay, empty);
		attributes.cursor = fBlankCursor;
	}
	fWindow = XCreateWindow(fDisplay, root, x, y, unsigned(width), unsigned(height), 0, fDepth,
		InputOutput, fVisual, mask, &attributes);
	fOwnWindow = true;
	fWidth = width;
	fHeight = height;

	XStoreName(fDisplay, fWindow, title.c_str());
	XChangeProperty(fDisplay, fWindow, fConnection.Intern("_NET_WM_NAME"),
		fConnection.Intern("UTF8_STRING"), 8, PropModeReplace,
		reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
	XClassHint classHint;
	char instanceName[] = "saverhost";
	char className[] = "Saverhost";
	classHint.res_name = instanceName;
	classHint.res_class = className;
	XSetClassHint(fDisplay, fWindow, &classHint);
	XWMHints* hints = XAllocWMHints();
	hints->flags = InputHint;
	hints->input = True; // keys reach the panel's slider
	XSetWMHints(fDisplay, fWindow, hints);
	XFree(hints);
	fDeleteWindow = fConnection.Intern("WM_DELETE_WINDOW");
	XSetWMProtocols(fDisplay, fWindow, &fDeleteWindow, 1);
	fGC = XCreateGC(fDisplay, fWindow, 0, nullptr);
}

void
X11Window::GrabInput()
{
	// Another client may hold a grab for a moment (a menu, a daemon's fade); try for a while.
	for (int attempt = 0; attempt < 20 && !fGone; attempt++) {
		const int keyboard
			= XGrabKeyboard(fDisplay, fWindow, True, GrabModeAsync, GrabModeAsync, CurrentTime);
		const int pointer = XGrabPointer(fDisplay, fWindow, True,
			ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync,
			None, fBlankCursor, CurrentTime);
		if (keyboard == GrabSuccess && pointer == GrabSuccess) {
			fGrabbed = true;
			break;
		}
		XUngrabKeyboard(fDisplay, CurrentTime);
		XUngrabPointer(fDisplay, CurrentTime);
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
}

void
X11Window::SetInputHandler(std::function<void(const DisplayInput&)> handler)
{
	fInput.SetHandler(std::move(handler));
}

void
X11Window::HandleEvents()
{
	while (!fGone && XPending(fDisplay) > 0) {
		XEvent event;
		XNextEvent(fDisplay, &event);
		Handle(event);
	}
}

void
X11Window::WaitForEvents(bigtime_t timeout)
{
	HandleEvents();
	if (fGone)
		return;
	pollfd connection = {fConnection.Fd(), POLLIN, 0};
	// poll's timeout is in milliseconds; round up so that a short wait still waits.
	poll(&connection, 1, int((timeout + 999) / 1000));
	HandleEvents();
}

void
X11Window::Handle(XEvent& event)
{
	switch (event.type) {
		case ConfigureNotify:
			if (event.xconfigure.window == fWindow) {
				fWidth = event.xconfigure.width;
				fHeight = event.xconfigure.height;
			}
			break;
		case MapNotify:
			if (event.xmap.window == fWindow)
				fMapped = true;
			break;
		case UnmapNotify:
			if (event.xunmap.window == fWindow)
				fMapped = false;
			break;
		case VisibilityNotify:
			fObscured = event.xvisibility.state == VisibilityFullyObscured;
			if (fKind == Kind::Cover && event.xvisibility.state != VisibilityUnobscured)
				XRaiseWindow(fDisplay, fWindow);
			break;
		case DestroyNotify:
			if (event.xdestroywindow.window == fWindow)
				fGone = true;
			break;
		case Expose:
			if (event.xexpose.count != 0 || !Visible())
				break;
			if (std::shared_ptr<SharedImage> lent = fShownLent.lock())
				PutImage(*lent);
			else if (fOwnHoldsFrame && fImages->OwnImage() != nullptr)
				PutImage(*fImages->OwnImage());
			else
				break;
			NoteErrors();
			break;
		case ClientMessage:
			if (event.xclient.format == 32 && Atom(event.xclient.data.l[0]) == fDeleteWindow
				&& fDeleteWindow != None)
				fGone = true;
			break;
		case KeyPress:
		case KeyRelease:
		case ButtonPress:
		case ButtonRelease:
		case MotionNotify:
			fInput.Handle(event, {fWidth, fHeight}, fFrameSize);
			break;
		default:
			break;
	}
}

void
X11Window::PutImage(const SharedImage& shared)
{
	XImage& image = shared.Image();
	const unsigned width = unsigned(std::min(fWidth, image.width));
	const unsigned height = unsigned(std::min(fHeight, image.height));
	if (shared.Shared())
		XShmPutImage(fDisplay, fWindow, fGC, &image, 0, 0, 0, 0, width, height, False);
	else
		XPutImage(fDisplay, fWindow, fGC, &image, 0, 0, 0, 0, width, height);
	if (!fOverlay.empty()) {
		if (fOverlayText == nullptr)
			fOverlayText = std::make_unique<X11Overlay>(fConnection, fVisual, fDepth);
		fOverlayText->Draw(fWindow, fGC, fHeight, fOverlay);
	}
}

bool
X11Window::Show(const Frame& frame, const std::vector<std::string>& overlay)
{
	HandleEvents();
	const host::PixelBuffer& pixels = frame.pixels;
	if (!Visible() || fWidth <= 0 || fHeight <= 0 || pixels.Width() <= 0 || pixels.Height() <= 0)
		return false;
	fFrameSize = {pixels.Width(), pixels.Height()};
	fOverlay = overlay;
	fImages->DetachGone();
	if (std::shared_ptr<SharedImage> lent = fImages->Lent(frame.lentIn)) {
		PutImage(*lent);
		fShownLent = lent;
		fOwnHoldsFrame = false;
		if (lent->Shared()) {
			// The saver writes its next frame there without asking: the presenter waits first.
			XFlush(fDisplay);
			fImages->PutShared();
			return !fGone;
		}
		NoteErrors();
		return !fGone;
	}
	fShownLent.reset();

	// Only lent memory is of another space; any other such frame is shown as its pixels mean.
	host::PixelBuffer converted;
	const host::PixelBuffer* source = &pixels;
	if (pixels.ColorSpace() != B_RGB32) {
		converted = host::PixelBuffer(pixels.Width(), pixels.Height(), B_RGB32);
		if (!converted.IsValid() || !converted.CopyFrom(pixels))
			return false;
		source = &converted;
	}
	SharedImage& own = fImages->Own(fWidth, fHeight);
	XImage& image = own.Image();
	if (fEncoder == nullptr)
		fEncoder = std::make_unique<XPixelEncoder>(layoutOf(image, *fVisual));
	host::PixelBuffer rows = xImageRows(
		image.data, image.width, image.height, image.bits_per_pixel, image.bytes_per_line);
	fEncoder->Encode(*source, rows);
	PutImage(own);
	fOwnHoldsFrame = true;
	// Also the moment the server is done with the shared memory, before the next frame.
	NoteErrors();
	return !fGone;
}

void
X11Window::WaitUntilRead()
{
	if (!fImages->Unread())
		return;
	fImages->Read();
	// The answer comes once the server has done everything asked, the copy of the image too.
	NoteErrors();
}

void
X11Window::NoteErrors()
{
	const X11Connection::Error error = fConnection.TakeError();
	if (!error)
		return;
	if (error.code == BadWindow || error.code == BadDrawable || error.resource == fWindow) {
		fGone = true;
		return;
	}
	std::fprintf(stderr, "%s: X error %d on the display '%s'\n", programName(), error.code,
		fConnection.Name().c_str());
}

} // namespace saverhost

#include "display/x11/X11Window.h"

#include "support/Failure.h"
#include "display/x11/XPixels.h"

#include <InterfaceDefs.h>

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The kits' code of a function key, or nothing for a key that types text.
std::string
functionKeyBytes(KeySym symbol)
{
	switch (symbol) {
		case XK_Left:
		case XK_KP_Left:
			return std::string(1, char(B_LEFT_ARROW));
		case XK_Right:
		case XK_KP_Right:
			return std::string(1, char(B_RIGHT_ARROW));
		case XK_Up:
		case XK_KP_Up:
			return std::string(1, char(B_UP_ARROW));
		case XK_Down:
		case XK_KP_Down:
			return std::string(1, char(B_DOWN_ARROW));
		case XK_Home:
		case XK_KP_Home:
			return std::string(1, char(B_HOME));
		case XK_End:
		case XK_KP_End:
			return std::string(1, char(B_END));
		case XK_Page_Up:
		case XK_KP_Page_Up:
			return std::string(1, char(B_PAGE_UP));
		case XK_Page_Down:
		case XK_KP_Page_Down:
			return std::string(1, char(B_PAGE_DOWN));
		case XK_Return:
		case XK_KP_Enter:
			return std::string(1, char(B_ENTER));
		case XK_Escape:
			return std::string(1, char(B_ESCAPE));
		case XK_Tab:
			return std::string(1, char(B_TAB));
		case XK_BackSpace:
			return std::string(1, char(B_BACKSPACE));
		default:
			return {};
	}
}

int32
buttonBit(unsigned button)
{
	switch (button) {
		case Button1:
			return B_PRIMARY_MOUSE_BUTTON;
		case Button2:
			return B_TERTIARY_MOUSE_BUTTON;
		case Button3:
			return B_SECONDARY_MOUSE_BUTTON;
		default:
			return 0; // the wheel and extra buttons
	}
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

XPixelLayout
layoutOf(const XImage& image, const Visual& visual)
{
	XPixelLayout layout;
	layout.bitsPerPixel = image.bits_per_pixel;
	layout.msbFirst = image.byte_order == MSBFirst;
	layout.redMask = uint32_t(visual.red_mask);
	layout.greenMask = uint32_t(visual.green_mask);
	layout.blueMask = uint32_t(visual.blue_mask);
	return layout;
}

// Gives an image made without memory by XShmCreateImage a segment of its own that the server has
// attached; false, with nothing left over, when that fails.
bool
attachSegment(X11Connection& connection, XImage* image, XShmSegmentInfo& info)
{
	const size_t bytes = size_t(image->bytes_per_line) * size_t(image->height);
	info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
	if (info.shmid < 0)
		return false;
	void* address = shmat(info.shmid, nullptr, 0);
	if (address == nullptr || address == reinterpret_cast<void*>(-1)) {
		shmctl(info.shmid, IPC_RMID, nullptr);
		return false;
	}
	info.shmaddr = image->data = static_cast<char*>(address);
	info.readOnly = False;
	connection.TakeError();
	const bool attached = XShmAttach(connection.Dpy(), &info) && !connection.TakeError();
	// Marked for removal now, so that it goes away with its last user however we end.
	shmctl(info.shmid, IPC_RMID, nullptr);
	if (!attached) {
		shmdt(address);
		image->data = nullptr;
	}
	return attached;
}

// Zeroed memory of its own for an image made without any; XDestroyImage frees it.
bool
givePlainMemory(XImage* image)
{
	image->data
		= static_cast<char*>(std::calloc(size_t(image->bytes_per_line) * size_t(image->height), 1));
	return image->data != nullptr;
}

} // namespace

// An image whose memory a bitmap holds. It may go after the window and the connection, so it
// never speaks to the server: the window detaches the segment.
struct X11Window::LentImage {
	XImage* image = nullptr;
	XShmSegmentInfo segment = {};
	bool shared = false;

	LentImage() = default;
	~LentImage()
	{
		if (image == nullptr)
			return;
		if (shared) {
			shmdt(segment.shmaddr);
			image->data = nullptr;
		}
		XDestroyImage(image);
	}
	LentImage(const LentImage&) = delete;
	LentImage& operator=(const LentImage&) = delete;
};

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
	window->fEndOn = {true, true, true};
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
	// The server lets go of the lent segments; their memory stays with the bitmaps holding it.
	for (LentRecord& record : fLent)
		if (record.shared)
			XShmDetach(fDisplay, &record.segment);
	if (!fLent.empty())
		XSync(fDisplay, False);
	DropImage();
	if (fFont != nullptr && fFontLoaded)
		XFreeFont(fDisplay, fFont);
	else if (fFont != nullptr)
		XFreeFontInfo(nullptr, fFont, 0);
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
	// The pixel layout is the image's as well; MakeImage builds the encoder for it.
	fEncoder.reset();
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
	fInputHandler = std::move(handler);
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
			if (std::shared_ptr<LentImage> lent = fShownLent.lock())
				PutImage(lent->image, lent->shared);
			else if (fImageHoldsFrame)
				PutImage(fImage, fShared);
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
			HandleInput(event);
			break;
		default:
			break;
	}
}

void
X11Window::HandleInput(XEvent& event)
{
	DisplayInput input;
	auto place = [&](int x, int y) {
		input.x = fFrameWidth > 0 && fWidth > 0 ? scaledCoordinate(x, fWidth, fFrameWidth) : x;
		input.y = fFrameHeight > 0 && fHeight > 0 ? scaledCoordinate(y, fHeight, fFrameHeight) : y;
	};
	switch (event.type) {
		case KeyPress:
		case KeyRelease: {
			char text[32];
			KeySym symbol = NoSymbol;
			const int length = XLookupString(&event.xkey, text, sizeof text, &symbol, nullptr);
			input.kind
				= event.type == KeyPress ? DisplayInput::Kind::KeyDown : DisplayInput::Kind::KeyUp;
			input.bytes = functionKeyBytes(symbol);
			if (input.bytes.empty())
				input.bytes.assign(text, size_t(length > 0 ? length : 0));
			input.key = int32(event.xkey.keycode);
			place(event.xkey.x, event.xkey.y);
			if (event.type == KeyPress && fEndOn.keys)
				fEndedByInput = true;
			if (input.bytes.empty())
				return;
			break;
		}
		case ButtonPress:
		case ButtonRelease: {
			const int32 bit = buttonBit(event.xbutton.button);
			if (bit == 0)
				return;
			if (event.type == ButtonPress) {
				fButtons |= bit;
				input.kind = DisplayInput::Kind::MouseDown;
				if (fEndOn.clicks)
					fEndedByInput = true;
			} else {
				fButtons &= ~bit;
				input.kind = DisplayInput::Kind::MouseUp;
			}
			place(event.xbutton.x, event.xbutton.y);
			break;
		}
		case MotionNotify:
			// Mapping a window under a still pointer makes no motion event: any one is a move.
			if (fEndOn.motion)
				fEndedByInput = true;
			input.kind = DisplayInput::Kind::MouseMoved;
			place(event.xmotion.x, event.xmotion.y);
			break;
		default:
			return;
	}
	input.buttons = fButtons;
	if (fInputHandler)
		fInputHandler(input);
}

bool
X11Window::MakeImage(int32 width, int32 height)
{
	if (fConnection.HasShm() && !fShmFailed) {
		fImage = XShmCreateImage(fDisplay, fVisual, unsigned(fDepth), ZPixmap, nullptr, &fShmInfo,
			unsigned(width), unsigned(height));
		if (fImage != nullptr) {
			fShared = attachSegment(fConnection, fImage, fShmInfo);
			if (!fShared) {
				XDestroyImage(fImage);
				fImage = nullptr;
				fShmFailed = true;
			}
		}
	}
	if (fImage == nullptr) {
		fImage = XCreateImage(fDisplay, fVisual, unsigned(fDepth), ZPixmap, 0, nullptr,
			unsigned(width), unsigned(height), 32, 0);
		if (fImage == nullptr)
			return false;
		if (!givePlainMemory(fImage)) {
			XDestroyImage(fImage);
			fImage = nullptr;
			return false;
		}
	}
	fEncoder = std::make_unique<XPixelEncoder>(layoutOf(*fImage, *fVisual));
	return true;
}

void
X11Window::DropImage()
{
	if (fImage == nullptr)
		return;
	if (fShared) {
		XShmDetach(fDisplay, &fShmInfo);
		XSync(fDisplay, False);
		XDestroyImage(fImage); // frees the structure only; the memory is the segment's
		shmdt(fShmInfo.shmaddr);
		fShared = false;
	} else {
		XDestroyImage(fImage);
	}
	fImage = nullptr;
	fImageHoldsFrame = false;
	fImageLent = false;
	fImageBusy = false;
}

std::optional<FrameMemory>
X11Window::LendImage(int32 width, int32 height)
{
	if (width <= 0 || height <= 0)
		return std::nullopt;
	DropImage();
	if (!MakeImage(width, height))
		throw Failure("cannot make a " + std::to_string(width) + " x " + std::to_string(height)
			+ " image for the X display");
	if (!fEncoder->IsCanvasLayout())
		return std::nullopt;
	fImageLent = true;
	return FrameMemory{
		host::PixelBuffer::Wrap(fImage->data, width, height, B_RGB32, fImage->bytes_per_line),
		[this] { WaitUntilImageFree(); }};
}

void
X11Window::WaitUntilImageFree()
{
	if (!fImageBusy)
		return;
	fImageBusy = false;
	// The answer comes once the server has done everything asked, the copy of the image too.
	NoteErrors();
}

std::optional<host::LentBitmapMemory>
X11Window::LendBitmap(int32 width, int32 height, color_space space, int32 bytesPerRow)
{
	if (width <= 0 || height <= 0 || fGone)
		return std::nullopt;
	DetachGoneBitmaps();
	auto lent = std::make_shared<LentImage>();
	const auto makeImage = [&](bool shared) {
		if (shared)
			lent->image = XShmCreateImage(fDisplay, fVisual, unsigned(fDepth), ZPixmap, nullptr,
				&lent->segment, unsigned(width), unsigned(height));
		else
			lent->image = XCreateImage(fDisplay, fVisual, unsigned(fDepth), ZPixmap, 0, nullptr,
				unsigned(width), unsigned(height), 32, 0);
		return lent->image != nullptr && kitsSpaceOf(layoutOf(*lent->image, *fVisual)) == space
			&& lent->image->bytes_per_line == bytesPerRow
			&& int64(bytesPerRow) * height <= INT32_MAX;
	};
	bool shared = fConnection.HasShm() && !fShmFailed;
	if (!makeImage(shared))
		return std::nullopt;
	if (shared && !attachSegment(fConnection, lent->image, lent->segment)) {
		fShmFailed = true;
		shared = false;
		XDestroyImage(lent->image);
		lent->image = nullptr;
		if (!makeImage(false))
			return std::nullopt;
	}
	if (!shared && !givePlainMemory(lent->image))
		return std::nullopt;
	lent->shared = shared;
	host::PixelBuffer pixels
		= host::PixelBuffer::Wrap(lent->image->data, width, height, space, bytesPerRow);
	if (!pixels.IsValid())
		return std::nullopt;
	fLent.push_back({lent, lent->segment, lent->shared});
	return host::LentBitmapMemory{std::move(pixels), std::move(lent)};
}

void
X11Window::DetachGoneBitmaps()
{
	for (auto record = fLent.begin(); record != fLent.end();) {
		if (!record->image.expired()) {
			++record;
			continue;
		}
		if (record->shared)
			XShmDetach(fDisplay, &record->segment);
		record = fLent.erase(record);
	}
}

std::shared_ptr<X11Window::LentImage>
X11Window::LentImageHolding(const host::PixelBuffer& frame)
{
	for (LentRecord& record : fLent) {
		std::shared_ptr<LentImage> lent = record.image.lock();
		if (lent != nullptr && frame.Bits() == reinterpret_cast<const uint8*>(lent->image->data)
			&& frame.Width() == lent->image->width && frame.Height() == lent->image->height
			&& frame.BytesPerRow() == lent->image->bytes_per_line)
			return lent;
	}
	return nullptr;
}

void
X11Window::WaitUntilBitmapRead()
{
	if (!fLentBusy)
		return;
	fLentBusy = false;
	NoteErrors();
}

void
X11Window::PutImage(XImage* image, bool shared)
{
	const unsigned width = unsigned(std::min(fWidth, image->width));
	const unsigned height = unsigned(std::min(fHeight, image->height));
	if (shared)
		XShmPutImage(fDisplay, fWindow, fGC, image, 0, 0, 0, 0, width, height, False);
	else
		XPutImage(fDisplay, fWindow, fGC, image, 0, 0, 0, 0, width, height);
	if (!fOverlay.empty())
		DrawOverlay(fOverlay);
}

bool
X11Window::Show(const host::PixelBuffer& frame, const std::vector<std::string>& overlay)
{
	HandleEvents();
	if (!Visible() || fWidth <= 0 || fHeight <= 0 || frame.Width() <= 0 || frame.Height() <= 0)
		return false;
	fFrameWidth = frame.Width();
	fFrameHeight = frame.Height();
	fOverlay = overlay;
	DetachGoneBitmaps();
	if (std::shared_ptr<LentImage> lent = LentImageHolding(frame)) {
		PutImage(lent->image, lent->shared);
		fShownLent = lent;
		fImageHoldsFrame = false;
		if (lent->shared) {
			// The saver writes its next frame there without asking: the presenter waits first.
			XFlush(fDisplay);
			fLentBusy = true;
			return !fGone;
		}
		NoteErrors();
		return !fGone;
	}
	fShownLent.reset();

	// Only lent memory is of another space; any other such frame is shown as its pixels mean.
	host::PixelBuffer converted;
	const host::PixelBuffer* source = &frame;
	if (frame.ColorSpace() != B_RGB32) {
		converted = host::PixelBuffer(frame.Width(), frame.Height(), B_RGB32);
		if (!converted.IsValid() || !converted.CopyFrom(frame))
			return false;
		source = &converted;
	}
	const bool inImage
		= fImage != nullptr && source->Bits() == reinterpret_cast<const uint8*>(fImage->data);
	// A lent image keeps its size: the view draws into it; the window shows what fits.
	if (!fImageLent
		&& (fImage == nullptr || fImage->width != fWidth || fImage->height != fHeight)) {
		DropImage();
		if (!MakeImage(fWidth, fHeight))
			throw Failure("cannot make a " + std::to_string(fWidth) + " x "
				+ std::to_string(fHeight) + " image for the X display");
	}
	if (!inImage) {
		host::PixelBuffer image = xImageRows(fImage->data, fImage->width, fImage->height,
			fImage->bits_per_pixel, fImage->bytes_per_line);
		fEncoder->Encode(*source, image);
	}
	PutImage(fImage, fShared);
	fImageHoldsFrame = true;
	if (inImage && fShared) {
		// The view waits for the server before it draws the next frame into the image.
		XFlush(fDisplay);
		fImageBusy = true;
		return !fGone;
	}
	// Also the moment the server is done with the shared memory, before the next frame.
	NoteErrors();
	return !fGone;
}

void
X11Window::DrawOverlay(const std::vector<std::string>& lines)
{
	if (fFont == nullptr) {
		fFont = XLoadQueryFont(fDisplay, "fixed");
		fFontLoaded = fFont != nullptr;
		if (fFontLoaded)
			XSetFont(fDisplay, fGC, fFont->fid);
		else
			fFont = XQueryFont(fDisplay, XGContextFromGC(fGC)); // the server's default font
		if (fFont == nullptr)
			return;
	}
	const int lineHeight = fFont->ascent + fFont->descent + 2;
	const int margin = 4;
	XSetForeground(fDisplay, fGC, WhitePixel(fDisplay, fConnection.ScreenNumber()));
	XSetBackground(fDisplay, fGC, BlackPixel(fDisplay, fConnection.ScreenNumber()));
	int baseline = fHeight - margin - fFont->descent - lineHeight * (int(lines.size()) - 1);
	for (const std::string& line : lines) {
		XDrawImageString(fDisplay, fWindow, fGC, margin, baseline, line.c_str(), int(line.size()));
		baseline += lineHeight;
	}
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
	std::fprintf(stderr, "saverhost: X error %d on the display '%s'\n", error.code,
		fConnection.Name().c_str());
}

} // namespace saverhost

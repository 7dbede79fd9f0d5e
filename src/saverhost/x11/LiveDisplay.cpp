/*
 * Runs a saver, its preview or its settings panel in an X11 window. The desktop is grabbed while
 * the display is constructed; after that SaverOutput, PreviewOutput and RunPanel each put their
 * own window in fWindow, replacing the one before. Frames reach that window through a
 * WindowPresenter, whose Wait turns the window's state into go, hold or end. RunPanel needs no
 * presenter: it draws pictures of the panel and posts the window's input back to it.
 */
#include "LiveDisplay.h"

#include "DefaultAddOn.h"
#include "Failure.h"
#include "TickPacer.h"

#include <Looper.h>
#include <Window.h>

#include <WindowCanvas.h>

#include <climits>
#include <cstdlib>

namespace saverhost {

namespace {

// XScreenSaver's daemon names the window it hands over in this variable, with --root.
constexpr const char* kDaemonWindowVariable = "XSCREENSAVER_WINDOW";

std::string
addOnName(const Options& options)
{
	return addOnOrDefault(options.addOn).filename().string();
}

// origin is the option or variable the text came from, so that the message tells which one to
// correct.
Window
windowIdFrom(const std::string& text, const char* origin)
{
	const std::optional<uint32_t> id = parseWindowId(text);
	if (!id)
		throw Failure(std::string(origin) + ": '" + text + "' is not a window id");
	return Window(*id);
}

// Rounds the screen's depth to one of 8, 15, 16 or 32: 4 gives 8, while 12, 24 and 30 give 32.
int32
nearestDepth(int depth)
{
	if (depth <= 8)
		return 8;
	if (depth == 15 || depth == 16)
		return depth;
	return 32;
}

BMessage
messageOf(const X11Input& input)
{
	using Kind = X11Input::Kind;
	switch (input.kind) {
		case Kind::MouseDown:
			return host::mouseMessage(B_MOUSE_DOWN, BPoint(input.x, input.y), input.buttons);
		case Kind::MouseUp:
			return host::mouseMessage(B_MOUSE_UP, BPoint(input.x, input.y), input.buttons);
		case Kind::MouseMoved:
			return host::mouseMessage(B_MOUSE_MOVED, BPoint(input.x, input.y), input.buttons);
		case Kind::KeyDown:
			return host::keyMessage(B_KEY_DOWN, input.bytes.c_str(), input.key);
		case Kind::KeyUp:
			return host::keyMessage(B_KEY_UP, input.bytes.c_str(), input.key);
	}
	return BMessage();
}

} // namespace

// Writing files or the Settings command wins over a request for a window. Otherwise --root,
// --window or a window id is enough even with DISPLAY unset.
bool
wantsLiveDisplay(const Options& options)
{
	const bool asksForDisplay = options.root || options.window || !options.windowId.empty();
	const bool writesFiles = !options.out.empty() || !options.framesDir.empty()
		|| (options.command == Command::Config && !options.settings.empty());
	if (options.command == Command::Settings || writesFiles)
		return false;
	const char* display = std::getenv("DISPLAY");
	return asksForDisplay || (display != nullptr && *display != '\0');
}

// Shows the frames of a run in the window; while the window cannot be seen it holds the run.
class LiveDisplay::WindowPresenter : public Presenter {
public:
	WindowPresenter(X11Window& window, bool showFrameRate) :
		fWindow(window),
		fShowFrameRate(showFrameRate)
	{
	}

	void Present(const RgbFrame& frame, int32, bigtime_t) override
	{
		if (fShowFrameRate)
			fMeter.Frame();
		fWindow.Show(frame, fShowFrameRate ? fMeter.Lines() : std::vector<std::string>{});
	}

	PresenterAnswer Wait(bigtime_t timeout) override
	{
		if (timeout > 0)
			fWindow.WaitForEvents(timeout);
		else
			fWindow.HandleEvents();
		// Tested before visibility, so that a window that has ended stops the run instead of
		// holding it.
		if (fWindow.Ended())
			return PresenterAnswer::End();
		return fWindow.Visible() ? PresenterAnswer::Go() : PresenterAnswer::Hold();
	}

	void Finish() override {}

private:
	// Owned by the display's fWindow, so the presenter must not be used once another window takes
	// its place.
	X11Window& fWindow;
	bool fShowFrameRate;
	FrameRateMeter fMeter;
};

// HandedWindow reads fOptions and fConnection during this construction, so both must be declared
// ahead of fDesktop in the class.
LiveDisplay::LiveDisplay(const Options& options, const QuitRequest& quit) :
	fOptions(options),
	fQuit(quit),
	fConnection(nullptr),
	fDesktop(grabDesktop(fConnection, HandedWindow()))
{
}

LiveDisplay::~LiveDisplay() = default;

// An explicit id comes first, then, with --root, the daemon's variable, then the root window. None
// means that the display has to make a window of its own.
Window
LiveDisplay::HandedWindow() const
{
	if (!fOptions.windowId.empty())
		return windowIdFrom(fOptions.windowId, "--window-id");
	if (fOptions.root) {
		const char* daemonWindow = std::getenv(kDaemonWindowVariable);
		if (daemonWindow != nullptr && *daemonWindow != '\0')
			return windowIdFrom(daemonWindow, kDaemonWindowVariable);
		return fConnection.Root();
	}
	return None;
}

int32
LiveDisplay::Depth() const
{
	return fOptions.depthGiven ? fOptions.depth : nearestDepth(fConnection.ScreenDepth());
}

int32
LiveDisplay::Frames() const
{
	// Without a given count the run is in effect unlimited and is left to end by its window or a
	// quit request.
	return fOptions.framesGiven ? fOptions.frames : INT32_MAX;
}

std::unique_ptr<Presenter>
LiveDisplay::SaverOutput()
{
	const std::string title = addOnName(fOptions);
	if (const Window handed = HandedWindow(); handed != None) {
		fWindow = X11Window::Adopt(fConnection, handed);
	} else if (fOptions.window) {
		// Half the screen each way, 960 x 540 on 1920 x 1080, and never less than one pixel.
		fWindow = X11Window::Open(fConnection, title, std::max(fConnection.ScreenWidth() / 2, 1),
			std::max(fConnection.ScreenHeight() / 2, 1), true);
		fWindow->SetEndOn({true, false, false});
	} else {
		fWindow = X11Window::CoverScreen(fConnection, title);
	}
	return std::make_unique<WindowPresenter>(*fWindow, fOptions.fps);
}

std::unique_ptr<Presenter>
LiveDisplay::PreviewOutput(int32 width, int32 height)
{
	fWindow = X11Window::Open(fConnection, addOnName(fOptions) + " preview", width, height, false);
	return std::make_unique<WindowPresenter>(*fWindow, false);
}

void
LiveDisplay::RunPanel(BWindow* panel, const std::function<Picture()>& render)
{
	// The panel handles its input on its own thread, as a window of the kits does.
	if (panel->IsHidden())
		panel->Show();
	Picture picture = render();
	fWindow = X11Window::Open(
		fConnection, addOnName(fOptions) + " settings", picture.Width(), picture.Height(), false);
	// Starts true so that the panel is drawn before any input. It is cleared only when a picture
	// is about to be shown, so a change made while the window is hidden is drawn once it is
	// visible.
	bool changed = true;
	fWindow->SetInputHandler([&](const X11Input& input) {
		BMessage message = messageOf(input);
		panel->PostMessage(&message);
		changed = true;
	});
	while (!fWindow->Ended() && !fQuit.Requested()) {
		if (changed && fWindow->Visible()) {
			changed = false;
			picture = render();
			fWindow->Show(picture.Frame());
		}
		// The wait is bounded so that a quit request is noticed even when no event comes.
		fWindow->WaitForEvents(kMaxSleepSlice);
	}
	// The input handler refers to locals of this call, so the window is let go before they are.
	fWindow.reset();
}

} // namespace saverhost

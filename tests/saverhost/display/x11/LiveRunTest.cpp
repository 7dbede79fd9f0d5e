// The host program on a real (virtual) X display: what the screen shows, the pace of the
// frames, what ends a run, and the windows it draws into.
#include <gtest/gtest.h> // before Xlib, whose macros (None, Bool) break it

#include "TempFolder.h"
#include "LiveFixtures.h"
#include "pictures/PictureFiles.h"
#include "ScreenPictures.h"
#include "XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstdio>
#include <thread>

using host::PixelBuffer;
using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
// The saver's tick in a full run.
constexpr auto kTick = 10ms;

// A virtual screen that shows the test desktop on its root, and the frames a headless run
// draws of that desktop.
struct DesktopOnRoot {
	explicit DesktopOnRoot(int frameCount) :
		frames(headlessFrames(folder.Path(), desktop, frameCount))
	{
		showOnRoot(display, desktop);
	}

	XvfbServer server{kWidth, kHeight};
	TempFolder folder;
	Display* display = server.Dpy();
	const host::PixelBuffer desktop = testDesktop(kWidth, kHeight);
	const std::vector<host::PixelBuffer> frames;
};

void
setScreenshot(Display* display, Window window, Pixmap pixmap)
{
	long value = long(pixmap);
	XChangeProperty(display, window, XInternAtom(display, "_SCREENSAVER_SCREENSHOT", False),
		XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&value), 1);
	XSync(display, False);
}

} // namespace

TEST(LiveRun, TheFirstFrameShowsTheDesktopThroughTheTunnelAsTheHeadlessRunComputesIt)
{
	enum class Desktop { RootWindow, DaemonScreenshot };
	for (Desktop source : {Desktop::RootWindow, Desktop::DaemonScreenshot}) {
		SCOPED_TRACE(source == Desktop::RootWindow ? "root window" : "daemon's screenshot");
		XvfbServer server(kWidth, kHeight);
		TempFolder folder;
		const host::PixelBuffer desktop = testDesktop(kWidth, kHeight);
		const std::vector<host::PixelBuffer> frames = headlessFrames(folder.Path(), desktop, 1);
		Display* display = server.Dpy();

		std::unique_ptr<ChildProcess> saverhost;
		Window window = None;
		if (source == Desktop::RootWindow) {
			// The window appears only once the program has taken it over, after its grab.
			showOnRoot(display, desktop);
			window = makeTestWindow(display, 0, 0, kWidth, kHeight, false);
			saverhost = startSaverhost(
				server, folder.Path(), {"run", "--window-id", hexId(window), "--frames", "1"});
			ASSERT_TRUE(waitForEventMask(display, window, kAdoptedEvents, 5s)) << logOf(folder);
			mapAndWait(display, window);
		} else {
			// The daemon has covered the screen and left the desktop in a pixmap.
			showOnRoot(display, saverhost::makePicture(kWidth, kHeight, 0x000000));
			window = makeTestWindow(display, 0, 0, kWidth, kHeight, true, 0);
			setScreenshot(display, window, makePixmap(display, desktop));
			saverhost = startSaverhost(
				server, folder.Path(), {"run", "--window-id", hexId(window), "--frames", "1"});
		}
		ASSERT_EQ(exitCodeWithin(*saverhost, 10s), 0) << logOf(folder);
		EXPECT_TRUE(samePixels(capture(display, window, kWidth, kHeight), frames[0]));
	}
}

TEST(LiveRun, CoversTheScreenWithFramesAtTheTickUntilAKeyIsPressed)
{
	DesktopOnRoot screen(400);
	auto& [server, folder, display, desktop, frames] = screen;
	std::unique_ptr<ChildProcess> saverhost = startSaverhost(server, folder.Path(), {"run"});

	ASSERT_TRUE(waitForFrame(display, server.Root(), frames, 5s))
		<< "the screen never showed a frame of the headless run; " << logOf(folder);
	const auto firstAsked = std::chrono::steady_clock::now();
	const std::optional<int> first
		= frameIndexOf(capture(display, server.Root(), kWidth, kHeight), frames);
	std::this_thread::sleep_for(500ms);
	const std::optional<int> second
		= frameIndexOf(capture(display, server.Root(), kWidth, kHeight), frames);
	const auto secondTaken = std::chrono::steady_clock::now();
	ASSERT_TRUE(first && second) << "a shot showed no frame of the headless run";

	// Frames keep coming, and never more than one a tick: one tick of slack for the frame on
	// screen when the first shot was taken, one for a run that catches up after a delay.
	EXPECT_GT(*second, *first);
	EXPECT_LT(*second - *first, (secondTaken - firstAsked) / kTick + 2)
		<< "frames came faster than the tick";

	EXPECT_TRUE(saverhost->Running());
	const KeyCode key = XKeysymToKeycode(display, XK_space);
	XTestFakeKeyEvent(display, key, True, CurrentTime);
	XTestFakeKeyEvent(display, key, False, CurrentTime);
	XSync(display, False);
	ASSERT_EQ(exitCodeWithin(*saverhost, 3s), 0) << logOf(folder);
	EXPECT_TRUE(samePixels(capture(display, server.Root(), kWidth, kHeight), desktop))
		<< "the desktop did not come back";
}

TEST(LiveRun, AClickOrAMoveOfTheMouseEndsTheRunToo)
{
	for (bool click : {true, false}) {
		SCOPED_TRACE(click ? "click" : "move");
		XvfbServer server(kWidth, kHeight);
		TempFolder folder;
		Display* display = server.Dpy();
		std::unique_ptr<ChildProcess> saverhost = startSaverhost(server, folder.Path(), {"run"});
		ASSERT_NE(waitForTopLevelWindow(display, kWidth, kHeight, 5s), Window(None))
			<< logOf(folder);
		std::this_thread::sleep_for(200ms);
		ASSERT_TRUE(saverhost->Running()) << "ended without input; " << logOf(folder);
		if (click) {
			XTestFakeButtonEvent(display, 1, True, CurrentTime);
			XTestFakeButtonEvent(display, 1, False, CurrentTime);
		} else {
			XTestFakeRelativeMotionEvent(display, 7, 5, CurrentTime);
		}
		XSync(display, False);
		EXPECT_EQ(exitCodeWithin(*saverhost, 3s), 0) << logOf(folder);
	}
}

TEST(LiveRun, AHandedWindowsRunEndsCleanlyOnSigtermOrWhenTheWindowGoes)
{
	// The forms XScreenSaver uses: its daemon passes --root and the window in the environment,
	// its settings dialog -window-id; neither names the command.
	struct Case {
		std::vector<std::string> args; // "ID" stands for the window's id
		bool daemonVariable;
		bool sigterm; // else the window is destroyed
	};
	const Case cases[] = {
		{{"--root"}, true, true},
		{{"-root", "-fps"}, true, false},
		{{"--window-id", "ID"}, false, false},
		{{"-window-id", "ID", "--speed", "3"}, false, true},
	};
	for (const Case& c : cases) {
		std::string joined;
		for (const std::string& arg : c.args)
			joined += arg + " ";
		SCOPED_TRACE(joined + (c.sigterm ? "then SIGTERM" : "then the window goes"));
		XvfbServer server(kWidth, kHeight);
		TempFolder folder;
		Display* display = server.Dpy();
		// The window covers the screen, so the desktop comes from the screenshot left on it.
		const Window window = makeTestWindow(display, 0, 0, kWidth, kHeight, true, 0);
		setScreenshot(display, window, makePixmap(display, testDesktop(kWidth, kHeight)));
		const host::PixelBuffer blank = capture(display, window, kWidth, kHeight);
		std::vector<std::string> args = c.args;
		for (std::string& arg : args)
			if (arg == "ID")
				arg = hexId(window);
		std::vector<std::string> environment;
		if (c.daemonVariable)
			environment.push_back("XSCREENSAVER_WINDOW=" + hexId(window));
		std::unique_ptr<ChildProcess> saverhost
			= startSaverhost(server, folder.Path(), args, environment);

		bool drawn = false;
		for (auto deadline = std::chrono::steady_clock::now() + 5s;
			 !drawn && std::chrono::steady_clock::now() < deadline;
			 std::this_thread::sleep_for(20ms))
			drawn = !samePixels(capture(display, window, kWidth, kHeight), blank);
		ASSERT_TRUE(drawn) << "nothing was drawn into the window; " << logOf(folder);

		if (c.sigterm) {
			saverhost->Signal(SIGTERM);
		} else {
			XDestroyWindow(display, window);
			XSync(display, False);
		}
		EXPECT_EQ(exitCodeWithin(*saverhost, 3s), 0) << logOf(folder);
	}
}

TEST(LiveRun, OnTheRootWindowItDrawsTheTunnelThereAndLeavesTheDesktopAsItWas)
{
	DesktopOnRoot screen(300);
	auto& [server, folder, display, desktop, frames] = screen;
	std::unique_ptr<ChildProcess> saverhost = startSaverhost(server, folder.Path(), {"-root"});

	EXPECT_TRUE(waitForFrame(display, server.Root(), frames, 5s)) << logOf(folder);
	saverhost->Signal(SIGTERM);
	ASSERT_EQ(exitCodeWithin(*saverhost, 3s), 0) << logOf(folder);
	EXPECT_TRUE(samePixels(capture(display, server.Root(), kWidth, kHeight), desktop))
		<< "the tunnel stayed on the root window";
}

TEST(LiveRun, AWindowThatCannotBeSeenHoldsTheRunBack)
{
	enum class Hide { Unmap, Cover };
	for (Hide hide : {Hide::Unmap, Hide::Cover}) {
		SCOPED_TRACE(hide == Hide::Unmap ? "unmapped" : "covered");
		DesktopOnRoot screen(300);
		auto& [server, folder, display, desktop, frames] = screen;
		const Window window = makeTestWindow(display, 0, 0, kWidth, kHeight, false);
		std::unique_ptr<ChildProcess> saverhost
			= startSaverhost(server, folder.Path(), {"--window-id", hexId(window)});
		ASSERT_TRUE(waitForEventMask(display, window, kAdoptedEvents, 5s)) << logOf(folder);
		mapAndWait(display, window);
		const std::optional<int> before = waitForFrame(display, window, frames, 5s);
		ASSERT_TRUE(before) << logOf(folder);

		Window cover = None;
		if (hide == Hide::Unmap)
			XUnmapWindow(display, window);
		else
			cover = makeTestWindow(display, 0, 0, kWidth, kHeight, true);
		XSync(display, False);
		// Hidden for 0.6 s: a run that went on would be sixty frames further.
		std::this_thread::sleep_for(600ms);
		if (hide == Hide::Unmap)
			mapAndWait(display, window);
		else
			XDestroyWindow(display, cover);
		XSync(display, False);
		std::this_thread::sleep_for(100ms);

		const std::optional<int> after = waitForFrame(display, window, frames, 2s);
		ASSERT_TRUE(after) << "the run did not go on where it stopped; " << logOf(folder);
		EXPECT_GE(*after, *before);
		EXPECT_LT(*after - *before, 30) << "frames were drawn while nobody could see them";
	}
}

TEST(LiveRun, FpsShowsTheFrameRateAndLoadOverTheFrames)
{
	DesktopOnRoot screen(300);
	auto& [server, folder, display, desktop, frames] = screen;
	const Window window = makeTestWindow(display, 0, 0, kWidth, kHeight, false);
	std::unique_ptr<ChildProcess> saverhost
		= startSaverhost(server, folder.Path(), {"-window-id", hexId(window), "-fps"});
	ASSERT_TRUE(waitForEventMask(display, window, kAdoptedEvents, 5s)) << logOf(folder);
	mapAndWait(display, window);
	std::this_thread::sleep_for(300ms);

	// The text sits in the lower left corner; above it the frame is untouched.
	const int textTop = kHeight - 40;
	const host::PixelBuffer shot = capture(display, window, kWidth, kHeight);
	std::optional<int> index;
	for (size_t i = 0; i < frames.size() && !index; i++) {
		bool same = true;
		for (int y = 0; y < textTop && same; y++)
			for (int x = 0; x < kWidth && same; x++)
				same = ((shot.Pixel32(x, y) ^ frames[i].Pixel32(x, y)) & 0xffffff) == 0;
		if (same)
			index = int(i);
	}
	ASSERT_TRUE(index) << "the frame above the text is not a frame of the headless run";
	// As on Wayland: one black box from the corner up, its text anti-aliased by the kits' font
	// engine, so grey between black and white, and nothing coloured.
	EXPECT_EQ(shot.Pixel32(0, kHeight - 1) & 0xffffff, 0u) << "no black box in the corner";
	int grey = 0;
	int light = 0;
	for (int y = kHeight - 30; y < kHeight; y++) {
		for (int x = 0; x < 16; x++) {
			const uint32_t pixel = shot.Pixel32(x, y) & 0xffffff;
			const uint8_t red = saverhost::redOf(pixel);
			EXPECT_TRUE(red == saverhost::greenOf(pixel) && red == saverhost::blueOf(pixel))
				<< "a coloured pixel in the box at " << x << ", " << y;
			grey += pixel != 0 && pixel != 0xffffff;
			light += red >= 0xc0;
		}
	}
	EXPECT_GT(light, 5) << "no text over the frame";
	EXPECT_GT(grey, 0) << "the text is not anti-aliased";
}

TEST(LivePreview, TheWindowShowsThePreviewAsTheHeadlessPreviewDrawsIt)
{
	XvfbServer server(kWidth, kHeight);
	TempFolder folder;
	Display* display = server.Dpy();
	ChildProcess::Options headlessOptions;
	headlessOptions.unset = {"DISPLAY"};
	headlessOptions.environment = {"XDG_CONFIG_HOME=" + (folder / "config").string()};
	ChildProcess headless({saverhostProgram().string(), "--quiet", "preview", "--out",
							  (folder / "preview.png").string()},
		headlessOptions);
	ASSERT_EQ(exitCodeWithin(headless, 10s), 0);
	const host::PixelBuffer expected = saverhost::readPicture(folder / "preview.png");

	std::unique_ptr<ChildProcess> saverhost = startSaverhost(server, folder.Path(), {"preview"});
	const Window window = waitForTopLevelWindow(display, expected.Width(), expected.Height(), 5s);
	ASSERT_NE(window, Window(None)) << logOf(folder);
	host::PixelBuffer shot;
	const bool shown = waitForFrame(display, window, expected, 3s, &shot);
	EXPECT_TRUE(shown) << differingPixels(shot, expected) << " pixels differ";
	sendDeleteWindow(display, window);
	EXPECT_EQ(exitCodeWithin(*saverhost, 3s), 0) << logOf(folder);
}

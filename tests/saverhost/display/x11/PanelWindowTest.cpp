// The settings panel in a window on the display, worked with a synthetic mouse and keyboard.
#include <gtest/gtest.h> // before Xlib, whose macros (None, Bool) break it

#include "TempFolder.h"
#include "LiveFixtures.h"
#include "pictures/PictureFiles.h"
#include "ScreenPictures.h"
#include "XvfbServer.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <thread>

using host::PixelBuffer;
using namespace std::chrono_literals;

namespace {

// A page of the panel as the headless program draws it.
host::PixelBuffer
headlessPage(const TempFolder& folder, const std::string& page)
{
	const std::filesystem::path file = folder / ("page-" + page + ".png");
	ChildProcess::Options options;
	options.unset = {"DISPLAY"};
	options.environment = {"XDG_CONFIG_HOME=" + (folder / "headless-config").string()};
	ChildProcess program(
		{saverhostProgram().string(), "--quiet", "config", "--tab", page, "--out", file.string()},
		options);
	const std::optional<int> status = program.Wait(10s);
	if (!status || exitCodeOf(*status) != 0)
		throw std::runtime_error("the headless panel failed");
	return saverhost::readPicture(file);
}

std::string
storedSettings(const TempFolder& folder)
{
	ChildProcess::Options options;
	options.unset = {"DISPLAY"};
	options.environment = {"XDG_CONFIG_HOME=" + (folder / "config").string()};
	options.output = folder / "settings.txt";
	ChildProcess program({saverhostProgram().string(), "settings"}, options);
	program.Wait(10s);
	return textOf(options.output);
}

void
pressKey(Display* display, KeySym symbol)
{
	const KeyCode key = XKeysymToKeycode(display, symbol);
	XTestFakeKeyEvent(display, key, True, CurrentTime);
	XTestFakeKeyEvent(display, key, False, CurrentTime);
	XSync(display, False);
}

} // namespace

TEST(LivePanel, TheSliderAndTabsAnswerTheMouseAndKeysAndTheSpeedIsStoredOnClosing)
{
	XvfbServer server(400, 300);
	TempFolder folder;
	Display* display = server.Dpy();
	const host::PixelBuffer configPage = headlessPage(folder, "Config");
	const host::PixelBuffer creditsPage = headlessPage(folder, "Credits");

	std::unique_ptr<ChildProcess> saverhost
		= startSaverhost(server, folder.Path(), {"config", "--tab", "Config"});
	const Window window
		= waitForTopLevelWindow(display, configPage.Width(), configPage.Height(), 5s);
	ASSERT_NE(window, Window(None)) << textOf(folder / "saverhost.log");
	ASSERT_TRUE(waitForFrame(display, window, configPage, 3s))
		<< "the window does not show the panel's Config page as the headless panel draws it";

	// The slider's bar is filled blue from its left end up to the thumb.
	int barRow = -1;
	int filledTo = -1;
	int mostBlue = 0;
	for (int y = 0; y < configPage.Height(); y++) {
		int blue = 0;
		int last = -1;
		for (int x = 0; x < configPage.Width(); x++) {
			if ((configPage.Pixel32(x, y) & 0xffffff) == 0x0000ff) {
				blue++;
				last = x;
			}
		}
		if (blue > mostBlue) {
			mostBlue = blue;
			barRow = y;
			filledTo = last;
		}
	}
	ASSERT_GT(mostBlue, 0) << "no blue slider fill on the Config page";

	// Drag the thumb past the bar's right end, then one step back with the keyboard. The
	// window sits at the screen's top left, with no window manager to move it.
	XTestFakeMotionEvent(display, 0, filledTo, barRow, CurrentTime);
	XTestFakeButtonEvent(display, 1, True, CurrentTime);
	for (int x = filledTo; x < configPage.Width() + 20; x += 10)
		XTestFakeMotionEvent(display, 0, x, barRow, CurrentTime);
	XTestFakeButtonEvent(display, 1, False, CurrentTime);
	XSync(display, False);
	std::this_thread::sleep_for(100ms);
	// Without a window manager the keyboard follows the pointer: bring it back in.
	XTestFakeMotionEvent(display, 0, filledTo, barRow + 40, CurrentTime);
	pressKey(display, XK_Left);

	// The fill grows with the value: the window no longer shows the page as it opened.
	std::this_thread::sleep_for(200ms);
	EXPECT_GT(differingPixels(
				  capture(display, window, configPage.Width(), configPage.Height()), configPage),
		0);

	// A click on the first tab shows the Credits page, exactly as the headless panel draws it.
	XTestFakeMotionEvent(display, 0, creditsPage.Width() / 6, 10, CurrentTime);
	XTestFakeButtonEvent(display, 1, True, CurrentTime);
	XTestFakeButtonEvent(display, 1, False, CurrentTime);
	XSync(display, False);
	host::PixelBuffer shot;
	EXPECT_TRUE(waitForFrame(display, window, creditsPage, 3s, &shot))
		<< differingPixels(shot, creditsPage) << " pixels differ from the Credits page";

	sendDeleteWindow(display, window);
	ASSERT_EQ(exitCodeWithin(*saverhost, 5s), 0) << textOf(folder / "saverhost.log");
	// Dragged to the top, 8; the left arrow took one off.
	EXPECT_NE(storedSettings(folder).find("speed = 7 (int32)"), std::string::npos)
		<< storedSettings(folder);
}

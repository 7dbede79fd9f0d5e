// Runs whose frames lie in memory the window lends: what 15- and 16-bit displays show, and that
// the screen never shows a frame the saver was still writing.
#include <gtest/gtest.h> // before Xlib, whose macros (None, Bool) break it

#include "TempFolder.h"
#include "LiveFixtures.h"
#include "ScreenPictures.h"
#include "XvfbServer.h"

#include <X11/Xutil.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <set>
#include <thread>

using host::PixelBuffer;
using namespace std::chrono_literals;

namespace {

// The pixel values of pixels, a buffer of the display's own 16-bit space.
std::vector<uint32_t>
valuesIn(const host::PixelBuffer& pixels)
{
	std::vector<uint32_t> values;
	for (int32 y = 0; y < pixels.Height(); y++) {
		for (int32 x = 0; x < pixels.Width(); x++) {
			uint16_t value = 0;
			std::memcpy(&value, pixels.PixelAt(x, y), 2);
			values.push_back(value);
		}
	}
	return values;
}

// The pixel values the drawable shows now.
std::vector<uint32_t>
valuesShown(Display* display, Drawable drawable, int width, int height)
{
	XImage* image
		= XGetImage(display, drawable, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
	if (image == nullptr)
		throw std::runtime_error("cannot read the pixels");
	std::vector<uint32_t> values;
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++)
			values.push_back(uint32_t(XGetPixel(image, x, y)));
	XDestroyImage(image);
	return values;
}

// Makes the pixels, of the display's own 16-bit space, the root window's background.
void
showValuesOnRoot(Display* display, const host::PixelBuffer& pixels)
{
	const int screen = DefaultScreen(display);
	const Window root = RootWindow(display, screen);
	const unsigned depth = unsigned(DefaultDepth(display, screen));
	const Pixmap pixmap
		= XCreatePixmap(display, root, unsigned(pixels.Width()), unsigned(pixels.Height()), depth);
	XImage* image = XCreateImage(display, DefaultVisual(display, screen), depth, ZPixmap, 0,
		nullptr, unsigned(pixels.Width()), unsigned(pixels.Height()), 32, 0);
	image->data
		= static_cast<char*>(std::calloc(size_t(image->bytes_per_line), size_t(pixels.Height())));
	const std::vector<uint32_t> values = valuesIn(pixels);
	for (int y = 0; y < pixels.Height(); y++)
		for (int x = 0; x < pixels.Width(); x++)
			XPutPixel(image, x, y, values[size_t(y * pixels.Width() + x)]);
	GC gc = XCreateGC(display, pixmap, 0, nullptr);
	XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, unsigned(pixels.Width()),
		unsigned(pixels.Height()));
	XFreeGC(display, gc);
	XDestroyImage(image);
	XSetWindowBackgroundPixmap(display, root, pixmap);
	XClearWindow(display, root);
	XFreePixmap(display, pixmap);
	XSync(display, False);
}

// Each pixel the colour 0xRRGGBB that is its own index, row after row.
host::PixelBuffer
indexDesktop(int width, int height)
{
	host::PixelBuffer desktop = saverhost::makePicture(width, height);
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++)
			desktop.Row32(y)[x] = uint32_t(y * width + x);
	return desktop;
}

// The offsets into the desktop by which the shot's pixels differ from the first frame's. The
// tunnel moves every pixel of a frame by one offset (each shows the desktop pixel at its table
// entry plus that offset, wrapping at the pixel count), so a whole frame has one and a frame
// that mixes two has two.
std::set<uint32_t>
offsetsFrom(const host::PixelBuffer& first, const host::PixelBuffer& shot)
{
	const uint32_t count = uint32_t(first.Width() * first.Height());
	std::set<uint32_t> offsets;
	for (int y = 0; y < shot.Height(); y++)
		for (int x = 0; x < shot.Width(); x++)
			offsets.insert(
				((shot.Pixel32(x, y) & 0xffffff) + count - (first.Pixel32(x, y) & 0xffffff))
				% count);
	return offsets;
}

class SixteenBitRun : public testing::TestWithParam<int> {};

} // namespace

TEST_P(SixteenBitRun, TheWindowShowsTheTunnelFrameOfTheDesktopExactly)
{
	const int depth = GetParam();
	const color_space space = depth == 16 ? B_RGB16 : B_RGB15;
	constexpr int kWidth = 161; // odd: the rows are padded
	constexpr int kHeight = 120;
	XvfbServer server(kWidth, kHeight, depth);
	TempFolder folder;
	Display* display = server.Dpy();
	// A desktop that the display holds exactly: its colours are the space's.
	host::PixelBuffer screenPixels(kWidth, kHeight, space);
	ASSERT_TRUE(screenPixels.CopyFrom(testDesktop(kWidth, kHeight)));
	host::PixelBuffer desktop = saverhost::makePicture(kWidth, kHeight);
	ASSERT_TRUE(desktop.CopyFrom(screenPixels));
	showValuesOnRoot(display, screenPixels);
	const std::vector<host::PixelBuffer> frames
		= headlessFrames(folder.Path(), desktop, 1, {"--depth", std::to_string(depth)});
	host::PixelBuffer expected(kWidth, kHeight, space);
	ASSERT_TRUE(expected.CopyFrom(frames[0]));

	const Window window = makeTestWindow(display, 0, 0, kWidth, kHeight, false);
	std::unique_ptr<ChildProcess> saverhost = startSaverhost(
		server, folder.Path(), {"run", "--window-id", hexId(window), "--frames", "1"});
	ASSERT_TRUE(waitForEventMask(display, window, kAdoptedEvents, 5s)) << logOf(folder);
	mapAndWait(display, window);
	ASSERT_EQ(exitCodeWithin(*saverhost, 10s), 0) << logOf(folder);
	EXPECT_EQ(valuesShown(display, window, kWidth, kHeight), valuesIn(expected));
}

INSTANTIATE_TEST_SUITE_P(Depths, SixteenBitRun, testing::Values(16, 15),
	[](const testing::TestParamInfo<int>& param) { return std::to_string(param.param) + "bit"; });

TEST(LentRun, EveryScreenBetweenFramesIsOneWholeFrame)
{
	// Large enough that a frame takes a good part of its tick to draw.
	constexpr int kWidth = 1280;
	constexpr int kHeight = 800;
	XvfbServer server(kWidth, kHeight);
	TempFolder folder;
	Display* display = server.Dpy();
	const host::PixelBuffer desktop = indexDesktop(kWidth, kHeight);
	showOnRoot(display, desktop);
	const std::vector<host::PixelBuffer> frames = headlessFrames(folder.Path(), desktop, 1);
	const host::PixelBuffer& first = frames.at(0);
	std::unique_ptr<ChildProcess> saverhost = startSaverhost(server, folder.Path(), {"run"});
	ASSERT_NE(waitForTopLevelWindow(display, kWidth, kHeight, 5s), Window(None)) << logOf(folder);
	bool drawn = false;
	for (auto deadline = std::chrono::steady_clock::now() + 5s;
		 !drawn && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(10ms))
		drawn = offsetsFrom(first, capture(display, server.Root(), kWidth, kHeight)).size() == 1;
	ASSERT_TRUE(drawn) << "no frame came; " << logOf(folder);

	// Each time the test holds the server, the run's puts wait there while its saver goes on;
	// they are read once it lets go.
	int wholeFrames = 0;
	std::set<uint32_t> seen;
	for (int round = 0; round < 25 && saverhost->Running(); round++) {
		XGrabServer(display);
		XSync(display, False);
		std::this_thread::sleep_for(25ms);
		XUngrabServer(display);
		XSync(display, False);
		const std::set<uint32_t> offsets
			= offsetsFrom(first, capture(display, server.Root(), kWidth, kHeight));
		ASSERT_EQ(offsets.size(), 1u) << "round " << round << ": a frame mixed with another";
		wholeFrames++;
		seen.insert(*offsets.begin());
	}
	EXPECT_EQ(wholeFrames, 25) << logOf(folder);
	EXPECT_GT(seen.size(), 10u) << "the frames did not move on";
	saverhost->Signal(SIGTERM);
	EXPECT_EQ(exitCodeWithin(*saverhost, 3s), 128 + SIGTERM) << logOf(folder);
}

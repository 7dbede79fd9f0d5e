// Test desktops painted, pixmaps and the root set, drawables read back and matched to frames.
#include "ScreenPictures.h"

#include "ChildProcess.h"
#include "pictures/PictureFiles.h"

#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

using host::PixelBuffer;

// Red follows x and green follows y, so a part cut from the wrong place or wrongly scaled gives
// other colours. The tint is XORed over the finished colour, so 0 leaves it as computed.
host::PixelBuffer
testDesktop(int width, int height, uint32_t tint)
{
	host::PixelBuffer picture = saverhost::makePicture(width, height);
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			// Over width 320, x = 160 gives 40800 / 319 = 127 and x = 319 gives 255. A one-pixel
			// side divides by 1 instead of by zero.
			const uint32_t red = uint32_t(x * 255 / (width > 1 ? width - 1 : 1));
			const uint32_t green = uint32_t(y * 255 / (height > 1 ? height - 1 : 1));
			// Blue wraps at 256: x = 30, y = 10 gives 340, kept as 84. It tells neighbouring
			// columns apart where a wide picture's red repeats.
			const uint32_t blue = uint32_t((x * 7 + y * 13) & 0xff);
			picture.Row32(y)[x] = ((red << 16) | (green << 8) | blue) ^ tint;
		}
	}
	return picture;
}

// The caller owns the pixmap and frees it, as showOnRoot does. It takes the screen's default
// depth, which a root background must match.
Pixmap
makePixmap(Display* display, const host::PixelBuffer& picture)
{
	const int screen = DefaultScreen(display);
	const Window root = RootWindow(display, screen);
	const Pixmap pixmap = XCreatePixmap(display, root, unsigned(picture.Width()),
		unsigned(picture.Height()), unsigned(DefaultDepth(display, screen)));
	// With no data and 0 bytes per line, Xlib works out the row length itself, and the allocation
	// below relies on it.
	XImage* image = XCreateImage(display, DefaultVisual(display, screen),
		unsigned(DefaultDepth(display, screen)), ZPixmap, 0, nullptr, unsigned(picture.Width()),
		unsigned(picture.Height()), 32, 0);
	// This must come from malloc, because XDestroyImage releases the data together with the image.
	image->data
		= static_cast<char*>(std::malloc(size_t(image->bytes_per_line) * size_t(picture.Height())));
	for (int y = 0; y < picture.Height(); y++)
		for (int x = 0; x < picture.Width(); x++)
			XPutPixel(image, x, y, picture.Pixel32(x, y) & 0xffffff);
	GC gc = XCreateGC(display, pixmap, 0, nullptr);
	XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, unsigned(picture.Width()),
		unsigned(picture.Height()));
	XFreeGC(display, gc);
	XDestroyImage(image);
	// Other clients may be handed the pixmap's id, so the server must have filled it before this
	// returns.
	XSync(display, False);
	return pixmap;
}

void
showOnRoot(Display* display, const host::PixelBuffer& picture)
{
	const Window root = DefaultRootWindow(display);
	const Pixmap pixmap = makePixmap(display, picture);
	XSetWindowBackgroundPixmap(display, root, pixmap);
	// Setting a background repaints nothing by itself; clearing draws it at once.
	XClearWindow(display, root);
	// The root keeps its background; the pixmap's name is no longer needed.
	XFreePixmap(display, pixmap);
	XSync(display, False);
}

// The rectangle must lie inside the drawable, or the server answers with an X error. Reading a
// window also picks up the visible windows over it, so the root gives what the screen shows.
host::PixelBuffer
capture(Display* display, Drawable drawable, int width, int height, int x, int y)
{
	XImage* image
		= XGetImage(display, drawable, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
	if (image == nullptr)
		throw std::runtime_error("cannot read the drawable's pixels");
	host::PixelBuffer shot = saverhost::makePicture(width, height);
	for (int row = 0; row < height; row++)
		for (int column = 0; column < width; column++)
			shot.Row32(row)[column] = uint32_t(XGetPixel(image, column, row)) & 0xffffff;
	XDestroyImage(image);
	return shot;
}

// Sizes that differ give -1, not 0, so samePixels can't take them for a match.
long
differingPixels(const host::PixelBuffer& a, const host::PixelBuffer& b)
{
	if (a.Width() != b.Width() || a.Height() != b.Height())
		return -1;
	long count = 0;
	// A pixel counts once however many channels differ, and the top byte is ignored: 0xff102030
	// equals 0x00102030.
	for (int y = 0; y < a.Height(); y++)
		for (int x = 0; x < a.Width(); x++)
			count += ((a.Pixel32(x, y) ^ b.Pixel32(x, y)) & 0xffffff) != 0;
	return count;
}

bool
samePixels(const host::PixelBuffer& a, const host::PixelBuffer& b)
{
	return differingPixels(a, b) == 0;
}

// Among identical frames the lowest index wins; an empty list matches nothing.
std::optional<int>
frameIndexOf(const host::PixelBuffer& shot, const std::vector<host::PixelBuffer>& frames)
{
	for (size_t i = 0; i < frames.size(); i++)
		if (samePixels(shot, frames[i]))
			return int(i);
	return std::nullopt;
}

std::optional<int>
waitForFrame(Display* display, Drawable drawable, const std::vector<host::PixelBuffer>& frames,
	std::chrono::milliseconds timeout, host::PixelBuffer* last, int x, int y)
{
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	// An empty list throws here. The first frame's size sets the capture, so frames of another
	// size never match.
	const int width = frames.at(0).Width();
	const int height = frames.at(0).Height();
	for (;;) {
		host::PixelBuffer shot = capture(display, drawable, width, height, x, y);
		std::optional<int> index = frameIndexOf(shot, frames);
		if (last != nullptr)
			*last = std::move(shot);
		// The deadline is checked after the comparison, so even a zero timeout gets one try. On a
		// timeout the index is empty and last holds the final capture.
		if (index || std::chrono::steady_clock::now() >= deadline)
			return index;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
}

bool
waitForFrame(Display* display, Drawable drawable, const host::PixelBuffer& frame,
	std::chrono::milliseconds timeout, host::PixelBuffer* last, int x, int y)
{
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	for (;;) {
		host::PixelBuffer shot = capture(display, drawable, frame.Width(), frame.Height(), x, y);
		const bool same = samePixels(shot, frame);
		if (last != nullptr)
			*last = std::move(shot);
		if (same || std::chrono::steady_clock::now() >= deadline)
			return same;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
}

std::filesystem::path
saverhostProgram()
{
	const char* build = std::getenv("KIV_BUILD_DIR");
	if (build == nullptr)
		throw std::runtime_error("KIV_BUILD_DIR is not set; run the tests through ctest");
	return std::filesystem::path(build) / "bin" / "saverhost";
}

// The folder must already exist. Element i of the result is frame i.
std::vector<host::PixelBuffer>
headlessFrames(const std::filesystem::path& folder, const host::PixelBuffer& desktop, int count,
	const std::vector<std::string>& extra)
{
	const std::filesystem::path desktopFile = folder / "headless-desktop.png";
	const std::filesystem::path framesDir = folder / "headless-frames";
	saverhost::writePng(desktopFile, desktop);
	std::vector<std::string> argv
		= {saverhostProgram().string(), "--quiet", "run", "--screen", desktopFile.string(),
			"--frames", std::to_string(count), "--frames-dir", framesDir.string()};
	argv.insert(argv.end(), extra.begin(), extra.end());
	ChildProcess::Options options;
	// Without DISPLAY the run can't reach the test's server, and its own config folder keeps
	// stored settings from altering the frames.
	options.unset = {"DISPLAY"};
	options.environment = {"XDG_CONFIG_HOME=" + (folder / "headless-config").string()};
	options.output = folder / "headless.log";
	ChildProcess run(argv, options);
	const std::optional<int> status = run.Wait(std::chrono::seconds(60));
	if (!status || exitCodeOf(*status) != 0)
		throw std::runtime_error("the headless run failed: " + textOf(options.output));
	std::vector<host::PixelBuffer> frames;
	for (int i = 0; i < count; i++) {
		char name[32];
		// Numbers start at 0 and are padded to five digits, so i = 12 reads frame-00012.png.
		std::snprintf(name, sizeof name, "frame-%05d.png", i);
		frames.push_back(saverhost::readPicture(framesDir / name));
	}
	return frames;
}

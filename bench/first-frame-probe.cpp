// The time a program takes from its start to its first frame on the root window: the probe
// paints a known desktop (a pattern with no two neighbouring pixels alike, so any moved or
// recoloured pixel shows) as the root's background, leaves the same picture in
// _SCREENSAVER_SCREENSHOT as XScreenSaver's daemon does, starts the program and reads 31
// full-width rows of the root with XGetImage until one shows a frame (see showsFrame).
// Usage: first-frame-probe [--timeout SECONDS] PROGRAM [ARGUMENT...]
// Prints the seconds from just before the program's exec to the first frame read back;
// exits 1 if nothing changed in time. The program is ended (SIGTERM) once it has been seen.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

unsigned long
patternPixel(int x, int y)
{
	const unsigned r = unsigned(x * 7 + y * 3) & 0xff;
	const unsigned g = unsigned(x * 5 + y * 11) & 0xff;
	const unsigned b = unsigned((x ^ y) * 13) & 0xff;
	return (r << 16) | (g << 8) | b;
}

// The desktop as a pixmap of the root's size, kept while the probe stays connected.
Pixmap
paintDesktop(Display* display, Window root, int width, int height)
{
	const int screen = DefaultScreen(display);
	const int depth = DefaultDepth(display, screen);
	Pixmap pixmap
		= XCreatePixmap(display, root, unsigned(width), unsigned(height), unsigned(depth));
	XImage* image = XCreateImage(display, DefaultVisual(display, screen), unsigned(depth), ZPixmap,
		0, nullptr, unsigned(width), 64, 32, 0);
	image->data = static_cast<char*>(std::malloc(size_t(image->bytes_per_line) * 64));
	GC gc = XCreateGC(display, pixmap, 0, nullptr);
	for (int top = 0; top < height; top += 64) {
		for (int y = 0; y < 64; y++)
			for (int x = 0; x < width; x++)
				XPutPixel(image, x, y, patternPixel(x, top + y));
		XPutImage(display, pixmap, gc, image, 0, 0, 0, top, unsigned(width),
			unsigned(top + 64 <= height ? 64 : height - top));
	}
	XFreeGC(display, gc);
	XDestroyImage(image);
	XSetWindowBackgroundPixmap(display, root, pixmap);
	XClearWindow(display, root);
	const long id = long(pixmap);
	XChangeProperty(display, root, XInternAtom(display, "_SCREENSAVER_SCREENSHOT", False),
		XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&id), 1);
	XSync(display, False);
	return pixmap;
}

// Whether a sampled row shows a frame: a pixel that is not the desktop's and is not grey. The
// blanks and notices a program may show before its first frame (black, "Loading...", a grey
// checkerboard) are grey; the desktop moved or recoloured is not.
bool
showsFrame(Display* display, Window root, int width, const std::vector<int>& rows)
{
	for (int y : rows) {
		XImage* image = XGetImage(display, root, 0, y, unsigned(width), 1, AllPlanes, ZPixmap);
		if (image == nullptr)
			continue;
		bool changed = false;
		for (int x = 0; x < width && !changed; x++) {
			const unsigned long pixel = XGetPixel(image, x, 0) & 0xffffff;
			const bool grey
				= (pixel >> 16) == ((pixel >> 8) & 0xff) && (pixel >> 16) == (pixel & 0xff);
			changed = pixel != patternPixel(x, y) && !grey;
		}
		XDestroyImage(image);
		if (changed)
			return true;
	}
	return false;
}

} // namespace

int
main(int argc, char** argv)
{
	double timeout = 10;
	int first = 1;
	if (argc > 2 && std::strcmp(argv[1], "--timeout") == 0) {
		timeout = std::atof(argv[2]);
		first = 3;
	}
	if (first >= argc) {
		std::fprintf(
			stderr, "usage: first-frame-probe [--timeout SECONDS] PROGRAM [ARGUMENT...]\n");
		return 2;
	}
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr) {
		std::fprintf(stderr, "first-frame-probe: cannot open the display\n");
		return 2;
	}
	const Window root = DefaultRootWindow(display);
	const int width = DisplayWidth(display, DefaultScreen(display));
	const int height = DisplayHeight(display, DefaultScreen(display));
	const Pixmap desktop = paintDesktop(display, root, width, height);
	if (showsFrame(display, root, width, {0, height / 2})) {
		std::fprintf(stderr, "first-frame-probe: the root does not show the desktop\n");
		return 2;
	}
	std::vector<int> rows;
	for (int i = 1; i < 32; i++)
		rows.push_back(height * i / 32);

	const Clock::time_point start = Clock::now();
	const pid_t child = fork();
	if (child == 0) {
		execvp(argv[first], argv + first);
		_exit(127);
	}
	bool seen = false;
	double seconds = 0;
	while (!seen) {
		seconds = std::chrono::duration<double>(Clock::now() - start).count();
		if (seconds > timeout || waitpid(child, nullptr, WNOHANG) == child)
			break;
		seen = showsFrame(display, root, width, rows);
	}
	if (seen)
		seconds = std::chrono::duration<double>(Clock::now() - start).count();
	kill(child, SIGTERM);
	waitpid(child, nullptr, 0);
	XDeleteProperty(display, root, XInternAtom(display, "_SCREENSAVER_SCREENSHOT", False));
	XSetWindowBackground(display, root, BlackPixel(display, DefaultScreen(display)));
	XClearWindow(display, root);
	XFreePixmap(display, desktop);
	XCloseDisplay(display);
	if (!seen) {
		std::fprintf(stderr, "first-frame-probe: the root did not change within %.1f s\n", timeout);
		return 1;
	}
	std::printf("%.3f\n", seconds);
	return 0;
}

// Pictures on a test's X server: a desktop of distinct pixels, captures, frames found in them.
#ifndef SAVERHOST_TESTS_X11_SCREEN_PICTURES_H
#define SAVERHOST_TESTS_X11_SCREEN_PICTURES_H

#include "pictures/Rgb32.h"

#include <X11/Xlib.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A desktop whose pixels are all told apart by position: a red ramp across, a green ramp down
// and a blue pattern of both, so that every frame of the tunnel differs from the next.
host::PixelBuffer testDesktop(int width, int height, uint32_t tint = 0);

// A pixmap of a 24-bit true-colour screen holding the picture.
Pixmap makePixmap(Display* display, const host::PixelBuffer& picture);
// Makes the picture the root window's background, as a desktop shows it.
void showOnRoot(Display* display, const host::PixelBuffer& picture);

// What the drawable shows from (x, y) on, read pixel by pixel (24-bit true colour).
host::PixelBuffer capture(
	Display* display, Drawable drawable, int width, int height, int x = 0, int y = 0);

// Equal colours everywhere; the alpha byte carries no meaning.
bool samePixels(const host::PixelBuffer& a, const host::PixelBuffer& b);
// The number of pixels whose colours differ, or -1 for pictures of different sizes.
long differingPixels(const host::PixelBuffer& a, const host::PixelBuffer& b);

// The index of the first frame that the shot equals.
std::optional<int> frameIndexOf(
	const host::PixelBuffer& shot, const std::vector<host::PixelBuffer>& frames);

// Captures the drawable (from (x, y) on) until it shows one of the frames; that frame's index,
// or nothing when it does not within timeout. last receives the final capture.
std::optional<int> waitForFrame(Display* display, Drawable drawable,
	const std::vector<host::PixelBuffer>& frames, std::chrono::milliseconds timeout,
	host::PixelBuffer* last = nullptr, int x = 0, int y = 0);
// The same for one frame.
bool waitForFrame(Display* display, Drawable drawable, const host::PixelBuffer& frame,
	std::chrono::milliseconds timeout, host::PixelBuffer* last = nullptr, int x = 0, int y = 0);

// The host program that the build made.
std::filesystem::path saverhostProgram();

// The first count frames of a headless run of the saver on desktop (a picture of the view's
// size), as the host program writes them into a folder; folder holds the files it needs.
std::vector<host::PixelBuffer> headlessFrames(const std::filesystem::path& folder,
	const host::PixelBuffer& desktop, int count, const std::vector<std::string>& extra = {});

#endif

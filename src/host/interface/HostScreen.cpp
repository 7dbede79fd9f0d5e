// The main screen's device, and a screen in memory.
#include "HostScreen.h"

#include "PixelConvert.h"

#include <mutex>
#include <utility>

namespace host {

namespace {

std::mutex gScreenLock;
// Read and replaced only under gScreenLock.
std::shared_ptr<ScreenDevice> gMainScreen;

} // namespace

// '#' is outline, '.' is fill and a space leaves the pixel below untouched. Rows differ in length
// and end at their terminator; the tip is the first character of the first row.
const char* const kCursorArrow[] = {
	"#",
	"##",
	"#.#",
	"#..#",
	"#...#",
	"#....#",
	"#.....#",
	"#......#",
	"#.......#",
	"#........#",
	"#.....#####",
	"#..#..#",
	"#.# #..#",
	"##  #..#",
	"#    #..#",
	"     #..#",
	"      ##",
};
const int32 kCursorArrowRows = int32(sizeof(kCursorArrow) / sizeof(kCursorArrow[0]));

// left and top are where the buffer's first pixel lies in the coordinates of the tip. With left
// 100 and tipX 98, columns 0 and 1 fall at x -2 and -1 and are skipped, and column 2 lands at x 0.
void
drawCursorArrow(PixelBuffer& pixels, int32 left, int32 top, int32 tipX, int32 tipY)
{
	if (pixels.Bits() == NULL || !canConvert(pixels.ColorSpace()))
		return;
	const uint32 outline = 0xff000000u;
	const uint32 fill = 0xffffffffu;
	for (int32 row = 0; row < kCursorArrowRows; row++) {
		int32 y = tipY + row - top;
		if (y < 0 || y >= pixels.Height())
			continue;
		const char* line = kCursorArrow[row];
		for (int32 column = 0; line[column] != '\0'; column++) {
			int32 x = tipX + column - left;
			if (line[column] == ' ' || x < 0 || x >= pixels.Width())
				continue;
			uint32 color = line[column] == '#' ? outline : fill;
			rowFromBGRA(pixels.ColorSpace(), &color, pixels.PixelAt(x, y), 1);
		}
	}
}

ScreenDevice::~ScreenDevice()
{
}

void
setMainScreen(std::shared_ptr<ScreenDevice> device)
{
	std::lock_guard<std::mutex> guard(gScreenLock);
	gMainScreen = std::move(device);
}

// The caller gets its own reference, so a device it holds outlives a later setMainScreen; the
// result is empty until one is set.
std::shared_ptr<ScreenDevice>
mainScreen()
{
	std::lock_guard<std::mutex> guard(gScreenLock);
	return gMainScreen;
}

FramebufferScreen::FramebufferScreen(
	int32 width, int32 height, color_space space, int32 bytesPerRow) :
	fHasCursor(false)
{
	if (width > 0 && height > 0)
		fPixels = PixelBuffer(width, height, space, bytesPerRow);
}

FramebufferScreen::FramebufferScreen(PixelBuffer pixels) :
	fPixels(std::move(pixels)),
	fHasCursor(false)
{
}

BRect
FramebufferScreen::Frame() const
{
	if (InitCheck() != B_OK)
		return BRect();
	// Edges are inclusive: 640 by 480 pixels give a right of 639 and a bottom of 479.
	return BRect(0, 0, float(fPixels.Width() - 1), float(fPixels.Height() - 1));
}

color_space
FramebufferScreen::ColorSpace() const
{
	return InitCheck() == B_OK ? fPixels.ColorSpace() : B_NO_COLOR_SPACE;
}

status_t
FramebufferScreen::ReadPixels(PixelBuffer& destination, BRect bounds, bool drawCursor)
{
	if (InitCheck() != B_OK)
		return B_ERROR;
	if (!bounds.IsValid() || !Frame().Contains(bounds))
		return B_BAD_VALUE;
	int32 left = int32(bounds.left);
	int32 top = int32(bounds.top);
	// The inclusive edges again: bounds from 10 to 19 are 10 pixels wide.
	int32 width = bounds.IntegerWidth() + 1;
	int32 height = bounds.IntegerHeight() + 1;
	PixelBuffer target = destination.Area(0, 0, width, height);
	if (target.InitCheck() != B_OK || destination.ColorSpace() != fPixels.ColorSpace())
		return B_BAD_VALUE;
	target.CopyFrom(fPixels.Area(left, top, width, height));
	// Drawn into the copy, so fPixels never holds the arrow and a later read without the cursor
	// needs no repair.
	if (drawCursor && fHasCursor)
		drawCursorArrow(target, left, top, int32(fCursor.x), int32(fCursor.y));
	return B_OK;
}

status_t
FramebufferScreen::InitCheck() const
{
	// Pixels that were never set up, as after a width or height of zero or less, count as a bad
	// value.
	return fPixels.InitCheck() == B_NO_INIT ? B_BAD_VALUE : fPixels.InitCheck();
}

PixelBuffer&
FramebufferScreen::Pixels()
{
	return fPixels;
}

void
FramebufferScreen::SetCursor(BPoint tip)
{
	fHasCursor = true;
	fCursor = tip;
}

void
FramebufferScreen::HideCursor()
{
	// The position stays, so Cursor still returns the last tip.
	fHasCursor = false;
}

bool
FramebufferScreen::HasCursor() const
{
	return fHasCursor;
}

BPoint
FramebufferScreen::Cursor() const
{
	return fCursor;
}

} // namespace host

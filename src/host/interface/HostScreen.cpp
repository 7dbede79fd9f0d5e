// The main screen's device, and a screen in memory.
#include "HostScreen.h"

#include "Palette.h"
#include "PixelConvert.h"

#include <string.h>

#include <mutex>
#include <new>

namespace host {

namespace {

std::mutex gScreenLock;
std::shared_ptr<ScreenDevice> gMainScreen;

} // namespace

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

void
drawCursorArrow(void* pixels, int32 bytesPerRow, color_space space, int32 left, int32 top,
	int32 width, int32 height, int32 tipX, int32 tipY)
{
	size_t pixelBytes = bytes_per_pixel_of(space);
	if (pixels == NULL || pixelBytes == 0 || !canConvert(space))
		return;
	const uint32 outline = 0xff000000u;
	const uint32 fill = 0xffffffffu;
	for (int32 row = 0; row < kCursorArrowRows; row++) {
		int32 y = tipY + row - top;
		if (y < 0 || y >= height)
			continue;
		const char* line = kCursorArrow[row];
		for (int32 column = 0; line[column] != '\0'; column++) {
			int32 x = tipX + column - left;
			if (line[column] == ' ' || x < 0 || x >= width)
				continue;
			uint32 color = line[column] == '#' ? outline : fill;
			uint8* at
				= static_cast<uint8*>(pixels) + int64(y) * bytesPerRow + size_t(x) * pixelBytes;
			rowFromBGRA(space, &color, at, 1);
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

std::shared_ptr<ScreenDevice>
mainScreen()
{
	std::lock_guard<std::mutex> guard(gScreenLock);
	return gMainScreen;
}

FramebufferScreen::FramebufferScreen(
	int32 width, int32 height, color_space space, int32 bytesPerRow) :
	fWidth(width),
	fHeight(height),
	fColorSpace(space),
	fBytesPerRow(0),
	fHasCursor(false),
	fInitStatus(B_BAD_VALUE)
{
	int64 pixelBytes = int64(bytes_per_pixel_of(space));
	if (width <= 0 || height <= 0 || pixelBytes == 0 || !canConvert(space))
		return;
	int64 rowBytes = int64(width) * pixelBytes;
	int64 stride = bytesPerRow == 0 ? (rowBytes + 3) & ~int64(3) : bytesPerRow;
	if (stride < rowBytes || stride * height > INT32_MAX)
		return;
	try {
		fPixels.assign(size_t(stride * height), 0);
	} catch (const std::bad_alloc&) {
		fInitStatus = B_NO_MEMORY;
		return;
	}
	fBytesPerRow = int32(stride);
	fInitStatus = B_OK;
}

BRect
FramebufferScreen::Frame() const
{
	if (fInitStatus != B_OK)
		return BRect();
	return BRect(0, 0, float(fWidth - 1), float(fHeight - 1));
}

color_space
FramebufferScreen::ColorSpace() const
{
	return fInitStatus == B_OK ? fColorSpace : B_NO_COLOR_SPACE;
}

status_t
FramebufferScreen::ReadPixels(void* dst, int32 dstBytesPerRow, BRect bounds, bool drawCursor)
{
	if (fInitStatus != B_OK)
		return B_ERROR;
	if (dst == NULL || !bounds.IsValid() || !Frame().Contains(bounds))
		return B_BAD_VALUE;
	int32 left = int32(bounds.left);
	int32 top = int32(bounds.top);
	int32 width = bounds.IntegerWidth() + 1;
	int32 height = bounds.IntegerHeight() + 1;
	size_t pixelBytes = bytes_per_pixel_of(fColorSpace);
	size_t rowBytes = size_t(width) * pixelBytes;
	if (dstBytesPerRow < 0 || size_t(dstBytesPerRow) < rowBytes)
		return B_BAD_VALUE;
	for (int32 row = 0; row < height; row++) {
		memcpy(static_cast<uint8*>(dst) + int64(row) * dstBytesPerRow,
			fPixels.data() + int64(top + row) * fBytesPerRow + size_t(left) * pixelBytes, rowBytes);
	}
	if (drawCursor && fHasCursor) {
		drawCursorArrow(dst, dstBytesPerRow, fColorSpace, left, top, width, height,
			int32(fCursor.x), int32(fCursor.y));
	}
	return B_OK;
}

status_t
FramebufferScreen::InitCheck() const
{
	return fInitStatus;
}

void*
FramebufferScreen::Bits()
{
	return fPixels.empty() ? NULL : fPixels.data();
}

int32
FramebufferScreen::BytesPerRow() const
{
	return fBytesPerRow;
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

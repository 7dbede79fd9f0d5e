// The main screen that BScreen shows: a device the host program provides.
#ifndef KIV_HOST_HOST_SCREEN_H
#define KIV_HOST_HOST_SCREEN_H

#include <GraphicsDefs.h>
#include <Rect.h>

#include <memory>
#include <vector>

namespace host {

class ScreenDevice {
public:
	virtual ~ScreenDevice();

	virtual BRect Frame() const = 0;
	virtual color_space ColorSpace() const = 0;
	// Copies the pixels in bounds (screen coordinates, within Frame()) in the device's own colour
	// space to dst, rows dstBytesPerRow apart; with drawCursor, the cursor as the screen shows it.
	virtual status_t ReadPixels(void* dst, int32 dstBytesPerRow, BRect bounds, bool drawCursor) = 0;
};

// The screen BScreen(B_MAIN_SCREEN_ID) opens; NULL for none. Any thread may call both. A BScreen
// keeps the device it opened until it goes.
void setMainScreen(std::shared_ptr<ScreenDevice> device);
std::shared_ptr<ScreenDevice> mainScreen();

// A screen in memory, of any size, colour space and row padding, that the host or a test paints.
class FramebufferScreen : public ScreenDevice {
public:
	// bytesPerRow 0: the rows are as wide as the pixels, padded to 32-bit words.
	FramebufferScreen(int32 width, int32 height, color_space space, int32 bytesPerRow = 0);

	BRect Frame() const override;
	color_space ColorSpace() const override;
	status_t ReadPixels(void* dst, int32 dstBytesPerRow, BRect bounds, bool drawCursor) override;

	// InitCheck: B_BAD_VALUE for a size, space or row length that cannot be.
	status_t InitCheck() const;
	void* Bits();
	int32 BytesPerRow() const;

	// Where the tip of the pointer is; the screen shows no cursor until it is set.
	void SetCursor(BPoint tip);
	void HideCursor();
	bool HasCursor() const;
	BPoint Cursor() const;

private:
	int32 fWidth;
	int32 fHeight;
	color_space fColorSpace;
	int32 fBytesPerRow;
	std::vector<uint8> fPixels;
	bool fHasCursor;
	BPoint fCursor;
	status_t fInitStatus;
};

// The arrow that screens draw for their cursor: rows of '#' (outline, black), '.' (fill, white)
// and ' ' (nothing), its tip at the top left.
extern const char* const kCursorArrow[];
extern const int32 kCursorArrowRows;

// Paints the arrow with its tip at (tipX, tipY) into pixels of a space whose top left is
// (left, top) of the screen, clipped to the width x height pixels there.
void drawCursorArrow(void* pixels, int32 bytesPerRow, color_space space, int32 left, int32 top,
	int32 width, int32 height, int32 tipX, int32 tipY);

} // namespace host

#endif // KIV_HOST_HOST_SCREEN_H

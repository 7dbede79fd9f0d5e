// The main screen that BScreen shows: a device the host program provides.
#ifndef KIV_HOST_HOST_SCREEN_H
#define KIV_HOST_HOST_SCREEN_H

#include <GraphicsDefs.h>
#include <Rect.h>

#include "PixelBuffer.h"

#include <memory>

namespace host {

class ScreenDevice {
public:
	virtual ~ScreenDevice();

	virtual BRect Frame() const = 0;
	virtual color_space ColorSpace() const = 0;
	// Copies the pixels in bounds (screen coordinates, within Frame()) to the top left of
	// destination, a buffer in the device's own colour space at least that large; with
	// drawCursor, the cursor as the screen shows it.
	virtual status_t ReadPixels(PixelBuffer& destination, BRect bounds, bool drawCursor) = 0;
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
	// A screen showing pixels, taken over rather than copied: a screen-sized picture is large.
	explicit FramebufferScreen(PixelBuffer pixels);

	BRect Frame() const override;
	color_space ColorSpace() const override;
	status_t ReadPixels(PixelBuffer& destination, BRect bounds, bool drawCursor) override;

	// InitCheck: B_BAD_VALUE for a size, space or row length that cannot be.
	status_t InitCheck() const;
	// What the screen shows, for the host or a test to paint.
	PixelBuffer& Pixels();

	// Where the tip of the pointer is; the screen shows no cursor until it is set.
	void SetCursor(BPoint tip);
	void HideCursor();
	bool HasCursor() const;
	BPoint Cursor() const;

private:
	PixelBuffer fPixels;
	bool fHasCursor;
	BPoint fCursor;
};

// The arrow that screens draw for their cursor: rows of '#' (outline, black), '.' (fill, white)
// and ' ' (nothing), its tip at the top left.
extern const char* const kCursorArrow[];
extern const int32 kCursorArrowRows;

// Paints the arrow with its tip at (tipX, tipY) of the screen into pixels that show the screen
// from (left, top) on, clipped to them.
void drawCursorArrow(PixelBuffer& pixels, int32 left, int32 top, int32 tipX, int32 tipY);

} // namespace host

#endif // KIV_HOST_HOST_SCREEN_H

// BScreen: a view of the main screen device that the host program set.
#include <Screen.h>

#include <Bitmap.h>

#include "BitmapPrivate.h"
#include "HostScreen.h"
#include "Palette.h"

#include <new>

// Answers questions about the screen by forwarding them to the shared device that host::mainScreen
// gave when the BScreen was built. Without a device, IsValid is false, Frame and ColorSpace return
// placeholders and reads fail, while the palette methods use the host's system palette and need no
// device. GetBitmap allocates a bitmap and lets ReadBitmap check and fill it.
class BScreen::Private {
public:
	std::shared_ptr<host::ScreenDevice> device;
};

BScreen::BScreen(screen_id id) :
	fScreen(new Private)
{
	// Any other id leaves the device null, which callers find out through IsValid.
	if (id.id == B_MAIN_SCREEN_ID.id)
		fScreen->device = host::mainScreen();
}

BScreen::BScreen(BWindow*) :
	fScreen(new Private)
{
	fScreen->device = host::mainScreen();
}

BScreen::~BScreen()
{
	delete fScreen;
}

bool
BScreen::IsValid()
{
	return fScreen->device != NULL;
}

status_t
BScreen::SetToNext()
{
	return B_ERROR;
}

color_space
BScreen::ColorSpace()
{
	return fScreen->device != NULL ? fScreen->device->ColorSpace() : B_NO_COLOR_SPACE;
}

BRect
BScreen::Frame()
{
	return fScreen->device != NULL ? fScreen->device->Frame() : BRect();
}

screen_id
BScreen::ID()
{
	// Returned even without a device, so it says nothing about validity.
	return B_MAIN_SCREEN_ID;
}

status_t
BScreen::ReadBitmap(BBitmap* bitmap, bool drawCursor, BRect* bounds)
{
	host::ScreenDevice* device = fScreen->device.get();
	if (device == NULL)
		return B_ERROR;
	if (bitmap == NULL || bitmap->Bits() == NULL)
		return B_BAD_VALUE;
	BRect frame = device->Frame();
	BRect area = bounds != NULL ? *bounds : frame;
	// Nothing is clipped or converted here: the area must lie wholly in the frame, and the bitmap
	// must share the device's colour space.
	if (!area.IsValid() || !frame.Contains(area) || bitmap->ColorSpace() != device->ColorSpace())
		return B_BAD_VALUE;
	BRect size = bitmap->Bounds();
	if (size.IntegerWidth() != area.IntegerWidth() || size.IntegerHeight() != area.IntegerHeight())
		return B_BAD_VALUE;
	return device->ReadPixels(*host::pixelsOf(bitmap), area, drawCursor);
}

status_t
BScreen::GetBitmap(BBitmap** bitmap, bool drawCursor, BRect* bounds)
{
	if (bitmap == NULL)
		return B_BAD_VALUE;
	if (fScreen->device == NULL)
		return B_ERROR;
	BRect area = bounds != NULL ? *bounds : Frame();
	if (!area.IsValid())
		return B_BAD_VALUE;
	// BRect edges are inclusive, so a width of 639 makes 640 pixels.
	BBitmap* copy
		= new (std::nothrow) BBitmap(BRect(0, 0, area.Width(), area.Height()), ColorSpace());
	if (copy == NULL)
		return B_NO_MEMORY;
	status_t status = copy->InitCheck();
	if (status == B_OK)
		status = ReadBitmap(copy, drawCursor, &area);
	if (status != B_OK) {
		// On failure the caller's pointer stays untouched; on success the caller owns the bitmap.
		delete copy;
		return status;
	}
	*bitmap = copy;
	return B_OK;
}

const color_map*
BScreen::ColorMap()
{
	return &host::systemColorMap();
}

uint8
BScreen::IndexForColor(rgb_color color)
{
	return host::paletteIndex(color);
}

uint8
BScreen::IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	return host::paletteIndex(rgb_color{red, green, blue, alpha});
}

rgb_color
BScreen::ColorForIndex(uint8 index)
{
	return host::paletteColor(index);
}

// Nothing here tells when a display refreshes.
status_t
BScreen::WaitForRetrace()
{
	return B_ERROR;
}

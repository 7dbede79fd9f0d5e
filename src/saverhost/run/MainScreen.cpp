// Depths mapped to colour spaces, and a picture taken over or converted once into the screen.
#include "run/MainScreen.h"

#include "support/Failure.h"

#include <HostScreen.h>
#include <PixelConvert.h>

#include <memory>
#include <utility>

namespace saverhost {

color_space
colorSpaceForDepth(int32_t depth)
{
	switch (depth) {
		case 8:
			return B_CMAP8;
		case 15:
			return B_RGB15;
		case 16:
			return B_RGB16;
		default:
			return B_RGB32;
	}
}

std::shared_ptr<host::ScreenDevice>
screenOf(const host::PixelBuffer& picture, color_space space, std::optional<BPoint> cursor)
{
	auto screen
		= std::make_shared<host::FramebufferScreen>(picture.Width(), picture.Height(), space);
	if (screen->InitCheck() != B_OK)
		throw Failure("cannot make a screen of " + std::to_string(picture.Width()) + "x"
			+ std::to_string(picture.Height()) + " pixels: out of memory");
	screen->Pixels().CopyFrom(picture);
	if (cursor)
		screen->SetCursor(*cursor);
	return screen;
}

host::PixelBuffer
wrapped(const host::PixelBuffer& picture)
{
	// A screen only reads its pixels: BScreen copies them out, never in.
	return host::PixelBuffer::Wrap(const_cast<uint8*>(picture.Bits()), picture.Width(),
		picture.Height(), picture.ColorSpace(), picture.BytesPerRow());
}

std::shared_ptr<host::ScreenDevice>
screenShowing(host::PixelBuffer picture, color_space space)
{
	if (picture.ColorSpace() != space || !picture.IsValid())
		return screenOf(picture, space);
	return std::make_shared<host::FramebufferScreen>(std::move(picture));
}

void
showOnMainScreen(const host::PixelBuffer& picture, color_space space, std::optional<BPoint> cursor)
{
	host::setMainScreen(screenOf(picture, space, cursor));
}

void
showOnMainScreen(host::PixelBuffer&& picture, color_space space, std::optional<BPoint> cursor)
{
	// The screen it replaces goes first: two screen-sized buffers are never held at once.
	host::setMainScreen(nullptr);
	if (space != B_RGB32 || !picture.OwnsBits()) {
		const host::PixelBuffer taken = std::move(picture);
		showOnMainScreen(taken, space, cursor);
		return;
	}
	auto screen = std::make_shared<host::FramebufferScreen>(std::move(picture));
	if (cursor)
		screen->SetCursor(*cursor);
	host::setMainScreen(std::move(screen));
}

} // namespace saverhost

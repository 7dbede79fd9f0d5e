// Overlay text through the kits' font engine, put as a small image.
#include "display/x11/X11Overlay.h"

#include "display/x11/SharedImage.h"
#include "display/x11/X11Connection.h"
#include "pictures/Rgb32.h"

namespace saverhost {

X11Overlay::X11Overlay(X11Connection& connection, Visual* visual, int depth) :
	fConnection(connection),
	fVisual(visual),
	fDepth(depth)
{
}

X11Overlay::~X11Overlay() = default;

void
X11Overlay::Draw(Drawable drawable, GC gc, int height, const std::vector<std::string>& lines)
{
	const PixelSize size = fText.Size(lines);
	if (size.width <= 0 || size.height <= 0)
		return;
	if (fImage == nullptr || fBox.Width() != size.width || fBox.Height() != size.height) {
		fEncoder.reset();
		// A few hundred pixels: plain memory, put with XPutImage.
		fImage = SharedImage::Create(
			fConnection.Dpy(), fVisual, fDepth, size.width, size.height, false);
		if (fImage == nullptr || !fImage->GiveMemory(fConnection)) {
			fImage.reset();
			return;
		}
		const XPixelLayout layout = layoutOf(fImage->Image(), *fVisual);
		// An indexed visual has no colours to encode into; the window shows no box there.
		if (!layout.IsTrueColor()) {
			fImage.reset();
			return;
		}
		fEncoder = std::make_unique<XPixelEncoder>(layout);
		fBox = makePicture(size.width, size.height);
	}
	fText.Draw(fBox, lines);
	XImage& image = fImage->Image();
	host::PixelBuffer rows = xImageRows(
		image.data, image.width, image.height, image.bits_per_pixel, image.bytes_per_line);
	fEncoder->Encode(fBox, rows);
	XPutImage(fConnection.Dpy(), drawable, gc, &image, 0, 0, 0, height - size.height,
		unsigned(size.width), unsigned(size.height));
}

} // namespace saverhost

// Drawables read with XGetImage and decoded to B_RGB32, an indexed visual through its colormap.
#include "display/x11/X11DesktopGrab.h"

#include "support/Failure.h"
#include "display/x11/XPixels.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <memory>

namespace saverhost {

namespace {

// XDestroyImage frees the pixel data along with the structure, so an image must stay alive for as
// long as its rows are read.
struct ImageDeleter {
	void operator()(XImage* image) const { XDestroyImage(image); }
};

// The colours of an indexed visual's colormap, as B_RGB32.
std::vector<uint32_t>
paletteOf(X11Connection& connection, Visual* visual)
{
	const int entries = visual->map_entries;
	std::vector<XColor> colors(size_t(entries > 0 ? entries : 0));
	// XQueryColors looks colours up by pixel value, so each entry asks for its own index and
	// palette[i] becomes the colour of pixel i.
	for (int i = 0; i < entries; i++)
		colors[size_t(i)].pixel = static_cast<unsigned long>(i);
	if (!colors.empty())
		XQueryColors(connection.Dpy(), DefaultColormap(connection.Dpy(), connection.ScreenNumber()),
			colors.data(), entries);
	std::vector<uint32_t> palette;
	palette.reserve(colors.size());
	// X gives each channel 16 bits, of which the high byte is kept: 0x80FF becomes 0x80.
	for (const XColor& color : colors)
		palette.push_back(
			rgb32(uint8_t(color.red >> 8), uint8_t(color.green >> 8), uint8_t(color.blue >> 8)));
	return palette;
}

} // namespace

std::optional<Pixmap>
screenshotPixmap(X11Connection& connection, Window handed)
{
	if (handed == None)
		return std::nullopt;
	Atom type = None;
	int format = 0;
	unsigned long items = 0;
	unsigned long after = 0;
	unsigned char* data = nullptr;
	const int status
		= XGetWindowProperty(connection.Dpy(), handed, connection.Intern("_SCREENSAVER_SCREENSHOT"),
			0, 1, False, XA_PIXMAP, &type, &format, &items, &after, &data);
	// Owned before the checks, so that the early return frees the data too; a null pointer never
	// reaches XFree.
	std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
	// An error raised by a window that no longer exists is taken here and its result ignored,
	// since the status and type checks below already turn that case into no pixmap.
	connection.TakeError();
	if (status != Success || type != XA_PIXMAP || format != 32 || items != 1 || data == nullptr)
		return std::nullopt;
	// Format 32 items arrive as longs, whatever the size of a long.
	const Pixmap pixmap = Pixmap(*reinterpret_cast<const unsigned long*>(data));
	return pixmap != None ? std::optional<Pixmap>(pixmap) : std::nullopt;
}

std::optional<host::PixelBuffer>
grabDrawable(X11Connection& connection, Drawable drawable)
{
	Display* display = connection.Dpy();
	Window root = None;
	int x = 0;
	int y = 0;
	unsigned width = 0;
	unsigned height = 0;
	unsigned border = 0;
	unsigned depth = 0;
	// Takes any error left by earlier requests, so that the check after XGetGeometry speaks of
	// this drawable alone.
	connection.TakeError();
	const Status known
		= XGetGeometry(display, drawable, &root, &x, &y, &width, &height, &border, &depth);
	if (!known || connection.TakeError() || width == 0 || height == 0)
		return std::nullopt;
	// The pixels are decoded below with the default visual's masks or colormap, which say nothing
	// about a drawable of another depth, such as a 1-bit pixmap.
	if (int(depth) != connection.ScreenDepth())
		return std::nullopt;
	std::unique_ptr<XImage, ImageDeleter> image(
		XGetImage(display, drawable, 0, 0, width, height, AllPlanes, ZPixmap));
	// XGetImage can fail even when the geometry was readable, for example on a window that is not
	// viewable.
	if (connection.TakeError() || image == nullptr)
		return std::nullopt;

	Visual* visual = DefaultVisual(display, connection.ScreenNumber());
	XPixelLayout layout;
	layout.bitsPerPixel = image->bits_per_pixel;
	layout.msbFirst = image->byte_order == MSBFirst;
	// Grey visuals count as indexed here too: their pixels are looked up in the colormap, so the
	// masks are zeroed and the decoder gets a palette instead.
	const bool indexed = visual->c_class != TrueColor && visual->c_class != DirectColor;
	layout.redMask = indexed ? 0 : uint32_t(visual->red_mask);
	layout.greenMask = indexed ? 0 : uint32_t(visual->green_mask);
	layout.blueMask = indexed ? 0 : uint32_t(visual->blue_mask);
	// Only pixels of whole bytes go on, 8, 16, 24 or 32 bits; 1 or 4 bits per pixel end here.
	if (layout.bitsPerPixel % 8 != 0 || layout.bitsPerPixel > 32)
		return std::nullopt;
	const XPixelDecoder decoder(
		layout, indexed ? paletteOf(connection, visual) : std::vector<uint32_t>{});

	// Rows step by bytes_per_line and not by the width, because X pads them: 3 pixels of 24 bits
	// take 9 bytes, but 12 when rows are padded to 32 bits.
	const host::PixelBuffer rows = xImageRows(static_cast<const void*>(image->data), int32_t(width),
		int32_t(height), layout.bitsPerPixel, image->bytes_per_line);
	if (!rows.IsValid())
		return std::nullopt;
	// Decoded into a second buffer, as image and its data go when this function returns.
	host::PixelBuffer picture = makePicture(int32_t(width), int32_t(height));
	for (int32_t row = 0; row < picture.Height(); row++)
		decoder.DecodeRow(rows.RowBits(row), picture.Width(), picture.Row32(row));
	return picture;
}

GrabbedDesktop
grabDesktop(X11Connection& connection, Window handed)
{
	// A screenshot that is named but cannot be read is no failure yet: control falls through to
	// the root window, as it does when handed is None.
	if (std::optional<Pixmap> screenshot = screenshotPixmap(connection, handed)) {
		if (std::optional<host::PixelBuffer> picture = grabDrawable(connection, *screenshot))
			return {std::move(*picture), DesktopSource::Screenshot};
	}
	if (std::optional<host::PixelBuffer> picture = grabDrawable(connection, connection.Root()))
		return {std::move(*picture), DesktopSource::RootWindow};
	throw Failure("cannot read the picture of the X display '" + connection.Name() + "'");
}

} // namespace saverhost

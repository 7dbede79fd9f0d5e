// One X image with memory of its own, shared with the server or plain, that outlives the server.
#ifndef SAVERHOST_X11_SHARED_IMAGE_H
#define SAVERHOST_X11_SHARED_IMAGE_H

#include "display/x11/X11Connection.h"
#include "display/x11/XPixels.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <SupportDefs.h>

#include <memory>

namespace saverhost {

// A ZPixmap image in a visual's layout and its memory: a shared-memory segment the server has
// attached, or zeroed memory of the client's, put with XPutImage. Once made it never speaks to the
// server, so that whoever holds its memory (a bitmap) may keep it after the window and the
// connection: X11ImagePool, which made it, detaches the segment from the server.
class SharedImage {
public:
	// An image of width x height without memory yet, XShmCreateImage's when shared; nullptr when
	// the client library makes none. Its layout (bytes per line, bits per pixel) is already the
	// one it will have.
	static std::unique_ptr<SharedImage> Create(
		Display* display, Visual* visual, int depth, int32 width, int32 height, bool shared);
	~SharedImage();
	SharedImage(const SharedImage&) = delete;
	SharedImage& operator=(const SharedImage&) = delete;

	// Gives the image its memory, all zero: for a shared one a segment the server attaches now,
	// else plain memory. False when it cannot, with nothing left over.
	bool GiveMemory(X11Connection& connection);

	XImage& Image() const { return *fImage; }
	uint8* Bits() const { return reinterpret_cast<uint8*>(fImage->data); }
	bool Shared() const { return fShared; }
	const XShmSegmentInfo& Segment() const { return fSegment; }

private:
	SharedImage(XImage* image, bool shared);

	XImage* fImage;
	bool fShared;
	XShmSegmentInfo fSegment = {};
};

// The pixel layout of an image of the visual.
XPixelLayout layoutOf(const XImage& image, const Visual& visual);

} // namespace saverhost

#endif

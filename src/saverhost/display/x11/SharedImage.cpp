// An X image's memory: a shared-memory segment the server attaches, or plain memory.
#include "display/x11/SharedImage.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

namespace saverhost {

std::unique_ptr<SharedImage>
SharedImage::Create(
	Display* display, Visual* visual, int depth, int32 width, int32 height, bool shared)
{
	if (width <= 0 || height <= 0)
		return nullptr;
	// The object exists before its image because XShmCreateImage keeps the address of fSegment,
	// which must stay valid as long as the image does.
	auto image = std::unique_ptr<SharedImage>(new SharedImage(nullptr, shared));
	// For a plain image, 32 pads each line to 32 bits and the final 0 lets Xlib work out the bytes
	// per line.
	image->fImage = shared ? XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr,
						&image->fSegment, unsigned(width), unsigned(height))
						   : XCreateImage(display, visual, unsigned(depth), ZPixmap, 0, nullptr,
							   unsigned(width), unsigned(height), 32, 0);
	if (image->fImage == nullptr)
		return nullptr;
	return image;
}

SharedImage::SharedImage(XImage* image, bool shared) :
	fImage(image),
	fShared(shared)
{
}

SharedImage::~SharedImage()
{
	// The case when Create got no image from Xlib.
	if (fImage == nullptr)
		return;
	if (fShared && fImage->data != nullptr) {
		shmdt(fSegment.shmaddr);
		fImage->data = nullptr; // the segment's, not XDestroyImage's to free
	}
	XDestroyImage(fImage);
}

bool
SharedImage::GiveMemory(X11Connection& connection)
{
	// Uses Xlib's line length, which may include padding beyond width times pixel size.
	const size_t bytes = size_t(fImage->bytes_per_line) * size_t(fImage->height);
	if (!fShared) {
		// XDestroyImage frees it.
		fImage->data = static_cast<char*>(std::calloc(bytes, 1));
		return fImage->data != nullptr;
	}
	fSegment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
	if (fSegment.shmid < 0)
		return false;
	void* address = shmat(fSegment.shmid, nullptr, 0);
	// shmat reports failure as -1, not null. The segment exists by now and would outlast the
	// process if not removed.
	if (address == nullptr || address == reinterpret_cast<void*>(-1)) {
		shmctl(fSegment.shmid, IPC_RMID, nullptr);
		return false;
	}
	fSegment.shmaddr = fImage->data = static_cast<char*>(address);
	fSegment.readOnly = False;
	// Drops errors of earlier requests. XShmAttach's result does not tell whether the server
	// managed to attach; the second TakeError waits for its answer.
	connection.TakeError();
	const bool attached = XShmAttach(connection.Dpy(), &fSegment) && !connection.TakeError();
	// Marked for removal now, so that it goes away with its last user however we end.
	shmctl(fSegment.shmid, IPC_RMID, nullptr);
	if (!attached) {
		shmdt(address);
		// Keeps the destructor from detaching the segment a second time.
		fImage->data = nullptr;
	}
	return attached;
}

XPixelLayout
layoutOf(const XImage& image, const Visual& visual)
{
	XPixelLayout layout;
	layout.bitsPerPixel = image.bits_per_pixel;
	layout.msbFirst = image.byte_order == MSBFirst;
	layout.redMask = uint32_t(visual.red_mask);
	layout.greenMask = uint32_t(visual.green_mask);
	layout.blueMask = uint32_t(visual.blue_mask);
	return layout;
}

} // namespace saverhost

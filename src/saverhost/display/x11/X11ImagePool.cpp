// A window's X images: lent, its own, and the wait until the server has read them.
#include "display/x11/X11ImagePool.h"

#include "display/x11/XPixels.h"
#include "support/Failure.h"

#include <string>

namespace saverhost {

X11ImagePool::X11ImagePool(X11Connection& connection, Visual* visual, int depth) :
	fConnection(connection),
	fVisual(visual),
	fDepth(depth)
{
}

// Works from the segment copies in fLoans, so a loan is detached whether or not its image still
// exists.
X11ImagePool::~X11ImagePool()
{
	Display* display = fConnection.Dpy();
	bool detached = false;
	for (Loan& loan : fLoans) {
		if (loan.shared) {
			XShmDetach(display, &loan.segment);
			detached = true;
		}
	}
	if (fOwn != nullptr && fOwn->Shared()) {
		XShmSegmentInfo segment = fOwn->Segment();
		XShmDetach(display, &segment);
		detached = true;
	}
	// One round trip after all the detaches has the server carry them out before fOwn is destroyed
	// with the other members.
	if (detached)
		XSync(display, False);
}

template <typename Accept>
std::unique_ptr<SharedImage>
X11ImagePool::Make(int32 width, int32 height, Accept accept)
{
	Display* display = fConnection.Dpy();
	const bool shared = fConnection.HasShm() && !fShmFailed;
	std::unique_ptr<SharedImage> image
		= SharedImage::Create(display, fVisual, fDepth, width, height, shared);
	// The layout is judged before GiveMemory, so a refused image never asks for memory.
	if (image == nullptr || !accept(image->Image()))
		return nullptr;
	if (!image->GiveMemory(fConnection)) {
		// The failure is remembered in fShmFailed for the life of the pool, so later images skip
		// the shared attempt. When the image was plain already, there is nothing left to try.
		if (!shared)
			return nullptr;
		// Shared memory does not work with this server: plain images from now on.
		fShmFailed = true;
		image = SharedImage::Create(display, fVisual, fDepth, width, height, false);
		if (image == nullptr || !image->GiveMemory(fConnection))
			return nullptr;
	}
	fLastShared = image->Shared();
	return image;
}

std::optional<host::LentBitmapMemory>
X11ImagePool::Lend(int32 width, int32 height, color_space space, int32 bytesPerRow)
{
	if (width <= 0 || height <= 0 || PixelSize{width, height} != fLendSize)
		return std::nullopt;
	DetachGone();
	// The kits will address the pixels by this space and row length, so both must match exactly.
	// The product is taken in 64 bits to keep the total within INT32_MAX: rows of 160000 bytes
	// pass up to a height of 13421.
	std::shared_ptr<SharedImage> image = Make(width, height, [&](const XImage& made) {
		return kitsSpaceOf(layoutOf(made, *fVisual)) == space && made.bytes_per_line == bytesPerRow
			&& int64(bytesPerRow) * height <= INT32_MAX;
	});
	if (image == nullptr)
		return std::nullopt;
	host::PixelBuffer pixels
		= host::PixelBuffer::Wrap(image->Bits(), width, height, space, bytesPerRow);
	if (!pixels.IsValid())
		return std::nullopt;
	const host::LentMemoryId id = host::nextLentMemoryId();
	// The loan holds only a weak reference, so it does not keep the image alive, and its own copy
	// of the segment, so DetachGone can still detach after the holder has let go.
	fLoans.push_back({id, image, image->Segment(), image->Shared()});
	return host::LentBitmapMemory{std::move(pixels), std::move(image), id};
}

std::shared_ptr<SharedImage>
X11ImagePool::Lent(host::LentMemoryId id)
{
	if (id == host::kNotLent)
		return nullptr;
	// A loan stays listed until DetachGone runs, so a matching id may still give nullptr when its
	// image is gone.
	for (Loan& loan : fLoans)
		if (loan.id == id)
			return loan.image.lock();
	return nullptr;
}

// The reference holds until a call with another size, which destroys the old image before making
// the new one. If that throws, fOwn is empty and the next call tries again.
SharedImage&
X11ImagePool::Own(int32 width, int32 height)
{
	if (fOwn != nullptr && fOwn->Image().width == width && fOwn->Image().height == height)
		return *fOwn;
	if (fOwn != nullptr) {
		if (fOwn->Shared()) {
			XShmSegmentInfo segment = fOwn->Segment();
			XShmDetach(fConnection.Dpy(), &segment);
			// The server must have handled the detach before the memory is released by the reset
			// below.
			XSync(fConnection.Dpy(), False);
		}
		fOwn.reset();
	}
	fOwn = Make(width, height, [](const XImage&) { return true; });
	if (fOwn == nullptr)
		throw Failure("cannot make a " + std::to_string(width) + " x " + std::to_string(height)
			+ " image for the X display");
	return *fOwn;
}

void
X11ImagePool::DetachGone()
{
	// Erasing yields the next loan, so the iterator is advanced only for loans that are kept. No
	// round trip is needed: the server handles requests in order, so a put sent earlier is read
	// before its segment is detached.
	for (auto loan = fLoans.begin(); loan != fLoans.end();) {
		if (!loan->image.expired()) {
			++loan;
			continue;
		}
		if (loan->shared)
			XShmDetach(fConnection.Dpy(), &loan->segment);
		loan = fLoans.erase(loan);
	}
}

} // namespace saverhost

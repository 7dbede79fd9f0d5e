// The one owner of a window's X images: those it lends as bitmap memory, its own, and whether the
// server may still be reading one.
#ifndef SAVERHOST_X11_IMAGE_POOL_H
#define SAVERHOST_X11_IMAGE_POOL_H

#include "display/x11/SharedImage.h"
#include "display/x11/X11Connection.h"
#include "support/PixelSize.h"

#include <BitmapMemory.h>

#include <memory>
#include <vector>

namespace saverhost {

// Lends images in the window's visual as the kits' bitmap memory (host::BitmapMemorySource: the
// saver's bitmaps and the view's canvas), keeps the window's own image for frames in memory it
// did not lend, and knows which image a frame lies in by the loan's id. Images go through shared
// memory where the connection has it and it works, else through plain image requests.
//
// The busy state is one for all: a put from shared memory is unread until the next round trip,
// and nothing the pool owns or lent may be written until then (Unread, Read).
class X11ImagePool : public host::BitmapMemorySource {
public:
	X11ImagePool(X11Connection& connection, Visual* visual, int depth);
	// The server lets go of every segment; lent memory stays with whoever holds it, plain now.
	~X11ImagePool() override;
	X11ImagePool(const X11ImagePool&) = delete;
	X11ImagePool& operator=(const X11ImagePool&) = delete;

	// Lends images of this size only from now on (the run's); none before.
	void LendAt(PixelSize size) { fLendSize = size; }
	// An image of width x height in space with rows of bytesPerRow, when the visual's pixels are
	// that space's (kitsSpaceOf) and its rows that long; nothing otherwise.
	std::optional<host::LentBitmapMemory> Lend(
		int32 width, int32 height, color_space space, int32 bytesPerRow) override;
	// The image lent as id, while something still holds it; nullptr for any other id.
	std::shared_ptr<SharedImage> Lent(host::LentMemoryId id);

	// The pool's own image, made anew when the size changes; throws Failure when none can be made.
	SharedImage& Own(int32 width, int32 height);
	// The own image, if there is one.
	SharedImage* OwnImage() const { return fOwn.get(); }

	// An image was put through shared memory: the server reads it later.
	void PutShared() { fUnread = true; }
	// Whether such a put may not have been read yet; the caller's round trip to the server
	// (X11Connection::TakeError) ends that, and then it calls Read.
	bool Unread() const { return fUnread; }
	void Read() { fUnread = false; }
	// Detaches the segments of lent images that no one holds any more.
	void DetachGone();

	// Whether the last image made goes through shared memory.
	bool UsesShm() const { return fLastShared; }

private:
	// An image of the visual with its memory, shared where it can be; nothing when the client
	// makes none, accept refuses its layout, or no memory can be had.
	template <typename Accept>
	std::unique_ptr<SharedImage> Make(int32 width, int32 height, Accept accept);

	X11Connection& fConnection;
	Visual* fVisual;
	int fDepth;
	bool fShmFailed = false;
	bool fLastShared = false;
	bool fUnread = false;
	PixelSize fLendSize;

	// A loan: the server has attached its segment until we detach it, even once the holder let go.
	struct Loan {
		host::LentMemoryId id;
		std::weak_ptr<SharedImage> image;
		XShmSegmentInfo segment;
		bool shared;
	};
	std::vector<Loan> fLoans;
	std::unique_ptr<SharedImage> fOwn;
};

} // namespace saverhost

#endif

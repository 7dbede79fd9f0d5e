// Bitmaps whose pixels live in memory an output lends (an X shared-memory image), and a window
// that shows such a bitmap, or any bitmap of its canvas's layout, without copying it.
//
// A bitmap drawn over the whole of a window's canvas (B_OP_COPY, at the canvas's origin, of the
// canvas's size, unscaled, nothing clipped; a B_RGB32 bitmap, or one in lent memory of any space;
// never one made to accept views, nor one another window shows already) is not copied: the
// window shows the bitmap itself (shownPixels in WindowCanvas.h) until something else draws into
// the window, the canvas is asked for (canvasOf), the bitmap is changed through the kits
// (SetBits) or deleted, or the canvas is resized or given other pixels; then the bitmap's pixels
// are copied into the canvas (or, for the last two, into the memory the window lets go of) as
// DrawBitmap would have copied them, and drawing goes on there. So a saver that writes into a
// bitmap's Bits() after drawing it, and draws only part of the view afterwards, finds its newer
// pixels under the part it did not draw. A frame drawn whole every time is shown exactly.
//
// The window and the bitmap shown are linked both ways, guarded by the window's lock: draw, call
// SetBits on or delete a bitmap a window shows only with that window locked. Either may be
// deleted first.
#ifndef KIV_HOST_BITMAP_MEMORY_H
#define KIV_HOST_BITMAP_MEMORY_H

#include <GraphicsDefs.h>

#include "PixelBuffer.h"

#include <functional>
#include <memory>
#include <optional>

namespace host {

struct LentBitmapMemory {
	// width x height in the space asked for, with exactly the bytes per row asked for, all zero.
	PixelBuffer pixels;
	// Holds the memory: the bitmap lets go when it is deleted, before or after the lender ends.
	std::shared_ptr<void> keep;
};

// Asked for each bitmap made while it is lent: its width, height, space and bytes per row.
// Nothing: the bitmap takes memory of its own, as without a lender.
using BitmapMemoryLender = std::function<std::optional<LentBitmapMemory>(
	int32 width, int32 height, color_space space, int32 bytesPerRow)>;

// While it lasts, bitmaps made on the calling thread ask lender for their memory first, and take
// it only in exactly the layout asked for (else, and when it gives nothing or throws, memory of
// their own). Bitmaps made to accept views, and bitmaps the lender makes while it is asked, never
// ask. An injected allocation failure (AllocationFaults.h) fails a bitmap before it asks.
// Scopes nest; the previous lender comes back at the end.
class LendBitmapMemory {
public:
	explicit LendBitmapMemory(BitmapMemoryLender lender);
	~LendBitmapMemory();
	LendBitmapMemory(const LendBitmapMemory&) = delete;
	LendBitmapMemory& operator=(const LendBitmapMemory&) = delete;

private:
	BitmapMemoryLender fPrevious;
};

} // namespace host

#endif // KIV_HOST_BITMAP_MEMORY_H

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

#include <memory>
#include <optional>

namespace host {

// Which lent memory pixels lie in: a number the source gives each loan (nextLentMemoryId), unique
// in the process; kNotLent for memory of the kits' own.
using LentMemoryId = uint64;
constexpr LentMemoryId kNotLent = 0;

// A new number for a loan, never kNotLent and never given before.
LentMemoryId nextLentMemoryId();

struct LentBitmapMemory {
	// width x height in the space asked for, with exactly the bytes per row asked for, all zero.
	PixelBuffer pixels;
	// Holds the memory: the bitmap lets go when it is deleted, before or after the source ends.
	std::shared_ptr<void> keep;
	// Which loan this is, for the source to know its memory again in a frame.
	LentMemoryId id = kNotLent;
};

// The one way an output lends the kits memory it can show as it is (an X window's shared-memory
// images): the memory of the saver's bitmaps, and of a window's canvas, which is one more such
// bitmap (HostView asks for it in the canvas's layout and hands it to useCanvasPixels). The
// output owns the source; the runner registers it for its thread (BitmapMemoryScope). The kits
// only ask; what a frame lies in comes back to the output with the frame, as the loan's id
// (shownMemory), never by comparing addresses. The source's memory is written without asking
// it: the output's presenter answers Wait only once it has finished reading what it showed.
class BitmapMemorySource {
public:
	virtual ~BitmapMemorySource() = default;
	// Memory for width x height pixels in space, rows of bytesPerRow; nothing: the bitmap takes
	// memory of its own. May throw, which counts as nothing.
	virtual std::optional<LentBitmapMemory> Lend(
		int32 width, int32 height, color_space space, int32 bytesPerRow)
		= 0;
};

// While it lasts, bitmaps made on the calling thread ask source for their memory first, and take
// it only in exactly the layout asked for (else, and when it gives nothing or throws, memory of
// their own). Bitmaps made to accept views, and bitmaps the source makes while it is asked, never
// ask. An injected allocation failure (AllocationFaults.h) fails a bitmap before it asks. NULL
// lends nothing. Scopes nest; the previous source comes back at the end.
class BitmapMemoryScope {
public:
	explicit BitmapMemoryScope(BitmapMemorySource* source);
	~BitmapMemoryScope();
	BitmapMemoryScope(const BitmapMemoryScope&) = delete;
	BitmapMemoryScope& operator=(const BitmapMemoryScope&) = delete;

private:
	BitmapMemorySource* fPrevious;
};

} // namespace host

#endif // KIV_HOST_BITMAP_MEMORY_H

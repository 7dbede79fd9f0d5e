// Inside a view: what drawing code of the kit (the view's own and its subclasses' in the kit,
// such as the text methods and the controls) needs to paint into the window.
//
// Coordinates: a view's own coordinates have (0, 0) at its frame's top left; originInWindow()
// says where that is in the window, whose (0, 0) is the canvas's first pixel. All of it is used
// with the window locked (or, for a view outside any window, by the thread that owns the view).
#ifndef KIV_HOST_VIEW_PRIVATE_H
#define KIV_HOST_VIEW_PRIVATE_H

#include <Bitmap.h>
#include <Font.h>
#include <View.h>
#include <Window.h>

#include "DrawingLog.h"
#include "Raster.h"
#include "WindowCanvas.h"

#include <atomic>
#include <vector>

class BView::Private {
public:
	Private(BView* owner, BRect frame, uint32 resizingMode, uint32 flags);
	~Private();

	static Private* of(const BView* view) { return view->fView; }

	// The window's canvas, or NULL when the view is in no window.
	host::PixelBuffer* canvas() const;
	// Where the view's (0, 0) lies in the window.
	BPoint originInWindow() const;
	// The canvas pixels the view may paint: its frame within every ancestor's, within the
	// canvas. Empty when the view is in no window or it or an ancestor is hidden.
	host::PixelRect clipInWindow() const;
	// The view's state as a drawing call paints with it, the pattern given.
	host::Paint paint(const pattern& fill) const;
	// True when drawing calls reach pixels: in a window and not hidden.
	bool canDraw() const;
	// The painter for a drawing call, with canDraw() true: the canvas, the clip and the state.
	host::Raster raster(const pattern& fill) const;
	// A rectangle or a point of the view's coordinates as canvas pixels.
	host::PixelRect canvasRect(BRect rect) const;
	host::PixelRect canvasRect(BPoint leftTop, int32 width, int32 height) const;
	int32 canvasX(float x) const;
	int32 canvasY(float y) const;

	// Draws the queued bitmaps now, in the order queued. Every synchronous drawing call does this
	// first, so that what was queued lands before it.
	void flushQueue();
	// Draws a bitmap as DrawBitmap does, in the state given, without recording: its top left at
	// destination's when source is NULL, else source scaled into destination.
	void drawBitmap(const BBitmap* bitmap, const BRect* source, BRect destination, rgb_color high,
		rgb_color low, drawing_mode mode);
	// True when a B_OP_COPY of the bitmap's from into to leaves the window's canvas exactly the
	// bitmap, so the window may show the bitmap instead (BitmapMemory.h).
	bool mayShow(
		const BBitmap* bitmap, const host::PixelRect& from, const host::PixelRect& to) const;

	// Adds a call of the given kind to the drawing record, with the view's high colour and mode
	// and what describe() fills in. While nothing records, that is one load and no call is made.
	template <typename Describe>
	void record(host::DrawCall::Op op, Describe describe)
	{
		host::DrawingLog* log = fLog.load(std::memory_order_acquire);
		if (log == NULL || !log->isOn())
			return;
		host::DrawCall call;
		call.op = op;
		call.color = highColor;
		call.mode = drawingMode;
		describe(call);
		log->add(call);
	}
	void record(host::DrawCall::Op op)
	{
		record(op, [](host::DrawCall&) {});
	}

	// Views of the tree, in drawing order (the view first, then each child's subtree).
	void collectTree(std::vector<BView*>& views);
	bool isAncestorOf(const BView* view) const;
	bool isHiddenInTree() const;

	BView* view;
	BView* parent = NULL;
	std::vector<BView*> children;
	BWindow* window = NULL;
	bool isRoot = false; // the window's own top view

	BRect frame; // in the parent's coordinates
	uint32 resizingMode;
	uint32 flags;
	bool hidden = false;
	bool needsUpdate = false;

	rgb_color viewColor = {255, 255, 255, 255};
	rgb_color highColor = {0, 0, 0, 255};
	rgb_color lowColor = {255, 255, 255, 255};
	drawing_mode drawingMode = B_OP_COPY;
	BPoint pen;
	BFont font; // set and read only by the text methods

	// DrawBitmapAsync's queue: each drawing with the state it was queued in.
	struct QueuedBitmap {
		const BBitmap* bitmap;
		BPoint where;
		rgb_color high;
		rgb_color low;
		drawing_mode mode;
	};
	std::vector<QueuedBitmap> queue;

	// The view's drawing record, made when a test first turns recording on (with make set);
	// NULL before that.
	host::DrawingLog* drawingLog(bool make);

private:
	std::atomic<host::DrawingLog*> fLog{NULL};
};

#endif // KIV_HOST_VIEW_PRIVATE_H

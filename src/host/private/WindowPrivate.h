// Inside a window: its canvas, its top view and the views that input goes to.
#ifndef KIV_HOST_WINDOW_PRIVATE_H
#define KIV_HOST_WINDOW_PRIVATE_H

#include <View.h>
#include <Window.h>

#include "WindowCanvas.h"

#include <memory>
#include <string>
#include <vector>

class BWindow::Private {
public:
	// The bitmap shown, if any, is left as it is, without the link back.
	~Private() { forgetShown(); }

	static Private* of(const BWindow* window) { return window->fWindow; }

	// Throws std::bad_alloc when the memory cannot be had.
	void resizeCanvas(int32 width, int32 height);
	// The view and its subtree leave the window: input and focus no longer go to them.
	void forget(BView* view);
	// Draws what was invalidated (everything when forced), then the views' queued bitmaps.
	void update(BView* view, bool forced);

	std::string title;
	BRect frame;
	window_type type;
	uint32 flags;
	BView* root = NULL;
	BView* focus = NULL;
	BView* capture = NULL; // got the mouse down; keeps the mouse until the up
	bool captureInside = false;
	BView* hover = NULL; // under the mouse at the last move
	bool everShown = false;
	bool hidden = true;

	// Holds lent canvas memory (useCanvasPixels); declared first, so it outlives canvas.
	std::shared_ptr<void> canvasKeep;
	host::PixelBuffer canvas;
	host::LentMemoryId canvasLentIn = host::kNotLent;
	// The canvas is opaque black but its memory still the zeros it was made or lent with: a
	// saver that only ever shows whole bitmaps never touches its pages.
	bool canvasBlank = false;
	// The bitmap shown in the canvas's place (BitmapMemory.h), or NULL; the other end of the
	// link is its BBitmap::Private::shownIn. Both are guarded by the window's lock.
	const BBitmap* shown = NULL;

	// The canvas, to be drawn into now: a bitmap shown is copied into it first.
	host::PixelBuffer& writableCanvas()
	{
		materialise();
		paintBlank();
		return canvas;
	}
	// A blank canvas gets its black.
	void paintBlank();

	// The window shows bitmap, drawn over the whole canvas, instead of the canvas; one shown
	// before is dropped without being copied, as the new one covers it.
	void show(const BBitmap* bitmap);
	// A bitmap shown is copied into the canvas, as DrawBitmap copies it, and no longer shown.
	void materialise();
	// The link to a bitmap shown goes, nothing copied.
	void forgetShown();
	// What the window shows: the bitmap shown, else the canvas; and the loan it lies in.
	const host::PixelBuffer& shownPixels();
	host::LentMemoryId shownMemory() const;
};

#endif // KIV_HOST_WINDOW_PRIVATE_H

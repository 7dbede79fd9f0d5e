// Inside a window: its canvas, its top view and the views that input goes to.
#ifndef KIV_HOST_WINDOW_PRIVATE_H
#define KIV_HOST_WINDOW_PRIVATE_H

#include <View.h>
#include <Window.h>

#include "WindowCanvas.h"

#include <functional>
#include <string>
#include <vector>

class BWindow::Private {
public:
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

	host::PixelBuffer canvas;
	std::function<void()> beforeWriting; // see useCanvasPixels

	// The canvas, to be drawn into now.
	host::PixelBuffer& writableCanvas()
	{
		if (beforeWriting)
			beforeWriting();
		return canvas;
	}
};

#endif // KIV_HOST_WINDOW_PRIVATE_H

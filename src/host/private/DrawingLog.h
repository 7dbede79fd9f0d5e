// A record of the calls made on a view, for tests: every call in the order made, with its
// arguments, whether or not the view is in a window. A view has a record only once a test turned
// recording on for it; until then its drawing calls make none and take no lock.
#ifndef KIV_HOST_DRAWING_LOG_H
#define KIV_HOST_DRAWING_LOG_H

#include <GraphicsDefs.h>
#include <Rect.h>

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class BBitmap;
class BView;

namespace host {

struct DrawCall {
	enum class Op {
		SetHighColor,
		SetLowColor,
		SetViewColor,
		SetDrawingMode,
		MovePenTo, // MovePenBy too, with the pen where it ends
		FillRect,
		StrokeRect,
		StrokeLine,
		FillTriangle,
		StrokeTriangle,
		FillEllipse,
		DrawString,
		DrawBitmap,      // at the pen
		DrawBitmapAt,    // at a point
		DrawBitmapRect,  // a source rectangle scaled into a destination
		DrawBitmapAsync, // queued, at the pen or a point
		Flush,
		Sync,
		Invalidate
	};

	Op op = Op::Flush;
	// The colour or mode a Set call set; for a drawing call, the high colour and the mode then.
	rgb_color color = {0, 0, 0, 255};
	drawing_mode mode = B_OP_COPY;
	BRect rect;   // fills and strokes of rectangles and ellipses; Invalidate; the
				  // destination of DrawBitmapRect
	BPoint point; // the pen set; where a bitmap's top left or a string's start went
	const BBitmap* bitmap = NULL;
	std::string text; // DrawString
	pattern fill = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
	std::array<BPoint, 3> points; // StrokeLine: start and end; triangles: the corners
	BRect source;                 // DrawBitmapRect
};

// Recording is off until turned on; turning it off keeps what was recorded.
void recordDrawing(BView* view, bool on);
std::vector<DrawCall> drawCalls(const BView* view);
void clearDrawCalls(BView* view);

// The record itself, as a view keeps it; any thread may use it.
class DrawingLog {
public:
	bool isOn() const { return fOn.load(std::memory_order_relaxed); }
	void setOn(bool on) { fOn.store(on, std::memory_order_relaxed); }
	void add(const DrawCall& call);
	std::vector<DrawCall> calls() const;
	void clear();

private:
	std::atomic<bool> fOn{false};
	mutable std::mutex fLock;
	std::vector<DrawCall> fCalls;
};

} // namespace host

#endif // KIV_HOST_DRAWING_LOG_H

// Views: the tree, geometry, drawing state and software drawing into the window's canvas. The
// text methods live beside this, in ViewText.cpp.
#include <View.h>

#include <Bitmap.h>
#include <Message.h>
#include <Window.h>

#include "PixelConvert.h"
#include "ViewPrivate.h"
#include "WindowPrivate.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

using host::DrawCall;
using host::PixelRect;

namespace {

int32
bitmapWidth(const BBitmap* bitmap)
{
	return bitmap->Bounds().IntegerWidth() + 1;
}

int32
bitmapHeight(const BBitmap* bitmap)
{
	return bitmap->Bounds().IntegerHeight() + 1;
}

const uint8*
bitmapRow(const BBitmap* bitmap, int32 y)
{
	return static_cast<const uint8*>(bitmap->Bits()) + int64(y) * bitmap->BytesPerRow();
}

uint32*
canvasRow(host::Canvas& canvas, int32 y)
{
	return reinterpret_cast<uint32*>(
		reinterpret_cast<uint8*>(canvas.pixels) + int64(y) * canvas.bytesPerRow);
}

// How far an edge moves when the parent grows by delta, by the edge's rule.
float
edgeShift(uint32 rule, float delta)
{
	switch (rule) {
		case _VIEW_RIGHT_:
		case _VIEW_BOTTOM_:
			return delta;
		case _VIEW_CENTER_:
			return delta / 2;
		default:
			return 0;
	}
}

} // namespace

// #pragma mark - BView::Private

BView::Private::Private(BView* owner, BRect frameRect, uint32 mode, uint32 viewFlags) :
	view(owner),
	frame(frameRect),
	resizingMode(mode),
	flags(viewFlags)
{
}

host::Canvas*
BView::Private::canvas() const
{
	if (window == NULL)
		return NULL;
	return &BWindow::Private::of(window)->canvas;
}

BPoint
BView::Private::originInWindow() const
{
	BPoint origin(0, 0);
	for (const Private* at = this; at != NULL; at = at->parent ? of(at->parent) : NULL) {
		if (at->isRoot)
			break;
		origin += at->frame.LeftTop();
	}
	return origin;
}

bool
BView::Private::isHiddenInTree() const
{
	for (const Private* at = this; at != NULL; at = at->parent ? of(at->parent) : NULL) {
		if (at->hidden)
			return true;
	}
	return false;
}

bool
BView::Private::canDraw() const
{
	return window != NULL && !isHiddenInTree();
}

PixelRect
BView::Private::clipInWindow() const
{
	const host::Canvas* target = canvas();
	if (target == NULL || isHiddenInTree())
		return PixelRect{0, 0, -1, -1};
	PixelRect clip{0, 0, target->width - 1, target->height - 1};
	for (const Private* at = this; at != NULL && !at->isRoot;
		 at = at->parent ? of(at->parent) : NULL) {
		BPoint origin = at->originInWindow();
		BRect bounds(0, 0, at->frame.Width(), at->frame.Height());
		bounds.OffsetBy(origin.x, origin.y);
		clip = clip.intersect(host::pixelRectOf(bounds));
	}
	return clip;
}

host::Paint
BView::Private::paint(const pattern& fill) const
{
	BPoint origin = originInWindow();
	return host::Paint{
		highColor, lowColor, drawingMode, fill, host::pixelOf(origin.x), host::pixelOf(origin.y)};
}

host::DrawCall
BView::Private::newCall(DrawCall::Op op) const
{
	DrawCall call;
	call.op = op;
	call.color = highColor;
	call.mode = drawingMode;
	return call;
}

bool
BView::Private::isRecording() const
{
	std::lock_guard<std::mutex> guard(fRecordLock);
	return fRecording;
}

void
BView::Private::record(const DrawCall& call)
{
	std::lock_guard<std::mutex> guard(fRecordLock);
	if (fRecording)
		fCalls.push_back(call);
}

void
BView::Private::collectTree(std::vector<BView*>& views)
{
	views.push_back(view);
	for (BView* child : children)
		of(child)->collectTree(views);
}

bool
BView::Private::isAncestorOf(const BView* other) const
{
	for (const BView* at = other; at != NULL; at = of(at)->parent) {
		if (at == view)
			return true;
	}
	return false;
}

void
BView::Private::flushQueue()
{
	// Taken out first: a drawing below must not see the queue it is emptying.
	std::vector<QueuedBitmap> pending;
	pending.swap(queue);
	for (const QueuedBitmap& item : pending) {
		host::drawBitmapPixels(view, item.bitmap, item.scaled, item.source, item.destination,
			item.high, item.low, item.mode);
	}
}

// #pragma mark - drawing into the canvas

namespace host {

void
drawBitmapPixels(BView* target, const BBitmap* bitmap, bool scaled, BRect source, BRect destination,
	rgb_color high, rgb_color low, drawing_mode mode)
{
	BView::Private* data = BView::Private::of(target);
	Canvas* canvas = data->canvas();
	if (canvas == NULL || bitmap == NULL || bitmap->Bits() == NULL
		|| !canConvert(bitmap->ColorSpace()))
		return;
	PixelRect clip = data->clipInWindow();
	BPoint origin = data->originInWindow();
	int32 originX = pixelOf(origin.x);
	int32 originY = pixelOf(origin.y);
	Paint paint{high, low, mode, B_SOLID_HIGH, originX, originY};

	int32 width = bitmapWidth(bitmap);
	int32 height = bitmapHeight(bitmap);
	PixelRect sourceRect{0, 0, width - 1, height - 1};
	PixelRect destinationRect;
	if (scaled) {
		sourceRect = pixelRectOf(source).intersect(sourceRect);
		destinationRect = pixelRectOf(destination).offset(originX, originY);
	} else {
		// Both stay within 2^30 of the origin; a bitmap can be 2^31 - 1 pixels wide.
		int32 left = pixelOf(destination.left) + originX;
		int32 top = pixelOf(destination.top) + originY;
		destinationRect
			= PixelRect{left, top, int32(std::min<int64>(int64(left) + width - 1, INT32_MAX)),
				int32(std::min<int64>(int64(top) + height - 1, INT32_MAX))};
	}
	if (sourceRect.isEmpty() || destinationRect.isEmpty())
		return;
	PixelRect visible = destinationRect.intersect(clip);
	if (visible.isEmpty())
		return;

	int64 sourceWidth = sourceRect.right - sourceRect.left + 1;
	int64 sourceHeight = sourceRect.bottom - sourceRect.top + 1;
	int64 destinationWidth = destinationRect.right - destinationRect.left + 1;
	int64 destinationHeight = destinationRect.bottom - destinationRect.top + 1;
	bool sameSize = sourceWidth == destinationWidth && sourceHeight == destinationHeight;
	color_space space = bitmap->ColorSpace();
	size_t pixelBytes = bytes_per_pixel_of(space);
	int32 span = visible.right - visible.left + 1;

	// The screen copy's road: 32-bit rows copied straight, in one block when both are contiguous.
	if (sameSize && mode == B_OP_COPY && (space == B_RGB32 || space == B_RGBA32)) {
		int32 firstColumn = sourceRect.left + (visible.left - destinationRect.left);
		int32 firstRow = sourceRect.top + (visible.top - destinationRect.top);
		size_t rowBytes = size_t(span) * 4;
		int32 rows = visible.bottom - visible.top + 1;
		const uint8* from = bitmapRow(bitmap, firstRow) + size_t(firstColumn) * 4;
		uint32* to = canvasRow(*canvas, visible.top) + visible.left;
		if (rowBytes == size_t(bitmap->BytesPerRow())
			&& bitmap->BytesPerRow() == canvas->bytesPerRow) {
			memcpy(to, from, rowBytes * size_t(rows));
			return;
		}
		for (int32 row = 0; row < rows; row++) {
			memcpy(to, from, rowBytes);
			from += bitmap->BytesPerRow();
			to = reinterpret_cast<uint32*>(reinterpret_cast<uint8*>(to) + canvas->bytesPerRow);
		}
		return;
	}

	bool sourceAlpha = hasTransparency(space);
	std::vector<uint32> converted;
	std::vector<uint32> sampled(size_t(span), 0);
	int32 convertedRow = -1;
	for (int32 y = visible.top; y <= visible.bottom; y++) {
		int32 sourceY = sourceRect.top
			+ int32((int64(y - destinationRect.top) * sourceHeight) / destinationHeight);
		if (sourceY != convertedRow) {
			if (sameSize) {
				int32 firstColumn = sourceRect.left + (visible.left - destinationRect.left);
				converted.resize(size_t(span));
				rowToBGRA(space, bitmapRow(bitmap, sourceY) + size_t(firstColumn) * pixelBytes,
					converted.data(), span);
			} else {
				converted.resize(size_t(width));
				rowToBGRA(space, bitmapRow(bitmap, sourceY), converted.data(), width);
			}
			convertedRow = sourceY;
		}
		const uint32* pixels = converted.data();
		if (!sameSize) {
			for (int32 x = 0; x < span; x++) {
				int64 offset = int64(visible.left + x - destinationRect.left);
				sampled[size_t(x)] = converted[size_t(
					sourceRect.left + int32(offset * sourceWidth / destinationWidth))];
			}
			pixels = sampled.data();
		}
		uint32* row = canvasRow(*canvas, y) + visible.left;
		if (mode == B_OP_COPY) {
			memcpy(row, pixels, size_t(span) * 4);
			continue;
		}
		for (int32 x = 0; x < span; x++)
			row[x] = drawPixel(row[x], pixels[x], sourceAlpha, paint);
	}
}

} // namespace host

// #pragma mark - BView

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags) :
	BHandler(name),
	fView(new Private(this, frame, resizingMode, flags))
{
}

BView::~BView()
{
	Private* data = fView;
	if (data->window != NULL)
		BWindow::Private::of(data->window)->forget(this);
	if (data->parent != NULL) {
		std::vector<BView*>& siblings = Private::of(data->parent)->children;
		siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
		data->parent = NULL;
	}
	std::vector<BView*> children;
	children.swap(data->children);
	for (BView* child : children) {
		Private::of(child)->parent = NULL;
		delete child;
	}
	if (Looper() != NULL)
		Looper()->RemoveHandler(this);
	delete data;
	fView = NULL;
}

void
BView::AttachedToWindow()
{
}

void
BView::AllAttached()
{
}

void
BView::DetachedFromWindow()
{
}

void
BView::AllDetached()
{
}

void
BView::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}

void
BView::Draw(BRect)
{
}

void
BView::MouseDown(BPoint)
{
}

void
BView::MouseUp(BPoint)
{
}

void
BView::MouseMoved(BPoint, uint32, const BMessage*)
{
}

void
BView::KeyDown(const char*, int32)
{
}

void
BView::KeyUp(const char*, int32)
{
}

void
BView::MakeFocus(bool focused)
{
	if (fView->window == NULL)
		return;
	BWindow::Private* window = BWindow::Private::of(fView->window);
	if (focused)
		window->focus = this;
	else if (window->focus == this)
		window->focus = NULL;
}

void
BView::FrameMoved(BPoint)
{
}

void
BView::FrameResized(float, float)
{
}

// #pragma mark - the tree

void
BView::AddChild(BView* child, BView* before)
{
	if (child == NULL || child == this || Private::of(child)->parent != NULL
		|| Private::of(child)->isRoot || Private::of(child)->isAncestorOf(this))
		return;
	std::vector<BView*>& children = fView->children;
	auto position = std::find(children.begin(), children.end(), before);
	children.insert(position, child);
	Private* childData = Private::of(child);
	childData->parent = this;
	child->SetNextHandler(this);
	childData->needsUpdate = true;

	BWindow* window = fView->window;
	if (window == NULL)
		return;
	std::vector<BView*> tree;
	childData->collectTree(tree);
	for (BView* view : tree) {
		Private::of(view)->window = window;
		window->AddHandler(view);
	}
	// The hooks may add views of their own; those are attached by their own AddChild.
	for (BView* view : tree)
		view->AttachedToWindow();
	for (auto view = tree.rbegin(); view != tree.rend(); ++view)
		(*view)->AllAttached();
}

bool
BView::RemoveChild(BView* child)
{
	if (child == NULL || Private::of(child)->parent != this)
		return false;
	Private* childData = Private::of(child);
	BWindow* window = fView->window;
	if (window != NULL) {
		std::vector<BView*> tree;
		childData->collectTree(tree);
		for (BView* view : tree)
			view->DetachedFromWindow();
		for (auto view = tree.rbegin(); view != tree.rend(); ++view)
			(*view)->AllDetached();
		BWindow::Private::of(window)->forget(child);
		tree.clear();
		childData->collectTree(tree);
		for (BView* view : tree) {
			Private* data = Private::of(view);
			data->window = NULL;
			data->queue.clear();
			window->RemoveHandler(view);
		}
	}
	std::vector<BView*>& children = fView->children;
	children.erase(std::remove(children.begin(), children.end(), child), children.end());
	childData->parent = NULL;
	child->SetNextHandler(NULL);
	fView->needsUpdate = true;
	return true;
}

bool
BView::RemoveSelf()
{
	if (fView->parent == NULL)
		return false;
	return fView->parent->RemoveChild(this);
}

int32
BView::CountChildren() const
{
	return int32(fView->children.size());
}

BView*
BView::ChildAt(int32 index) const
{
	if (index < 0 || size_t(index) >= fView->children.size())
		return NULL;
	return fView->children[size_t(index)];
}

BView*
BView::NextSibling() const
{
	if (fView->parent == NULL)
		return NULL;
	const std::vector<BView*>& siblings = Private::of(fView->parent)->children;
	auto at = std::find(siblings.begin(), siblings.end(), this);
	if (at == siblings.end() || at + 1 == siblings.end())
		return NULL;
	return *(at + 1);
}

BView*
BView::PreviousSibling() const
{
	if (fView->parent == NULL)
		return NULL;
	const std::vector<BView*>& siblings = Private::of(fView->parent)->children;
	auto at = std::find(siblings.begin(), siblings.end(), this);
	if (at == siblings.end() || at == siblings.begin())
		return NULL;
	return *(at - 1);
}

BView*
BView::Parent() const
{
	// The window's top view is the window's own business.
	if (fView->parent != NULL && Private::of(fView->parent)->isRoot)
		return NULL;
	return fView->parent;
}

BWindow*
BView::Window() const
{
	return fView->window;
}

BView*
BView::FindView(const char* name) const
{
	if (name == NULL)
		return NULL;
	if (Name() != NULL && strcmp(Name(), name) == 0)
		return const_cast<BView*>(this);
	for (BView* child : fView->children) {
		BView* found = child->FindView(name);
		if (found != NULL)
			return found;
	}
	return NULL;
}

bool
BView::IsFocus() const
{
	return fView->window != NULL && BWindow::Private::of(fView->window)->focus == this;
}

bool
BView::IsHidden() const
{
	return fView->isHiddenInTree();
}

void
BView::Show()
{
	if (!fView->hidden)
		return;
	fView->hidden = false;
	fView->needsUpdate = true;
}

void
BView::Hide()
{
	if (fView->hidden)
		return;
	fView->hidden = true;
	if (fView->window != NULL)
		BWindow::Private::of(fView->window)->forget(this);
	if (fView->parent != NULL)
		Private::of(fView->parent)->needsUpdate = true;
}

// #pragma mark - geometry

BRect
BView::Bounds() const
{
	return BRect(0, 0, fView->frame.Width(), fView->frame.Height());
}

BRect
BView::Frame() const
{
	return fView->frame;
}

void
BView::MoveTo(BPoint where)
{
	if (where == fView->frame.LeftTop())
		return;
	fView->frame.OffsetTo(where);
	if (fView->parent != NULL)
		Private::of(fView->parent)->needsUpdate = true;
	fView->needsUpdate = true;
	if ((fView->flags & B_FRAME_EVENTS) != 0)
		FrameMoved(where);
}

void
BView::MoveTo(float x, float y)
{
	MoveTo(BPoint(x, y));
}

void
BView::MoveBy(float dx, float dy)
{
	MoveTo(fView->frame.left + dx, fView->frame.top + dy);
}

void
BView::ResizeTo(float width, float height)
{
	float dx = width - fView->frame.Width();
	float dy = height - fView->frame.Height();
	if (dx == 0 && dy == 0)
		return;
	fView->frame.right = fView->frame.left + width;
	fView->frame.bottom = fView->frame.top + height;

	for (BView* child : fView->children) {
		uint32 mode = Private::of(child)->resizingMode;
		BRect frame = child->Frame();
		BRect moved(frame.left + edgeShift((mode >> 8) & 0xf, dx),
			frame.top + edgeShift((mode >> 12) & 0xf, dy), frame.right + edgeShift(mode & 0xf, dx),
			frame.bottom + edgeShift((mode >> 4) & 0xf, dy));
		child->MoveTo(moved.LeftTop());
		child->ResizeTo(moved.Width(), moved.Height());
	}

	if (fView->parent != NULL)
		Private::of(fView->parent)->needsUpdate = true;
	fView->needsUpdate = true;
	if ((fView->flags & B_FRAME_EVENTS) != 0)
		FrameResized(width, height);
}

void
BView::ResizeBy(float dx, float dy)
{
	ResizeTo(fView->frame.Width() + dx, fView->frame.Height() + dy);
}

uint32
BView::ResizingMode() const
{
	return fView->resizingMode;
}

uint32
BView::Flags() const
{
	return fView->flags;
}

void
BView::SetFlags(uint32 flags)
{
	fView->flags = flags;
}

BPoint
BView::ConvertToParent(BPoint point) const
{
	return point + fView->frame.LeftTop();
}

BPoint
BView::ConvertFromParent(BPoint point) const
{
	return point - fView->frame.LeftTop();
}

BRect
BView::ConvertToParent(BRect rect) const
{
	return rect.OffsetByCopy(fView->frame.left, fView->frame.top);
}

BRect
BView::ConvertFromParent(BRect rect) const
{
	return rect.OffsetByCopy(-fView->frame.left, -fView->frame.top);
}

BPoint
BView::ConvertToWindow(BPoint point) const
{
	return point + fView->originInWindow();
}

BPoint
BView::ConvertFromWindow(BPoint point) const
{
	return point - fView->originInWindow();
}

BRect
BView::ConvertToWindow(BRect rect) const
{
	BPoint origin = fView->originInWindow();
	return rect.OffsetByCopy(origin.x, origin.y);
}

BRect
BView::ConvertFromWindow(BRect rect) const
{
	BPoint origin = fView->originInWindow();
	return rect.OffsetByCopy(-origin.x, -origin.y);
}

// #pragma mark - state

void
BView::SetViewColor(rgb_color color)
{
	DrawCall call = fView->newCall(DrawCall::Op::SetViewColor);
	call.color = color;
	fView->record(call);
	if (fView->viewColor == color)
		return;
	fView->viewColor = color;
	fView->needsUpdate = true;
}

void
BView::SetViewColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	SetViewColor(rgb_color{red, green, blue, alpha});
}

rgb_color
BView::ViewColor() const
{
	return fView->viewColor;
}

void
BView::SetHighColor(rgb_color color)
{
	DrawCall call = fView->newCall(DrawCall::Op::SetHighColor);
	call.color = color;
	fView->record(call);
	fView->highColor = color;
}

void
BView::SetHighColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	SetHighColor(rgb_color{red, green, blue, alpha});
}

rgb_color
BView::HighColor() const
{
	return fView->highColor;
}

void
BView::SetLowColor(rgb_color color)
{
	DrawCall call = fView->newCall(DrawCall::Op::SetLowColor);
	call.color = color;
	fView->record(call);
	fView->lowColor = color;
}

void
BView::SetLowColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	SetLowColor(rgb_color{red, green, blue, alpha});
}

rgb_color
BView::LowColor() const
{
	return fView->lowColor;
}

void
BView::SetDrawingMode(drawing_mode mode)
{
	DrawCall call = fView->newCall(DrawCall::Op::SetDrawingMode);
	call.mode = mode;
	fView->record(call);
	fView->drawingMode = mode;
}

drawing_mode
BView::DrawingMode() const
{
	return fView->drawingMode;
}

void
BView::MovePenTo(BPoint point)
{
	fView->pen = point;
	DrawCall call = fView->newCall(DrawCall::Op::MovePenTo);
	call.point = point;
	fView->record(call);
}

void
BView::MovePenTo(float x, float y)
{
	MovePenTo(BPoint(x, y));
}

void
BView::MovePenBy(float dx, float dy)
{
	MovePenTo(fView->pen + BPoint(dx, dy));
}

BPoint
BView::PenLocation() const
{
	return fView->pen;
}

// #pragma mark - drawing

void
BView::FillRect(BRect rect, pattern fill)
{
	DrawCall call = fView->newCall(DrawCall::Op::FillRect);
	call.rect = rect;
	call.fill = fill;
	fView->record(call);
	if (!fView->canDraw())
		return;
	fView->flushQueue();
	host::Paint paint = fView->paint(fill);
	host::fillPixels(*fView->canvas(), fView->clipInWindow(),
		host::pixelRectOf(rect).offset(paint.originX, paint.originY), paint);
}

void
BView::StrokeRect(BRect rect, pattern stroke)
{
	DrawCall call = fView->newCall(DrawCall::Op::StrokeRect);
	call.rect = rect;
	call.fill = stroke;
	fView->record(call);
	if (!fView->canDraw())
		return;
	fView->flushQueue();
	host::Paint paint = fView->paint(stroke);
	PixelRect area = host::pixelRectOf(rect).offset(paint.originX, paint.originY);
	if (area.isEmpty())
		return;
	host::Canvas& canvas = *fView->canvas();
	PixelRect clip = fView->clipInWindow();
	host::fillPixels(canvas, clip, PixelRect{area.left, area.top, area.right, area.top}, paint);
	if (area.bottom > area.top) {
		host::fillPixels(
			canvas, clip, PixelRect{area.left, area.bottom, area.right, area.bottom}, paint);
	}
	if (area.bottom - area.top >= 2) {
		host::fillPixels(
			canvas, clip, PixelRect{area.left, area.top + 1, area.left, area.bottom - 1}, paint);
		if (area.right > area.left) {
			host::fillPixels(canvas, clip,
				PixelRect{area.right, area.top + 1, area.right, area.bottom - 1}, paint);
		}
	}
}

namespace {

// A one-pixel line between pixel centres, walked along its longer axis within the clip only.
void
strokePixels(host::Canvas& canvas, const PixelRect& clip, int32 x0, int32 y0, int32 x1, int32 y1,
	const host::Paint& paint)
{
	int64 dx = int64(x1) - x0;
	int64 dy = int64(y1) - y0;
	if (std::llabs(dx) >= std::llabs(dy)) {
		if (dx < 0) {
			std::swap(x0, x1);
			std::swap(y0, y1);
			dx = -dx;
			dy = -dy;
		}
		int32 first = std::max(x0, clip.left);
		int32 last = std::min(x1, clip.right);
		for (int32 x = first; x <= last; x++) {
			int64 step = int64(x) - x0;
			int32 y = dx == 0 ? y0 : int32(y0 + (2 * step * dy + (dy >= 0 ? dx : -dx)) / (2 * dx));
			host::fillSpan(canvas, clip, y, x, x, paint);
		}
	} else {
		if (dy < 0) {
			std::swap(x0, x1);
			std::swap(y0, y1);
			dx = -dx;
			dy = -dy;
		}
		int32 first = std::max(y0, clip.top);
		int32 last = std::min(y1, clip.bottom);
		for (int32 y = first; y <= last; y++) {
			int64 step = int64(y) - y0;
			int32 x = int32(x0 + (2 * step * dx + (dx >= 0 ? dy : -dy)) / (2 * dy));
			host::fillSpan(canvas, clip, y, x, x, paint);
		}
	}
}

} // namespace

void
BView::StrokeLine(BPoint start, BPoint end, pattern stroke)
{
	DrawCall call = fView->newCall(DrawCall::Op::StrokeLine);
	call.points = {start, end, end};
	call.fill = stroke;
	fView->record(call);
	fView->pen = end;
	if (!fView->canDraw())
		return;
	fView->flushQueue();
	host::Paint paint = fView->paint(stroke);
	strokePixels(*fView->canvas(), fView->clipInWindow(), host::pixelOf(start.x) + paint.originX,
		host::pixelOf(start.y) + paint.originY, host::pixelOf(end.x) + paint.originX,
		host::pixelOf(end.y) + paint.originY, paint);
}

void
BView::StrokeLine(BPoint end, pattern stroke)
{
	StrokeLine(fView->pen, end, stroke);
}

void
BView::FillTriangle(BPoint a, BPoint b, BPoint c, pattern fill)
{
	DrawCall call = fView->newCall(DrawCall::Op::FillTriangle);
	call.points = {a, b, c};
	call.fill = fill;
	fView->record(call);
	if (!fView->canDraw())
		return;
	fView->flushQueue();
	host::Paint paint = fView->paint(fill);
	host::Canvas& canvas = *fView->canvas();
	PixelRect clip = fView->clipInWindow();

	// Each row through the corners' pixels is filled between the edges' crossings of it.
	BPoint corners[3] = {a, b, c};
	double xs[3], ys[3];
	for (int i = 0; i < 3; i++) {
		xs[i] = host::pixelOf(corners[i].x) + paint.originX;
		ys[i] = host::pixelOf(corners[i].y) + paint.originY;
	}
	double top = std::min({ys[0], ys[1], ys[2]});
	double bottom = std::max({ys[0], ys[1], ys[2]});
	int32 firstRow = std::max(int32(top), clip.top);
	int32 lastRow = std::min(int32(bottom), clip.bottom);
	for (int32 y = firstRow; y <= lastRow; y++) {
		double left = INFINITY, right = -INFINITY;
		for (int i = 0; i < 3; i++) {
			int j = (i + 1) % 3;
			double y0 = ys[i], y1 = ys[j];
			if (y < std::min(y0, y1) || y > std::max(y0, y1))
				continue;
			if (y0 == y1) {
				left = std::min({left, xs[i], xs[j]});
				right = std::max({right, xs[i], xs[j]});
				continue;
			}
			double x = xs[i] + (xs[j] - xs[i]) * (y - y0) / (y1 - y0);
			left = std::min(left, x);
			right = std::max(right, x);
		}
		if (left > right)
			continue;
		host::fillSpan(
			canvas, clip, y, int32(std::ceil(left - 0.5)), int32(std::floor(right + 0.5)), paint);
	}
}

void
BView::StrokeTriangle(BPoint a, BPoint b, BPoint c, pattern stroke)
{
	DrawCall call = fView->newCall(DrawCall::Op::StrokeTriangle);
	call.points = {a, b, c};
	call.fill = stroke;
	fView->record(call);
	if (!fView->canDraw())
		return;
	fView->flushQueue();
	host::Paint paint = fView->paint(stroke);
	host::Canvas& canvas = *fView->canvas();
	PixelRect clip = fView->clipInWindow();
	BPoint corners[3] = {a, b, c};
	for (int i = 0; i < 3; i++) {
		const BPoint& from = corners[i];
		const BPoint& to = corners[(i + 1) % 3];
		strokePixels(canvas, clip, host::pixelOf(from.x) + paint.originX,
			host::pixelOf(from.y) + paint.originY, host::pixelOf(to.x) + paint.originX,
			host::pixelOf(to.y) + paint.originY, paint);
	}
}

void
BView::FillEllipse(BRect rect, pattern fill)
{
	DrawCall call = fView->newCall(DrawCall::Op::FillEllipse);
	call.rect = rect;
	call.fill = fill;
	fView->record(call);
	if (!fView->canDraw())
		return;
	fView->flushQueue();
	host::Paint paint = fView->paint(fill);
	PixelRect area = host::pixelRectOf(rect).offset(paint.originX, paint.originY);
	if (area.isEmpty())
		return;
	host::Canvas& canvas = *fView->canvas();
	PixelRect clip = fView->clipInWindow();
	// The ellipse through the outer edges of the rectangle's pixels.
	double centerX = (double(area.left) + area.right) / 2;
	double centerY = (double(area.top) + area.bottom) / 2;
	double radiusX = (double(area.right) - area.left) / 2 + 0.5;
	double radiusY = (double(area.bottom) - area.top) / 2 + 0.5;
	int32 firstRow = std::max(area.top, clip.top);
	int32 lastRow = std::min(area.bottom, clip.bottom);
	for (int32 y = firstRow; y <= lastRow; y++) {
		double v = (y - centerY) / radiusY;
		double half = radiusX * std::sqrt(std::max(0.0, 1 - v * v));
		int32 left = int32(std::ceil(centerX - half));
		int32 right = int32(std::floor(centerX + half));
		host::fillSpan(
			canvas, clip, y, std::max(left, area.left), std::min(right, area.right), paint);
	}
}

void
BView::DrawBitmap(const BBitmap* bitmap)
{
	DrawCall call = fView->newCall(DrawCall::Op::DrawBitmap);
	call.bitmap = bitmap;
	call.point = fView->pen;
	fView->record(call);
	if (!fView->canDraw())
		return;
	fView->flushQueue();
	host::drawBitmapPixels(this, bitmap, false, BRect(), BRect(fView->pen, fView->pen),
		fView->highColor, fView->lowColor, fView->drawingMode);
}

void
BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	DrawCall call = fView->newCall(DrawCall::Op::DrawBitmapAt);
	call.bitmap = bitmap;
	call.point = where;
	fView->record(call);
	if (!fView->canDraw())
		return;
	fView->flushQueue();
	host::drawBitmapPixels(this, bitmap, false, BRect(), BRect(where, where), fView->highColor,
		fView->lowColor, fView->drawingMode);
}

void
BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination)
{
	DrawCall call = fView->newCall(DrawCall::Op::DrawBitmapRect);
	call.bitmap = bitmap;
	call.source = source;
	call.rect = destination;
	call.point = destination.LeftTop();
	fView->record(call);
	if (!fView->canDraw())
		return;
	fView->flushQueue();
	host::drawBitmapPixels(this, bitmap, true, source, destination, fView->highColor,
		fView->lowColor, fView->drawingMode);
}

void
BView::DrawBitmapAsync(const BBitmap* bitmap)
{
	DrawBitmapAsync(bitmap, fView->pen);
}

void
BView::DrawBitmapAsync(const BBitmap* bitmap, BPoint where)
{
	DrawCall call = fView->newCall(DrawCall::Op::DrawBitmapAsync);
	call.bitmap = bitmap;
	call.point = where;
	fView->record(call);
	if (!fView->canDraw() || bitmap == NULL)
		return;
	Private::QueuedBitmap queued{bitmap, false, BRect(), BRect(where, where), fView->highColor,
		fView->lowColor, fView->drawingMode};
	try {
		fView->queue.push_back(queued);
	} catch (const std::bad_alloc&) {
		// No room to queue it: drawing it now keeps the picture right.
		fView->flushQueue();
		host::drawBitmapPixels(
			this, bitmap, false, BRect(), queued.destination, queued.high, queued.low, queued.mode);
	}
}

void
BView::Invalidate()
{
	Invalidate(Bounds());
}

void
BView::Invalidate(BRect rect)
{
	DrawCall call = fView->newCall(DrawCall::Op::Invalidate);
	call.rect = rect;
	fView->record(call);
	fView->needsUpdate = true;
}

void
BView::Flush() const
{
	fView->record(fView->newCall(DrawCall::Op::Flush));
	fView->flushQueue();
}

void
BView::Sync() const
{
	fView->record(fView->newCall(DrawCall::Op::Sync));
	fView->flushQueue();
}

// #pragma mark - the drawing record

namespace host {

void
recordDrawing(BView* view, bool on)
{
	BView::Private* data = BView::Private::of(view);
	std::lock_guard<std::mutex> guard(data->fRecordLock);
	data->fRecording = on;
}

std::vector<DrawCall>
drawCalls(const BView* view)
{
	BView::Private* data = BView::Private::of(view);
	std::lock_guard<std::mutex> guard(data->fRecordLock);
	return data->fCalls;
}

void
clearDrawCalls(BView* view)
{
	BView::Private* data = BView::Private::of(view);
	std::lock_guard<std::mutex> guard(data->fRecordLock);
	data->fCalls.clear();
}

} // namespace host

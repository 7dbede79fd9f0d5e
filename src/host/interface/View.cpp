// Views: the tree, geometry and drawing state; the drawing calls hand their pixels to the
// window's painter (Raster). The text methods live beside this, in ViewText.cpp.
#include <View.h>

#include <Bitmap.h>
#include <Message.h>
#include <Window.h>

#include "BitmapPrivate.h"
#include "ViewPrivate.h"
#include "WindowPrivate.h"

#include <string.h>

#include <algorithm>
#include <new>
#include <vector>

using host::DrawCall;
using host::PixelRect;

namespace {

// How far an edge moves when the parent grows by delta, by the edge's rule.
float
edgeShift(uint32 rule, float delta)
{
	// With a delta of 10, a right or bottom rule moves the edge by 10 and a centre rule by 5. Any
	// other rule leaves it at its old distance from the parent's left or top.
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

BView::Private::~Private()
{
	// Deleting a null pointer does nothing, so a view without a log needs no test.
	delete fLog.load();
}

// NULL without a window. It goes through writableCanvas and not the plain canvas field because the
// caller is about to write pixels.
host::PixelBuffer*
BView::Private::canvas() const
{
	if (window == NULL)
		return NULL;
	return &BWindow::Private::of(window)->writableCanvas();
}

// Adds up the left top corners from this view to its last ancestor below the window's top view,
// whose own frame is left out. A view at (10, 5) in a parent at (20, 30) gives (30, 35). In a tree
// without a window the sum simply ends at the topmost view.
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

// One hidden ancestor hides the whole subtree, whatever the flags below it say.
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

// Starts from the whole canvas and cuts it down by this view's bounds and those of each ancestor
// below the top view. Edges are inclusive, so a right edge of -1 means empty. On a canvas of 0 to
// 99, a parent covering 20 to 59 and a child covering 50 to 100 leave 50 to 59.
PixelRect
BView::Private::clipInWindow() const
{
	if (window == NULL || isHiddenInTree())
		return PixelRect{0, 0, -1, -1};
	// Only the canvas's size: asking for the clip must not copy a bitmap shown into the canvas.
	const host::PixelBuffer& target = BWindow::Private::of(window)->canvas;
	PixelRect clip{0, 0, target.Width() - 1, target.Height() - 1};
	for (const Private* at = this; at != NULL && !at->isRoot;
		 at = at->parent ? of(at->parent) : NULL) {
		BPoint origin = at->originInWindow();
		BRect bounds(0, 0, at->frame.Width(), at->frame.Height());
		bounds.OffsetBy(origin.x, origin.y);
		clip = clip.intersect(host::pixelRectOf(bounds));
	}
	return clip;
}

// Takes the colours and mode as they stand at the call. drawBitmap overwrites those three, since a
// queued bitmap brings the values it was queued with.
host::Paint
BView::Private::paint(const pattern& fill) const
{
	BPoint origin = originInWindow();
	return host::Paint{
		highColor, lowColor, drawingMode, fill, host::pixelOf(origin.x), host::pixelOf(origin.y)};
}

// Dereferences the canvas, so the view must have a window: callers test canDraw first.
host::Raster
BView::Private::raster(const pattern& fill) const
{
	return host::Raster(*canvas(), clipInWindow(), paint(fill));
}

// The coordinate and the origin are each turned into whole pixels and then added, just as
// canvasRect does it. Adding first could put a line and a rectangle with the same coordinates on
// different pixels when the origin has a fraction.
int32
BView::Private::canvasX(float x) const
{
	return host::pixelOf(x) + host::pixelOf(originInWindow().x);
}

int32
BView::Private::canvasY(float y) const
{
	return host::pixelOf(y) + host::pixelOf(originInWindow().y);
}

PixelRect
BView::Private::canvasRect(BRect rect) const
{
	BPoint origin = originInWindow();
	return host::pixelRectOf(rect).offset(host::pixelOf(origin.x), host::pixelOf(origin.y));
}

// Places a bitmap of the given size unscaled. Edges are inclusive: a left of 5 and a width of 10
// give a right of 14.
PixelRect
BView::Private::canvasRect(BPoint leftTop, int32 width, int32 height) const
{
	// Both stay within 2^30 of the origin; a bitmap can be 2^31 - 1 pixels wide.
	int32 left = canvasX(leftTop.x);
	int32 top = canvasY(leftTop.y);
	// The sum needs 64 bits: a left of 10 with a width of 2147483647 gives 2147483656, which no
	// int32 holds, so the edge is held at INT32_MAX.
	return PixelRect{left, top, int32(std::min<int64>(int64(left) + width - 1, INT32_MAX)),
		int32(std::min<int64>(int64(top) + height - 1, INT32_MAX))};
}

// Without a source the whole bitmap is drawn at its own size, and only the left top corner of the
// destination counts. The colours and mode are parameters, not read from the view, because a
// queued bitmap may be drawn after the view's own have changed.
void
BView::Private::drawBitmap(const BBitmap* bitmap, const BRect* source, BRect destination,
	rgb_color high, rgb_color low, drawing_mode mode)
{
	const host::PixelBuffer* pixels = host::pixelsOf(bitmap);
	if (pixels == NULL || !canDraw())
		return;
	host::Paint paint = this->paint(B_SOLID_HIGH);
	paint.high = high;
	paint.low = low;
	paint.mode = mode;
	PixelRect from{0, 0, pixels->Width() - 1, pixels->Height() - 1};
	PixelRect to = canvasRect(destination.LeftTop(), pixels->Width(), pixels->Height());
	if (source != NULL) {
		from = host::pixelRectOf(*source);
		to = canvasRect(destination);
	}
	// Only a plain copy can be replaced by showing the bitmap itself; other modes may depend on
	// what the canvas already holds.
	if (mode == B_OP_COPY && mayShow(bitmap, from, to)) {
		BWindow::Private::of(window)->show(bitmap);
		return;
	}
	host::Raster(*canvas(), clipInWindow(), paint).DrawBitmap(*pixels, from, to);
}

// True only if showing the bitmap gives the same picture as copying it: the copy must take the
// whole bitmap, cover the whole canvas and lose nothing to the clip. On a canvas of 640 by 480 the
// source, the target and the clip must each be 0, 0, 639, 479, so a view smaller than the window
// fails at the clip.
bool
BView::Private::mayShow(const BBitmap* bitmap, const PixelRect& from, const PixelRect& to) const
{
	const BBitmap::Private* data = BBitmap::Private::of(bitmap);
	const BWindow::Private* shownIn = BWindow::Private::of(window);
	const host::PixelBuffer& canvas = shownIn->canvas;
	// Showing the bitmap is the copy only in the canvas's own layout, or in memory an output lent
	// because it shows that memory as it is.
	if (data->acceptsViews || (!data->lent && data->pixels.ColorSpace() != canvas.ColorSpace()))
		return false;
	// A bitmap shown in another window is copied here: the link has one window at its end.
	if (data->shownIn != NULL && data->shownIn != shownIn)
		return false;
	PixelRect whole{0, 0, canvas.Width() - 1, canvas.Height() - 1};
	PixelRect clip = clipInWindow();
	auto same = [](const PixelRect& a, const PixelRect& b) {
		return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
	};
	return data->pixels.Width() == canvas.Width() && data->pixels.Height() == canvas.Height()
		&& same(from, PixelRect{0, 0, data->pixels.Width() - 1, data->pixels.Height() - 1})
		&& same(to, whole) && same(clip, whole);
}

// Appends the view before its children, without clearing the vector. AddChild and RemoveChild rely
// on this order: read forwards it gives parents first, read backwards children first.
void
BView::Private::collectTree(std::vector<BView*>& views)
{
	views.push_back(view);
	for (BView* child : children)
		of(child)->collectTree(views);
}

// Walks up from the other view, so a view counts as its own ancestor and NULL gives false.
// AddChild uses this to keep cycles out of the tree, and the window to find out whether its focus
// lies in a subtree.
bool
BView::Private::isAncestorOf(const BView* other) const
{
	for (const BView* at = other; at != NULL; at = of(at)->parent) {
		if (at == view)
			return true;
	}
	return false;
}

// Draws the waiting bitmaps in the order they were queued, each with its saved colours and mode.
// If the view has been hidden meanwhile, drawBitmap draws nothing and the bitmaps are dropped, as
// the queue is already empty.
void
BView::Private::flushQueue()
{
	// Taken out first: a drawing below must not see the queue it is emptying.
	std::vector<QueuedBitmap> pending;
	pending.swap(queue);
	for (const QueuedBitmap& item : pending)
		drawBitmap(
			item.bitmap, NULL, BRect(item.where, item.where), item.high, item.low, item.mode);
}

// #pragma mark - BView

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags) :
	BHandler(name),
	fView(new Private(this, frame, resizingMode, flags))
{
}

// Deletes the children too, so a view owns its subtree. No detach hooks are called here;
// RemoveChild calls them, and the window's destructor does so for its tree.
BView::~BView()
{
	Private* data = fView;
	// Must come before the children are cut off: forget climbs the parent links from the focus to
	// see whether it lies under this view.
	if (data->window != NULL)
		BWindow::Private::of(data->window)->forget(this);
	// Leaves the parent's list, or the parent would later delete this view a second time.
	if (data->parent != NULL) {
		std::vector<BView*>& siblings = Private::of(data->parent)->children;
		siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
		data->parent = NULL;
	}
	// The list is moved out and each child's parent cleared before the delete. Otherwise the
	// child's destructor would erase itself from the vector being walked.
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

// The focus is a single pointer in the window, so taking it replaces the former holder without
// telling it. Giving it up has an effect only for the view that holds it.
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
	// Refused without a word: no child, the view itself, a child that still has a parent, a
	// window's top view, or an ancestor of this view, which would close a loop.
	if (child == NULL || child == this || Private::of(child)->parent != NULL
		|| Private::of(child)->isRoot || Private::of(child)->isAncestorOf(this))
		return;
	std::vector<BView*>& children = fView->children;
	// A NULL before, or one that is not a child here, is not found, and the new child goes to the
	// end, which is on top in drawing order.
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
	// The whole subtree gets its window and joins the looper before the first hook runs, so a hook
	// can already use any view of the subtree.
	for (BView* view : tree) {
		Private::of(view)->window = window;
		window->AddHandler(view);
	}
	// The hooks may add views of their own; those are attached by their own AddChild.
	for (BView* view : tree)
		view->AttachedToWindow();
	// Backwards through the list, so a view hears AllAttached only after its descendants in the
	// list have.
	for (auto view = tree.rbegin(); view != tree.rend(); ++view)
		(*view)->AllAttached();
}

// Does not delete the child: from here on it belongs to the caller, who may add it elsewhere.
bool
BView::RemoveChild(BView* child)
{
	if (child == NULL || Private::of(child)->parent != this)
		return false;
	Private* childData = Private::of(child);
	BWindow* window = fView->window;
	if (window != NULL) {
		// The detach hooks run while the views still have their window and parent.
		std::vector<BView*> tree;
		childData->collectTree(tree);
		for (BView* view : tree)
			view->DetachedFromWindow();
		for (auto view = tree.rbegin(); view != tree.rend(); ++view)
			(*view)->AllDetached();
		// After the hooks, because one of them may have taken the focus again.
		BWindow::Private::of(window)->forget(child);
		// Collected anew, since a hook may have added or removed views in the subtree and the
		// first list would no longer match it.
		tree.clear();
		childData->collectTree(tree);
		for (BView* view : tree) {
			Private* data = Private::of(view);
			data->window = NULL;
			// Bitmaps still waiting were meant for this window and must not turn up in the next
			// one.
			data->queue.clear();
			window->RemoveHandler(view);
		}
	}
	std::vector<BView*>& children = fView->children;
	children.erase(std::remove(children.begin(), children.end(), child), children.end());
	childData->parent = NULL;
	child->SetNextHandler(NULL);
	// The parent has to paint over the place the child leaves.
	fView->needsUpdate = true;
	return true;
}

// Uses the stored parent, not Parent(), which gives NULL for a view directly under the top view;
// so this works for those as well.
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

// Siblings stand in drawing order, so the next one is drawn later and lies above this view. The
// last child and a view without a parent give NULL.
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

// NULL can thus mean a view placed directly in a window as well as one without a parent; Window()
// tells the two apart.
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

// Searches depth first, starting with this view itself. If several views share a name, the first
// in that order wins; a view without a name never matches.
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

// Hiding is a flag and not a count, so one Show undoes any number of Hide calls. The view stays
// invisible while an ancestor is hidden.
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
	// Focus, mouse capture and hover inside the subtree are given up, so the window no longer
	// sends input there on their account.
	if (fView->window != NULL)
		BWindow::Private::of(fView->window)->forget(this);
	// The parent is redrawn to cover the area, as an update skips hidden views.
	if (fView->parent != NULL)
		Private::of(fView->parent)->needsUpdate = true;
}

// #pragma mark - geometry

BRect
BView::Bounds() const
{
	// Starts at zero wherever the view lies. Width is right minus left: a frame from 10 to 29
	// gives 0 to 19, which covers twenty pixels.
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
	// The parent must paint over the old place, and the view must draw itself at the new one.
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

// Keeps the left top corner, gives each child its share of the change and so works down the whole
// subtree. An unchanged size returns at once, without a redraw or a hook.
void
BView::ResizeTo(float width, float height)
{
	float dx = width - fView->frame.Width();
	float dy = height - fView->frame.Height();
	if (dx == 0 && dy == 0)
		return;
	fView->frame.right = fView->frame.left + width;
	fView->frame.bottom = fView->frame.top + height;

	// The mode holds four bits per edge: right lowest, then bottom, left and top. For a child from
	// 10 to 50 in a parent that grows 20 wider, two right rules give 30 to 70, left and right
	// rules 10 to 70, and two centre rules 20 to 60.
	for (BView* child : fView->children) {
		uint32 mode = Private::of(child)->resizingMode;
		BRect frame = child->Frame();
		BRect moved(frame.left + edgeShift((mode >> 8) & 0xf, dx),
			frame.top + edgeShift((mode >> 12) & 0xf, dy), frame.right + edgeShift(mode & 0xf, dx),
			frame.bottom + edgeShift((mode >> 4) & 0xf, dy));
		// Moved first, because ResizeTo measures from the left top corner.
		child->MoveTo(moved.LeftTop());
		child->ResizeTo(moved.Width(), moved.Height());
	}

	if (fView->parent != NULL)
		Private::of(fView->parent)->needsUpdate = true;
	fView->needsUpdate = true;
	// Called last, when the children have their new frames and their own hooks have run.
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

// Replaces all flags. To add one, pass Flags() with the new bit set.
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

// Keeps fractions, unlike canvasX and canvasY, which give whole pixels.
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
	// Recorded before the comparison, so setting the same colour again still shows in the record.
	fView->record(DrawCall::Op::SetViewColor, [&](DrawCall& call) { call.color = color; });
	if (fView->viewColor == color)
		return;
	fView->viewColor = color;
	// The view colour is the background an update fills in, so a change needs a redraw; the high
	// and low colours only affect later drawing.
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
	fView->record(DrawCall::Op::SetHighColor, [&](DrawCall& call) { call.color = color; });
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
	fView->record(DrawCall::Op::SetLowColor, [&](DrawCall& call) { call.color = color; });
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

// Bitmaps already queued keep the mode they were queued with, so the queue need not be flushed
// here.
void
BView::SetDrawingMode(drawing_mode mode)
{
	fView->record(DrawCall::Op::SetDrawingMode, [&](DrawCall& call) { call.mode = mode; });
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
	fView->record(DrawCall::Op::MovePenTo, [&](DrawCall& call) { call.point = point; });
}

void
BView::MovePenTo(float x, float y)
{
	MovePenTo(BPoint(x, y));
}

void
BView::MovePenBy(float dx, float dy)
{
	// Recorded as a MovePenTo with the resulting point, not as a relative move.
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
	// Recorded before canDraw is asked, so a hidden or windowless view records its calls too. The
	// other drawing methods do the same.
	fView->record(DrawCall::Op::FillRect, [&](DrawCall& call) {
		call.rect = rect;
		call.fill = fill;
	});
	if (!fView->canDraw())
		return;
	// Bitmaps queued earlier must reach the canvas first, or they would later cover this
	// rectangle. Each method that draws at once flushes for this reason.
	fView->flushQueue();
	fView->raster(fill).FillRect(fView->canvasRect(rect));
}

void
BView::StrokeRect(BRect rect, pattern stroke)
{
	fView->record(DrawCall::Op::StrokeRect, [&](DrawCall& call) {
		call.rect = rect;
		call.fill = stroke;
	});
	if (!fView->canDraw())
		return;
	fView->flushQueue();
	fView->raster(stroke).StrokeRect(fView->canvasRect(rect));
}

void
BView::StrokeLine(BPoint start, BPoint end, pattern stroke)
{
	fView->record(DrawCall::Op::StrokeLine, [&](DrawCall& call) {
		// The record has room for three points, as triangles need; a line repeats its end.
		call.points = {start, end, end};
		call.fill = stroke;
	});
	// Moved even if nothing can be drawn, so the next line from the pen starts at the right place.
	fView->pen = end;
	if (!fView->canDraw())
		return;
	fView->flushQueue();
	fView->raster(stroke).StrokeLine(fView->canvasX(start.x), fView->canvasY(start.y),
		fView->canvasX(end.x), fView->canvasY(end.y));
}

void
BView::StrokeLine(BPoint end, pattern stroke)
{
	StrokeLine(fView->pen, end, stroke);
}

namespace {

// Three corners in canvas pixels, split by axis as the Raster triangle calls take them.
struct CanvasCorners {
	int32 xs[3];
	int32 ys[3];
};

CanvasCorners
canvasCorners(const BView::Private* view, BPoint a, BPoint b, BPoint c)
{
	return CanvasCorners{{view->canvasX(a.x), view->canvasX(b.x), view->canvasX(c.x)},
		{view->canvasY(a.y), view->canvasY(b.y), view->canvasY(c.y)}};
}

} // namespace

void
BView::FillTriangle(BPoint a, BPoint b, BPoint c, pattern fill)
{
	fView->record(DrawCall::Op::FillTriangle, [&](DrawCall& call) {
		call.points = {a, b, c};
		call.fill = fill;
	});
	if (!fView->canDraw())
		return;
	fView->flushQueue();
	CanvasCorners corners = canvasCorners(fView, a, b, c);
	fView->raster(fill).FillTriangle(corners.xs, corners.ys);
}

void
BView::StrokeTriangle(BPoint a, BPoint b, BPoint c, pattern stroke)
{
	fView->record(DrawCall::Op::StrokeTriangle, [&](DrawCall& call) {
		call.points = {a, b, c};
		call.fill = stroke;
	});
	if (!fView->canDraw())
		return;
	fView->flushQueue();
	CanvasCorners corners = canvasCorners(fView, a, b, c);
	fView->raster(stroke).StrokeTriangle(corners.xs, corners.ys);
}

void
BView::FillEllipse(BRect rect, pattern fill)
{
	fView->record(DrawCall::Op::FillEllipse, [&](DrawCall& call) {
		call.rect = rect;
		call.fill = fill;
	});
	if (!fView->canDraw())
		return;
	fView->flushQueue();
	fView->raster(fill).FillEllipse(fView->canvasRect(rect));
}

// Draws at the pen but leaves it where it is.
void
BView::DrawBitmap(const BBitmap* bitmap)
{
	fView->record(DrawCall::Op::DrawBitmap, [&](DrawCall& call) {
		call.bitmap = bitmap;
		call.point = fView->pen;
	});
	if (!fView->canDraw())
		return;
	fView->flushQueue();
	fView->drawBitmap(bitmap, NULL, BRect(fView->pen, fView->pen), fView->highColor,
		fView->lowColor, fView->drawingMode);
}

void
BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	fView->record(DrawCall::Op::DrawBitmapAt, [&](DrawCall& call) {
		call.bitmap = bitmap;
		call.point = where;
	});
	if (!fView->canDraw())
		return;
	fView->flushQueue();
	fView->drawBitmap(
		bitmap, NULL, BRect(where, where), fView->highColor, fView->lowColor, fView->drawingMode);
}

void
BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination)
{
	fView->record(DrawCall::Op::DrawBitmapRect, [&](DrawCall& call) {
		call.bitmap = bitmap;
		call.source = source;
		call.rect = destination;
		// The other bitmap calls record their position in point, so this one fills it in besides
		// the rectangle.
		call.point = destination.LeftTop();
	});
	if (!fView->canDraw())
		return;
	fView->flushQueue();
	fView->drawBitmap(
		bitmap, &source, destination, fView->highColor, fView->lowColor, fView->drawingMode);
}

void
BView::DrawBitmapAsync(const BBitmap* bitmap)
{
	DrawBitmapAsync(bitmap, fView->pen);
}

// Queues the bitmap with the present colours and mode. Its pixels are read only at the flush, so a
// change made to it before then shows in the picture.
void
BView::DrawBitmapAsync(const BBitmap* bitmap, BPoint where)
{
	fView->record(DrawCall::Op::DrawBitmapAsync, [&](DrawCall& call) {
		call.bitmap = bitmap;
		call.point = where;
	});
	if (!fView->canDraw() || bitmap == NULL)
		return;
	Private::QueuedBitmap queued{
		bitmap, where, fView->highColor, fView->lowColor, fView->drawingMode};
	try {
		fView->queue.push_back(queued);
	} catch (const std::bad_alloc&) {
		// No room to queue it: drawing it now keeps the picture right.
		fView->flushQueue();
		// Comes after the flush so that this bitmap lies above those queued before it.
		fView->drawBitmap(bitmap, NULL, BRect(where, where), queued.high, queued.low, queued.mode);
	}
}

void
BView::Invalidate()
{
	Invalidate(Bounds());
}

// Draws nothing now: the view is marked as a whole, and the window's next update calls Draw with
// the full bounds. The rectangle itself goes only into the record.
void
BView::Invalidate(BRect rect)
{
	fView->record(DrawCall::Op::Invalidate, [&](DrawCall& call) { call.rect = rect; });
	fView->needsUpdate = true;
}

void
BView::Flush() const
{
	fView->record(DrawCall::Op::Flush);
	fView->flushQueue();
}

// Does the same work as Flush; only the recorded operation differs.
void
BView::Sync() const
{
	fView->record(DrawCall::Op::Sync);
	fView->flushQueue();
}

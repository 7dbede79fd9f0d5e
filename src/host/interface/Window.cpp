// Windows: a looper with a canvas and a tree of views under a top view of its own, routing input
// to the views and redrawing what they invalidate.
#include <Window.h>

#include <Autolock.h>
#include <Message.h>
#include <View.h>

#include "LooperPrivate.h"
#include "Raster.h"
#include "ViewPrivate.h"
#include "WindowPrivate.h"

#include <string.h>

#include <algorithm>
#include <new>

namespace {

// Posted by Show, so that a window draws itself once its thread runs.
const uint32 kMsgUpdate = '_UPD';

int32
extentOf(float low, float high)
{
	BRect extent(low, 0, high, 0);
	return extent.IsValid() ? extent.IntegerWidth() + 1 : 0;
}

// The innermost shown view under a point given in the view's parent's coordinates.
BView*
viewAt(BView* view, BPoint point)
{
	BView::Private* data = BView::Private::of(view);
	if (data->hidden || !data->frame.Contains(point))
		return NULL;
	BPoint inner = view->ConvertFromParent(point);
	// The last child is drawn last, so it is on top.
	for (auto child = data->children.rbegin(); child != data->children.rend(); ++child) {
		BView* found = viewAt(*child, inner);
		if (found != NULL)
			return found;
	}
	return view;
}

// The view first, then each child's subtree.
void
callDetachedFromWindow(BView* view)
{
	view->DetachedFromWindow();
	const std::vector<BView*>& children = BView::Private::of(view)->children;
	for (size_t i = 0; i < children.size(); i++)
		callDetachedFromWindow(children[i]);
}

// The reverse order: the children's subtrees from the last, then the view.
void
callAllDetached(BView* view)
{
	const std::vector<BView*>& children = BView::Private::of(view)->children;
	for (size_t i = children.size(); i > 0; i--) {
		if (i - 1 < children.size())
			callAllDetached(children[i - 1]);
	}
	view->AllDetached();
}

// Takes no memory: a window's destructor calls it, and must work when none is left.
void
detachTree(BView* top)
{
	callDetachedFromWindow(top);
	callAllDetached(top);
}

} // namespace

// #pragma mark - BWindow::Private

void
BWindow::Private::resizeCanvas(int32 width, int32 height)
{
	host::PixelBuffer pixels(max_c(width, 0), max_c(height, 0), B_RGB32);
	if (pixels.InitCheck() != B_OK)
		throw std::bad_alloc();
	// The memory let go of (a display's image) holds what the window showed last.
	materialise();
	paintBlank();
	canvas = std::move(pixels);
	canvasBlank = true;
	// The window's own memory again.
	canvasLentIn = host::kNotLent;
	canvasKeep.reset();
}

void
BWindow::Private::paintBlank()
{
	if (!canvasBlank)
		return;
	canvasBlank = false;
	for (int32 y = 0; y < canvas.Height(); y++)
		std::fill_n(canvas.Row32(y), canvas.Width(), 0xff000000u);
}

void
BWindow::Private::forget(BView* view)
{
	BView::Private* data = BView::Private::of(view);
	if (focus != NULL && data->isAncestorOf(focus))
		focus = NULL;
	if (capture != NULL && data->isAncestorOf(capture))
		capture = NULL;
	if (hover != NULL && data->isAncestorOf(hover))
		hover = NULL;
}

void
BWindow::Private::update(BView* view, bool forced)
{
	BView::Private* data = BView::Private::of(view);
	if (data->hidden) {
		data->needsUpdate = false;
		return;
	}
	// What was queued before the update lands under it.
	data->flushQueue();
	bool draw = forced || data->needsUpdate;
	if (draw) {
		data->needsUpdate = false;
		if (data->viewColor != B_TRANSPARENT_COLOR) {
			host::Paint paint{data->viewColor, data->viewColor, B_OP_COPY, B_SOLID_HIGH, 0, 0};
			host::PixelRect clip = data->clipInWindow();
			host::Raster(writableCanvas(), clip, paint).FillRect(clip);
		}
		view->Draw(view->Bounds());
		data->flushQueue();
	}
	// Index by index: a Draw may add or remove children.
	for (size_t i = 0; i < data->children.size(); i++)
		update(data->children[i], draw);
}

// #pragma mark - the host's side

namespace host {

PixelBuffer&
canvasOf(BWindow* window)
{
	BWindow::Private* data = BWindow::Private::of(window);
	data->materialise();
	data->paintBlank();
	return data->canvas;
}

status_t
useCanvasPixels(BWindow* window, LentBitmapMemory memory)
{
	BWindow::Private* data = BWindow::Private::of(window);
	const PixelBuffer& pixels = memory.pixels;
	if (pixels.InitCheck() != B_OK || pixels.ColorSpace() != B_RGB32
		|| pixels.Width() != data->canvas.Width() || pixels.Height() != data->canvas.Height())
		return B_BAD_VALUE;
	// The memory let go of holds what the window showed, as the new pixels do; lent memory is
	// zeros, as a blank canvas is.
	data->materialise();
	if (!data->canvasBlank)
		memory.pixels.CopyFrom(data->canvas);
	// The new memory is held before the old goes, which canvas may still wrap until replaced.
	std::shared_ptr<void> previous = std::move(data->canvasKeep);
	data->canvasKeep = std::move(memory.keep);
	data->canvas = std::move(memory.pixels);
	data->canvasLentIn = memory.id;
	return B_OK;
}

void
renderWindow(BWindow* window)
{
	// Unlocked on every way out: drawing can run out of memory.
	BAutolock lock(window);
	if (!lock.IsLocked())
		return;
	BWindow::Private* data = BWindow::Private::of(window);
	data->update(data->root, true);
}

BMessage
mouseMessage(uint32 what, BPoint where, int32 buttons)
{
	BMessage message(what);
	message.AddPoint("where", where);
	message.AddInt32("buttons", buttons);
	message.AddInt64("when", system_time());
	return message;
}

BMessage
keyMessage(uint32 what, const char* bytes, int32 key, int32 modifiers)
{
	BMessage message(what);
	message.AddString("bytes", bytes != NULL ? bytes : "");
	message.AddInt32("key", key);
	message.AddInt32("modifiers", modifiers);
	message.AddInt64("when", system_time());
	return message;
}

} // namespace host

// #pragma mark - BWindow

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32) :
	BLooper(title),
	fWindow(new Private)
{
	// A constructor that throws gets no destructor call: it releases what it made itself.
	BView* root = NULL;
	try {
		fWindow->title = title != NULL ? title : "";
		fWindow->frame = frame;
		fWindow->type = type;
		fWindow->flags = flags;
		fWindow->resizeCanvas(extentOf(frame.left, frame.right), extentOf(frame.top, frame.bottom));

		root = new BView(Bounds(), NULL, B_FOLLOW_ALL, B_WILL_DRAW);
		BView::Private* rootData = BView::Private::of(root);
		rootData->isRoot = true;
		rootData->window = this;
		rootData->needsUpdate = true;
		AddHandler(root);
		root->SetNextHandler(this);
	} catch (...) {
		delete root;
		delete fWindow;
		throw;
	}
	fWindow->root = root;
}

BWindow::~BWindow()
{
	// The thread must be gone before any of the window is.
	fLooperData->stopThread();
	BView* root = fWindow->root;
	for (BView* child : BView::Private::of(root)->children)
		detachTree(child);
	delete root;
	delete fWindow;
}

void
BWindow::AddChild(BView* child, BView* before)
{
	fWindow->root->AddChild(child, before);
}

bool
BWindow::RemoveChild(BView* child)
{
	return fWindow->root->RemoveChild(child);
}

int32
BWindow::CountChildren() const
{
	return fWindow->root->CountChildren();
}

BView*
BWindow::ChildAt(int32 index) const
{
	return fWindow->root->ChildAt(index);
}

BView*
BWindow::FindView(const char* name) const
{
	for (BView* child : BView::Private::of(fWindow->root)->children) {
		BView* found = child->FindView(name);
		if (found != NULL)
			return found;
	}
	return NULL;
}

BView*
BWindow::FindView(BPoint point) const
{
	BView* found = viewAt(fWindow->root, point);
	return found == fWindow->root ? NULL : found;
}

BView*
BWindow::CurrentFocus() const
{
	return fWindow->focus;
}

BRect
BWindow::Bounds() const
{
	return BRect(0, 0, fWindow->frame.Width(), fWindow->frame.Height());
}

BRect
BWindow::Frame() const
{
	return fWindow->frame;
}

const char*
BWindow::Title() const
{
	return fWindow->title.c_str();
}

void
BWindow::SetTitle(const char* title)
{
	fWindow->title = title != NULL ? title : "";
	SetName(title);
}

void
BWindow::ResizeTo(float width, float height)
{
	fWindow->frame.right = fWindow->frame.left + width;
	fWindow->frame.bottom = fWindow->frame.top + height;
	fWindow->resizeCanvas(extentOf(0, width), extentOf(0, height));
	fWindow->root->ResizeTo(width, height);
	BView::Private::of(fWindow->root)->needsUpdate = true;
}

void
BWindow::Show()
{
	fWindow->hidden = false;
	if (!fWindow->everShown) {
		fWindow->everShown = true;
		Run();
		PostMessage(kMsgUpdate);
	}
}

void
BWindow::Hide()
{
	fWindow->hidden = true;
}

bool
BWindow::IsHidden() const
{
	return fWindow->hidden;
}

void
BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (handler != this) {
		BLooper::DispatchMessage(message, handler);
		return;
	}
	Private* data = fWindow;
	switch (message->what) {
		case B_MOUSE_DOWN:
		case B_MOUSE_MOVED:
		case B_MOUSE_UP: {
			BPoint where;
			if (message->FindPoint("where", &where) != B_OK)
				break;
			BView* under = viewAt(data->root, where);
			if (under == NULL)
				under = data->root;
			if (message->what == B_MOUSE_DOWN) {
				data->capture = under;
				data->captureInside = true;
				under->MouseDown(under->ConvertFromWindow(where));
			} else if (message->what == B_MOUSE_UP) {
				BView* target = data->capture != NULL ? data->capture : under;
				data->capture = NULL;
				target->MouseUp(target->ConvertFromWindow(where));
			} else if (data->capture != NULL) {
				BView* target = data->capture;
				BPoint local = target->ConvertFromWindow(where);
				bool inside = target->Bounds().Contains(local);
				uint32 transit = inside ? (data->captureInside ? B_INSIDE_VIEW : B_ENTERED_VIEW)
										: (data->captureInside ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
				data->captureInside = inside;
				target->MouseMoved(local, transit, NULL);
			} else {
				BView* left = data->hover;
				data->hover = under;
				if (left != NULL && left != under)
					left->MouseMoved(left->ConvertFromWindow(where), B_EXITED_VIEW, NULL);
				under->MouseMoved(under->ConvertFromWindow(where),
					left == under ? B_INSIDE_VIEW : B_ENTERED_VIEW, NULL);
			}
			break;
		}
		case B_KEY_DOWN:
		case B_KEY_UP: {
			const char* bytes;
			BView* focus = data->focus;
			if (focus == NULL || message->FindString("bytes", &bytes) != B_OK)
				break;
			int32 length = int32(strlen(bytes));
			if (message->what == B_KEY_DOWN)
				focus->KeyDown(bytes, length);
			else
				focus->KeyUp(bytes, length);
			break;
		}
		case kMsgUpdate:
			break;
		default:
			BLooper::DispatchMessage(message, handler);
			return;
	}
	UpdateIfNeeded();
}

void
BWindow::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}

bool
BWindow::QuitRequested()
{
	return true;
}

void
BWindow::Quit()
{
	fWindow->hidden = true;
	BLooper::Quit();
}

void
BWindow::UpdateIfNeeded()
{
	// Unlocked on every way out: drawing can run out of memory.
	BAutolock lock(this);
	if (!lock.IsLocked())
		return;
	fWindow->update(fWindow->root, false);
}

// Windows: the views' hooks as they join and leave, input routing, updates and teardown.
#include <Message.h>
#include <View.h>
#include <Window.h>

#include "CanvasFixture.h"
#include "WindowCanvas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

namespace {

using Mask = std::vector<std::string>;

// Every hook call, as "name:hook(x,y)", in the order made.
class EventLog {
public:
	void add(const std::string& event)
	{
		// Hooks may run on the window's thread while the test reads the log from its own, so every
		// access to the events takes this lock.
		std::lock_guard<std::mutex> guard(fLock);
		fEvents.push_back(event);
		fChanged.notify_all();
	}
	bool waitFor(const std::string& event)
	{
		std::unique_lock<std::mutex> guard(fLock);
		// Only the newest event is looked at, so wait for the last one expected: an event logged
		// after it would hide it. The condition is tested before sleeping, so an event that is
		// already there returns at once. After five seconds without it the result is false.
		return fChanged.wait_for(guard, std::chrono::seconds(5),
			[&] { return !fEvents.empty() && fEvents.back() == event; });
	}
	std::vector<std::string> take()
	{
		std::lock_guard<std::mutex> guard(fLock);
		std::vector<std::string> events;
		// Empties the log as it reads it, so each check sees only what happened since the one
		// before.
		events.swap(fEvents);
		return events;
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<std::string> fEvents;
};

std::string
at(BPoint point)
{
	// The cast drops any fraction, so events show whole coordinates only.
	return "(" + std::to_string(int(point.x)) + "," + std::to_string(int(point.y)) + ")";
}

class LoggingView : public BView {
public:
	// The view keeps a reference to the log and a pointer to the counter, and uses them up to its
	// deletion. Both must outlive the window that owns the view.
	LoggingView(BRect frame, const char* name, EventLog& log, int* deleted = NULL) :
		BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW),
		fLog(log),
		fDeleted(deleted)
	{
	}
	~LoggingView() override
	{
		if (fDeleted != NULL)
			(*fDeleted)++;
	}

	void AttachedToWindow() override { fLog.add(std::string(Name()) + ":attached"); }
	void AllAttached() override { fLog.add(std::string(Name()) + ":allAttached"); }
	void DetachedFromWindow() override { fLog.add(std::string(Name()) + ":detached"); }
	void MouseDown(BPoint where) override { fLog.add(std::string(Name()) + ":down" + at(where)); }
	void MouseUp(BPoint where) override { fLog.add(std::string(Name()) + ":up" + at(where)); }
	void MouseMoved(BPoint where, uint32 transit, const BMessage*) override
	{
		// The transit code follows the point directly, so a move to (3, 3) logs "moved(3,3)" and
		// then the number. The tests build the same text with std::to_string().
		fLog.add(std::string(Name()) + ":moved" + at(where) + std::to_string(transit));
	}
	void KeyDown(const char* bytes, int32 length) override
	{
		// Takes exactly the given number of bytes and does not count on a terminating zero.
		fLog.add(std::string(Name()) + ":key " + std::string(bytes, size_t(length)));
	}
	void MessageReceived(BMessage* message) override
	{
		// Only this message is logged; the rest goes to the base class, so the view still answers
		// its ordinary messages.
		if (message->what == 'sync')
			fLog.add("sync");
		else
			BView::MessageReceived(message);
	}

private:
	EventLog& fLog;
	int* fDeleted;
};

// A parent at (10, 10) of 50 x 50 in a 100 x 100 window, with a 10 x 10 child at (5, 5) in it
// and a sibling at (70, 70).
class WindowInput : public testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new BWindow(BRect(0, 0, 99, 99), "input", B_TITLED_WINDOW, 0);
		fWindow->Lock();
		fParent = new LoggingView(BRect(10, 10, 59, 59), "parent", fLog, &fDeleted);
		fChild = new LoggingView(BRect(5, 5, 14, 14), "child", fLog, &fDeleted);
		fSibling = new LoggingView(BRect(70, 70, 89, 89), "sibling", fLog, &fDeleted);
		// The child joins its parent before the parent joins the window, so both are attached by a
		// single AddChild() on the window.
		fParent->AddChild(fChild);
		fWindow->AddChild(fParent);
		fWindow->AddChild(fSibling);
		// Drops the attach events of the setup, so each test starts with an empty log.
		fLog.take();
	}
	void TearDown() override
	{
		// Runs while fLog and fDeleted still exist, which the views write to as Quit() deletes
		// them. A test that quits the window itself must set fWindow to NULL, or it would be quit
		// twice.
		if (fWindow != NULL)
			fWindow->Quit();
	}

	// Dispatches on the test's own thread and returns when the hooks have run, so the log can be
	// read right after it without waiting.
	void send(BMessage message) { fWindow->DispatchMessage(&message, fWindow); }

	EventLog fLog;
	int fDeleted = 0;
	BWindow* fWindow = NULL;
	LoggingView* fParent = NULL;
	LoggingView* fChild = NULL;
	LoggingView* fSibling = NULL;
};

TEST_F(WindowInput, ViewsJoinWithTheirHooksInOrder)
{
	LoggingView* top = new LoggingView(BRect(0, 0, 5, 5), "top", fLog);
	top->AddChild(new LoggingView(BRect(0, 0, 1, 1), "inner", fLog));
	fWindow->AddChild(top);
	// The two hooks run in opposite orders: attached goes from the parent down, allAttached from
	// the innermost view up. In allAttached a view can count on all its children having been
	// attached.
	EXPECT_EQ(fLog.take(),
		(std::vector<std::string>{
			"top:attached", "inner:attached", "inner:allAttached", "top:allAttached"}));
	EXPECT_EQ(top->Window(), fWindow);
	EXPECT_EQ(top->ChildAt(0)->Window(), fWindow);
	// A view placed directly in the window has no parent view, though Window() and Looper() give
	// the window.
	EXPECT_EQ(top->Parent(), nullptr);
	EXPECT_EQ(top->ChildAt(0)->Parent(), top);
	EXPECT_EQ(top->Looper(), fWindow);

	ASSERT_TRUE(fWindow->RemoveChild(top));
	EXPECT_EQ(fLog.take(), (std::vector<std::string>{"top:detached", "inner:detached"}));
	EXPECT_EQ(top->Window(), nullptr);
	EXPECT_EQ(top->ChildAt(0)->Window(), nullptr);
	EXPECT_EQ(top->Looper(), nullptr);
	// RemoveChild() gives the view back to the caller. Deleting it deletes "inner" too, which
	// stayed its child.
	delete top;
}

TEST_F(WindowInput, FindsViewsByNameAndByPoint)
{
	EXPECT_EQ(fWindow->FindView("child"), fChild);
	EXPECT_EQ(fWindow->FindView("nothing"), nullptr);
	// The child starts at 10 + 5 = 15 in the window and ends at 24, so (16, 17) is inside it. (11,
	// 11) is only in the parent, and (95, 5) is in no view.
	EXPECT_EQ(fWindow->FindView(BPoint(16, 17)), fChild);
	EXPECT_EQ(fWindow->FindView(BPoint(11, 11)), fParent);
	EXPECT_EQ(fWindow->FindView(BPoint(95, 5)), nullptr);
	// Counts only the views placed directly in the window, not the child inside the parent.
	EXPECT_EQ(fWindow->CountChildren(), 2);
	EXPECT_EQ(fWindow->ChildAt(1), fSibling);
}

TEST_F(WindowInput, MouseGoesToTheInnermostViewInItsOwnCoordinates)
{
	// In the child this is (16 - 15, 17 - 15) = (1, 2). The press at (40, 30) misses the child and
	// reaches the parent as (30, 20).
	send(host::mouseMessage(B_MOUSE_DOWN, BPoint(16, 17), B_PRIMARY_MOUSE_BUTTON));
	send(host::mouseMessage(B_MOUSE_UP, BPoint(16, 17), 0));
	send(host::mouseMessage(B_MOUSE_DOWN, BPoint(40, 30), B_PRIMARY_MOUSE_BUTTON));
	EXPECT_EQ(fLog.take(),
		(std::vector<std::string>{"child:down(1,2)", "child:up(1,2)", "parent:down(30,20)"}));
}

TEST_F(WindowInput, TheViewThatGotTheDownKeepsTheMouseUntilTheUp)
{
	send(host::mouseMessage(B_MOUSE_DOWN, BPoint(16, 17), B_PRIMARY_MOUSE_BUTTON));
	send(host::mouseMessage(B_MOUSE_MOVED, BPoint(18, 18), B_PRIMARY_MOUSE_BUTTON));
	// Far outside the child and over the sibling, yet the child still gets the move, as (80 - 15,
	// 80 - 15) = (65, 65). The first move outside reports an exit, the next one only that it is
	// outside. The sibling hears nothing until the button is up, and then gets its own enter at
	// (10, 11).
	send(host::mouseMessage(B_MOUSE_MOVED, BPoint(80, 80), B_PRIMARY_MOUSE_BUTTON));
	send(host::mouseMessage(B_MOUSE_MOVED, BPoint(81, 80), B_PRIMARY_MOUSE_BUTTON));
	send(host::mouseMessage(B_MOUSE_UP, BPoint(80, 80), 0));
	// Released: moves go to the view under the pointer again.
	send(host::mouseMessage(B_MOUSE_MOVED, BPoint(80, 81), 0));
	EXPECT_EQ(fLog.take(),
		(std::vector<std::string>{"child:down(1,2)",
			"child:moved(3,3)" + std::to_string(B_INSIDE_VIEW),
			"child:moved(65,65)" + std::to_string(B_EXITED_VIEW),
			"child:moved(66,65)" + std::to_string(B_OUTSIDE_VIEW), "child:up(65,65)",
			"sibling:moved(10,11)" + std::to_string(B_ENTERED_VIEW)}));
}

TEST_F(WindowInput, KeysGoToTheFocusView)
{
	send(host::keyMessage(B_KEY_DOWN, "a", 38));
	// With no focus view the key is dropped; it is not kept for the view that takes the focus
	// later.
	EXPECT_TRUE(fLog.take().empty());

	fSibling->MakeFocus(true);
	EXPECT_EQ(fWindow->CurrentFocus(), fSibling);
	EXPECT_TRUE(fSibling->IsFocus());
	send(host::keyMessage(B_KEY_DOWN, "b", 39));
	fChild->MakeFocus();
	send(host::keyMessage(B_KEY_DOWN, "c", 40));
	EXPECT_EQ(fLog.take(), (std::vector<std::string>{"sibling:key b", "child:key c"}));

	// A focus view that leaves the window takes the focus with it.
	fParent->RemoveChild(fChild);
	EXPECT_EQ(fWindow->CurrentFocus(), nullptr);
	// The window no longer owns a removed view, so the test has to delete it.
	delete fChild;
}

TEST_F(WindowInput, QuitDeletesEveryViewOfTheWindow)
{
	fWindow->Quit();
	// Quit() deleted the window, and TearDown() must not touch it again.
	fWindow = NULL;
	EXPECT_EQ(fDeleted, 3);
	std::vector<std::string> events = fLog.take();
	// Views leave in tree order, each parent before its children, and all three have been deleted
	// by the time Quit() returns.
	EXPECT_EQ(events,
		(std::vector<std::string>{"parent:detached", "child:detached", "sibling:detached"}));
}

TEST(WindowThreads, PostedInputReachesTheViewsOnTheWindowsThread)
{
	// The log and the counter come before the window because its thread writes to them until
	// Quit().
	EventLog log;
	int deleted = 0;
	BWindow* window = new BWindow(BRect(0, 0, 49, 49), "shown", B_TITLED_WINDOW, 0);
	LoggingView* view = new LoggingView(BRect(10, 10, 29, 29), "view", log, &deleted);
	window->Lock();
	window->AddChild(view);
	view->MakeFocus();
	// The window's thread needs the lock to handle messages; if the test kept it, the wait below
	// would run out.
	window->Unlock();
	window->Show();
	// Show() starts the window's thread, and a thread id above zero shows that it is there.
	ASSERT_GT(window->Thread(), 0);
	log.take();

	BMessage down = host::mouseMessage(B_MOUSE_DOWN, BPoint(12, 15), B_PRIMARY_MOUSE_BUTTON);
	BMessage key = host::keyMessage(B_KEY_DOWN, "x", 1);
	BMessage sync('sync');
	window->PostMessage(&down);
	window->PostMessage(&key);
	// Posted last and addressed to the view. Messages are handled in the order posted, so once
	// "sync" is logged the two inputs before it have been delivered.
	window->PostMessage(&sync, view);
	ASSERT_TRUE(log.waitFor("sync"));
	EXPECT_EQ(log.take(), (std::vector<std::string>{"view:down(2,5)", "view:key x", "sync"}));

	// Quit() must be called with the window locked, and the test gave its lock up above.
	ASSERT_TRUE(window->Lock());
	window->Quit();
	EXPECT_EQ(deleted, 1);
}

// A view that draws one pixel of its own over its view colour.
class DotView : public BView {
public:
	DotView(BRect frame, const char* name) :
		BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW)
	{
	}
	void Draw(BRect) override
	{
		// Counts the calls, so a test can tell one redraw from several that leave the same pixels.
		draws++;
		SetHighColor(0, 0, 255);
		FillRect(BRect(0, 0, 0, 0));
	}
	int draws = 0;
};

class WindowUpdate : public CanvasTest {};

TEST_F(WindowUpdate, RedrawsInvalidatedViewsColourThenDrawThenChildren)
{
	makeWindow(6, 3, BRect(0, 0, 5, 2));
	fView->SetViewColor(255, 0, 0);
	// The dot's origin is the window's (2, 1), so its one pixel is the third of the middle row in
	// the masks below. The view itself covers columns 2 to 4.
	DotView* dot = new DotView(BRect(2, 1, 4, 1), "dot");
	dot->SetViewColor(B_TRANSPARENT_COLOR);
	fView->AddChild(dot);
	fWindow->UpdateIfNeeded();
	// The dot's view colour lets its parent's red show around its own pixel.
	EXPECT_EQ(mask(kRed), (Mask{"xxxxxx", "xx.xxx", "xxxxxx"}));
	EXPECT_EQ(mask(kBlue), (Mask{"......", "..x...", "......"}));

	// Nothing invalidated, nothing drawn; the dot alone, and the parent's colour stays.
	clear(kBlack);
	fWindow->UpdateIfNeeded();
	EXPECT_EQ(mask(kBlack), (Mask{"xxxxxx", "xxxxxx", "xxxxxx"}));
	int drawsBefore = dot->draws;
	// The canvas was cleared to black, so the black left around the dot shows that the parent was
	// not painted again along with its child.
	dot->Invalidate();
	fWindow->UpdateIfNeeded();
	EXPECT_EQ(dot->draws, drawsBefore + 1);
	EXPECT_EQ(mask(kBlue), (Mask{"......", "..x...", "......"}));
	EXPECT_EQ(mask(kBlack), (Mask{"xxxxxx", "xx.xxx", "xxxxxx"}));

	// renderWindow draws everything, invalidated or not.
	clear(kBlack);
	// renderWindow() is called with the window unlocked; the lock is taken again for the checks
	// that follow.
	fWindow->Unlock();
	host::renderWindow(fWindow);
	fWindow->Lock();
	EXPECT_EQ(mask(kRed), (Mask{"xxxxxx", "xx.xxx", "xxxxxx"}));
}

// The canvas handed lent memory (as a display's shared image): what it showed moves over, drawing
// lands in that memory at its stride, the window holds the loan and says it shows it, and a resize
// gives the window memory of its own again and lets go of the loan.
TEST_F(WindowUpdate, DrawsIntoCanvasMemoryItIsHanded)
{
	makeWindow(3, 2, BRect(0, 0, 2, 1));
	clear(kGreen);
	// Rows 4 pixels apart; the fourth of each row is not the canvas's.
	std::vector<uint32> memory(8, 0x12345678u);
	// One row where the canvas has two: memory of another size is refused, and so is another
	// colour space in the next call.
	EXPECT_EQ(host::useCanvasPixels(
				  fWindow, {host::PixelBuffer::Wrap(memory.data(), 3, 1, B_RGB32, 16), nullptr}),
		B_BAD_VALUE);
	EXPECT_EQ(host::useCanvasPixels(
				  fWindow, {host::PixelBuffer::Wrap(memory.data(), 3, 2, B_RGB16, 16), nullptr}),
		B_BAD_VALUE);
	// Stands for the owner of the memory. Once the test drops its own reference, the window's is
	// the only one left, so the weak pointer tells whether the window still holds the loan.
	auto keep = std::make_shared<int>(0);
	const host::LentMemoryId loan = host::nextLentMemoryId();
	ASSERT_EQ(host::useCanvasPixels(
				  fWindow, {host::PixelBuffer::Wrap(memory.data(), 3, 2, B_RGB32, 16), keep, loan}),
		B_OK);
	std::weak_ptr<int> held = keep;
	keep.reset();
	EXPECT_FALSE(held.expired()) << "the window let go of the memory it draws into";
	EXPECT_EQ(host::shownMemory(fWindow), loan);
	// The green cleared into the old canvas has moved over. The fourth value of each row is
	// padding, which neither the move nor later drawing may touch.
	EXPECT_EQ(memory,
		(std::vector<uint32>{
			kGreen, kGreen, kGreen, 0x12345678u, kGreen, kGreen, kGreen, 0x12345678u}));

	fView->SetHighColor(255, 0, 0);
	fView->FillRect(BRect(1, 1, 2, 1));
	EXPECT_EQ(memory,
		(std::vector<uint32>{
			kGreen, kGreen, kGreen, 0x12345678u, kGreen, kRed, kRed, 0x12345678u}));

	// A width of 3 means four pixels, as edges are inclusive: the canvas grows by one column and
	// no longer fits the lent memory.
	fWindow->ResizeTo(3, 1);
	EXPECT_NE(host::canvasOf(fWindow).Bits(), reinterpret_cast<uint8*>(memory.data()));
	EXPECT_TRUE(held.expired());
	EXPECT_EQ(host::shownMemory(fWindow), host::kNotLent);
	// The high colour is still red, so had this gone to the old memory, its first pixel would no
	// longer be green.
	fView->FillRect(BRect(0, 0, 0, 0));
	EXPECT_EQ(memory[0], kGreen);
}

TEST(Window, CanvasHasTheFramesSize)
{
	BWindow* window = new BWindow(BRect(100, 50, 199, 99), "sized", B_TITLED_WINDOW, 0);
	window->Lock();
	host::PixelBuffer& canvas = host::canvasOf(window);
	// The frame runs from 100 to 199 with both ends included, which makes 100 pixels, and 100 * 4
	// = 400 bytes to a row. The frame's position does not move the bounds, which start at (0, 0).
	EXPECT_EQ(canvas.Width(), 100);
	EXPECT_EQ(canvas.Height(), 50);
	EXPECT_EQ(canvas.BytesPerRow(), 400);
	EXPECT_EQ(canvas.ColorSpace(), B_RGB32);
	ASSERT_NE(canvas.Bits(), nullptr);
	EXPECT_EQ(window->Bounds(), BRect(0, 0, 99, 49));
	window->Quit();
}

struct Following {
	const char* what;
	uint32 mode;
	BRect after; // the child's frame after the parent grows by 20 x 10
};

class ViewResizing : public testing::TestWithParam<Following> {};

TEST_P(ViewResizing, ChildrenFollowTheirParentsResizingMode)
{
	const Following& following = GetParam();
	// Parent and child are in no window, so resizing has to move the children without one. The
	// parent is on the stack and deletes the child when it goes.
	BView parent(BRect(0, 0, 99, 49), "parent", B_FOLLOW_NONE, 0);
	BView* child = new BView(BRect(10, 10, 29, 19), "child", following.mode, 0);
	parent.AddChild(child);
	parent.ResizeBy(20, 10);
	EXPECT_EQ(parent.Bounds(), BRect(0, 0, 119, 59));
	EXPECT_EQ(child->Frame(), following.after);
}

// The parent grows by 20 x 10. Following one far side moves the child by all of it (10 to 30
// across), following both sides stretches it (right edge 29 to 49), and centring moves it by half
// (10 + 20 / 2 = 20 across, 10 + 10 / 2 = 15 down).
INSTANTIATE_TEST_SUITE_P(Modes, ViewResizing,
	testing::Values(Following{"none", B_FOLLOW_NONE, BRect(10, 10, 29, 19)},
		Following{"left_top", B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 29, 19)},
		Following{"all", B_FOLLOW_ALL, BRect(10, 10, 49, 29)},
		Following{"right_bottom", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(30, 20, 49, 29)},
		Following{"left_right", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 10, 49, 19)},
		Following{"centred", B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(20, 15, 39, 24)}),
	[](const testing::TestParamInfo<Following>& param) { return std::string(param.param.what); });

TEST(ViewTree, ChildrenAreOwnedAndFoundByName)
{
	int deleted = 0;
	EventLog log;
	BView* parent = new BView(BRect(0, 0, 9, 9), "parent", B_FOLLOW_NONE, 0);
	LoggingView* first = new LoggingView(BRect(0, 0, 1, 1), "first", log, &deleted);
	LoggingView* second = new LoggingView(BRect(0, 0, 1, 1), "second", log, &deleted);
	parent->AddChild(second);
	// The second argument names the sibling to insert before, so "first" comes first though it was
	// added last.
	parent->AddChild(first, second);
	EXPECT_EQ(parent->ChildAt(0), first);
	EXPECT_EQ(first->NextSibling(), second);
	EXPECT_EQ(second->PreviousSibling(), first);
	EXPECT_EQ(parent->FindView("second"), second);
	EXPECT_EQ(parent->FindView("parent"), parent);
	// A view already in a tree cannot join another.
	BView other(BRect(0, 0, 9, 9), "other", B_FOLLOW_NONE, 0);
	// Refused without any change: the view keeps its old parent and the other one stays empty.
	// Were it in both, it would be deleted twice.
	other.AddChild(first);
	EXPECT_EQ(first->Parent(), parent);
	EXPECT_EQ(other.CountChildren(), 0);
	delete parent;
	EXPECT_EQ(deleted, 2);
	// Neither view was ever in a window, so deleting the tree calls no attach or detach hook.
	EXPECT_TRUE(log.take().empty());
}

} // namespace

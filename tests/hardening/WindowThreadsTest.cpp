// A window's own thread when a handler runs out of memory: the message is dropped, the thread
// goes on with the next one, and the window's lock is free again. An exception that left the
// thread would end the whole program; one that skipped an unlock would leave the host waiting
// for the window forever.
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <WindowCanvas.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

namespace {

const uint32 kMsgThrow = 'thrw';
const uint32 kMsgPing = 'ping';

class FailingView : public BView {
public:
	explicit FailingView(BRect frame) :
		BView(frame, "failing", B_FOLLOW_ALL, B_WILL_DRAW)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kMsgThrow)
			throw std::bad_alloc();
		if (message->what == kMsgPing) {
			pings.fetch_add(1);
			return;
		}
		BView::MessageReceived(message);
	}

	void Draw(BRect) override
	{
		if (failNextDraw.exchange(false))
			throw std::bad_alloc();
	}

	std::atomic<int> pings{0};
	std::atomic<bool> failNextDraw{false};
};

bool
waitForPings(const FailingView& view, int pings)
{
	for (int i = 0; i < 2000 && view.pings.load() < pings; i++)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	return view.pings.load() >= pings;
}

TEST(WindowThreadsOutOfMemory, AHandlerThatRunsOutOfMemoryLeavesTheWindowRunning)
{
	BWindow* window = new BWindow(BRect(0, 0, 63, 47), "failing", B_NO_BORDER_WINDOW, 0);
	FailingView* view = new FailingView(BRect(0, 0, 63, 47));
	ASSERT_TRUE(window->Lock());
	window->AddChild(view);
	window->Unlock();
	window->Show();

	// A message whose handler throws.
	BMessage failing(kMsgThrow);
	BMessage ping(kMsgPing);
	window->PostMessage(&failing, view);
	window->PostMessage(&ping, view);
	EXPECT_TRUE(waitForPings(*view, 1)) << "the window's thread stopped at the failed message";

	// A redraw after input whose drawing throws, with the window locked inside the update.
	ASSERT_TRUE(window->Lock());
	view->failNextDraw.store(true);
	view->Invalidate();
	window->Unlock();
	BMessage moved = host::mouseMessage(B_MOUSE_MOVED, BPoint(5, 5), 0);
	window->PostMessage(&moved);
	window->PostMessage(&ping, view);
	EXPECT_TRUE(waitForPings(*view, 2)) << "the window's thread stopped at the failed redraw";
	EXPECT_FALSE(view->failNextDraw.load()) << "the redraw never came";
	EXPECT_EQ(window->LockWithTimeout(2000000), B_OK) << "the failed redraw kept the lock";
	window->Quit();
}

} // namespace

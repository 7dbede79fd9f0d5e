// BHandler and BLooper: the handler chain, dispatch on the looper's thread, and Quit.
#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <OS.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// What a dispatch saw, written on the looper's thread and read by the test under the lock.
struct Seen {
	uint32 what;
	// Stays -1 when the message has no "value" field; the looper's own 'gone' and 'qreq' entries
	// carry 0.
	int32 value;
	thread_id thread;
	bool lockHeld;
	// Compared by address: the looper's current message is the very object the handler was given.
	bool currentIsIt;
	BHandler* handler;
};

// Where the looper's thread and the test meet: dispatches append under fLock, and the test waits
// on fChanged. A journal must outlive its looper, because the looper's destructor still adds an
// entry.
class Journal {
public:
	void add(const Seen& seen)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fSeen.push_back(seen);
		fChanged.notify_all();
	}

	// Waits until count entries are there; false after five seconds.
	bool waitFor(size_t count)
	{
		std::unique_lock<std::mutex> guard(fLock);
		// The condition is tested before the first sleep and after each wake, so entries added
		// before the call count and a spurious wake does not end the wait.
		return fChanged.wait_for(
			guard, std::chrono::seconds(5), [&] { return fSeen.size() >= count; });
	}

	std::vector<Seen> seen()
	{
		// A copy is returned, so the caller can index it without the lock while the looper's
		// thread goes on appending.
		std::lock_guard<std::mutex> guard(fLock);
		return fSeen;
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<Seen> fSeen;
};

// Runs on the thread that dispatches, which is how the thread id and lock state get recorded. A
// handler without a looper is noted with both flags false instead of following a NULL pointer.
void
note(Journal& journal, BHandler* handler, BMessage* message)
{
	int32 value = -1;
	message->FindInt32("value", &value);
	BLooper* looper = handler->Looper();
	journal.add(Seen{message->what, value, find_thread(NULL), looper != NULL && looper->IsLocked(),
		looper != NULL && looper->CurrentMessage() == message, handler});
}

class TestLooper : public BLooper {
public:
	// deleted may be NULL when a test has no use for it; otherwise it must point to a bool that
	// outlives the looper.
	TestLooper(Journal& journal, bool* deleted, bool quitAllowed = true) :
		BLooper("test"),
		fJournal(journal),
		fDeleted(deleted),
		fQuitAllowed(quitAllowed)
	{
	}
	// The flag is set before the entry is added, so a test that has waited for 'gone' also finds
	// the flag set. The entry's thread id tells which thread ran the delete.
	~TestLooper() override
	{
		if (fDeleted != NULL)
			*fDeleted = true;
		fJournal.add(Seen{'gone', 0, find_thread(NULL), false, false, NULL});
	}

	void MessageReceived(BMessage* message) override { note(fJournal, this, message); }
	// Noted before answering, so a refused request leaves its trace too. The handler's answer
	// alone decides whether the loop goes on.
	bool QuitRequested() override
	{
		fJournal.add(Seen{'qreq', 0, find_thread(NULL), IsLocked(), false, this});
		return fQuitAllowed;
	}

private:
	Journal& fJournal;
	bool* fDeleted;
	bool fQuitAllowed;
};

class TestHandler : public BHandler {
public:
	explicit TestHandler(Journal& journal) :
		BHandler("handler"),
		fJournal(journal)
	{
	}
	void MessageReceived(BMessage* message) override { note(fJournal, this, message); }

private:
	Journal& fJournal;
};

BMessage
valued(uint32 what, int32 value)
{
	BMessage message(what);
	message.AddInt32("value", value);
	return message;
}

TEST(Handler, PassesWhatItDoesNotTakeToTheNextHandler)
{
	Journal journal;
	BHandler first("first");
	TestHandler last(journal);
	first.SetNextHandler(&last);
	BMessage message = valued('pass', 1);
	first.MessageReceived(&message);
	ASSERT_EQ(journal.seen().size(), 1u);
	EXPECT_EQ(journal.seen()[0].handler, &last);

	// Without a next handler the message is dropped.
	BHandler alone("alone");
	alone.MessageReceived(&message);
	EXPECT_EQ(journal.seen().size(), 1u);
}

TEST(LooperThreads, DispatchesCopiesInOrderOnItsOwnThreadUnderItsLock)
{
	Journal journal;
	// Made with new because Quit deletes the looper; one on the stack would be destroyed twice.
	TestLooper* looper = new TestLooper(journal, NULL);
	// Posted before the thread runs, and changed after: the looper has its own copy.
	BMessage first = valued('frst', 1);
	ASSERT_EQ(looper->PostMessage(&first), B_OK);
	// If the queue held the caller's object, the first entry would show 99 instead of 1.
	first.RemoveName("value");
	first.AddInt32("value", 99);

	thread_id thread = looper->Run();
	ASSERT_GT(thread, 0);
	EXPECT_NE(thread, find_thread(NULL));
	EXPECT_EQ(looper->Thread(), thread);
	// With the 1 posted before Run, these give the values 1, 2, 3, 4, so entry i must hold i + 1.
	for (int32 value = 2; value <= 4; value++) {
		BMessage message = valued('next', value);
		ASSERT_EQ(looper->PostMessage(&message), B_OK);
	}
	ASSERT_TRUE(journal.waitFor(4));
	EXPECT_EQ(looper->CurrentMessage(), nullptr);

	std::vector<Seen> seen = journal.seen();
	for (int32 i = 0; i < 4; i++) {
		EXPECT_EQ(seen[size_t(i)].value, i + 1);
		EXPECT_EQ(seen[size_t(i)].thread, thread);
		EXPECT_TRUE(seen[size_t(i)].lockHeld);
		EXPECT_TRUE(seen[size_t(i)].currentIsIt);
	}

	// Quit is called with the looper locked. It deletes the looper, so no Unlock follows and the
	// pointer must not be used again.
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
}

TEST(LooperThreads, MessagesReachTheHandlerTheyWerePostedTo)
{
	Journal journal;
	TestLooper* looper = new TestLooper(journal, NULL);
	TestHandler handler(journal);
	TestHandler stranger(journal);
	looper->AddHandler(&handler);
	EXPECT_EQ(handler.Looper(), looper);
	// Two, since the looper counts as one of its own handlers.
	EXPECT_EQ(looper->CountHandlers(), 2);

	BMessage message = valued('hndl', 5);
	// stranger was never added to this looper, so the post itself fails and nothing is queued.
	EXPECT_EQ(looper->PostMessage(&message, &stranger), B_MISMATCHED_VALUES);
	ASSERT_EQ(looper->PostMessage(&message, &handler), B_OK);
	// A handler that leaves before its message is handled gets nothing.
	TestHandler* leaving = new TestHandler(journal);
	looper->AddHandler(leaving);
	ASSERT_EQ(looper->PostMessage(&message, leaving), B_OK);
	delete leaving;
	// A marker behind the message for the deleted handler: once it arrives, that message has been
	// passed over, and exactly two entries prove that it reached nobody.
	ASSERT_EQ(looper->PostMessage('last'), B_OK);

	looper->Run();
	ASSERT_TRUE(journal.waitFor(2));
	std::vector<Seen> seen = journal.seen();
	ASSERT_EQ(seen.size(), 2u);
	EXPECT_EQ(seen[0].handler, &handler);
	EXPECT_EQ(seen[1].what, uint32('last'));
	EXPECT_EQ(seen[1].handler, looper);

	// handler lives on the stack of this test, so it is taken out, under the lock, before the
	// looper goes.
	ASSERT_TRUE(looper->Lock());
	EXPECT_TRUE(looper->RemoveHandler(&handler));
	EXPECT_EQ(handler.Looper(), nullptr);
	looper->Quit();
}

TEST(LooperThreads, QuitFromAnotherThreadStopsTheThreadAndDeletes)
{
	Journal journal;
	bool deleted = false;
	TestLooper* looper = new TestLooper(journal, &deleted);
	looper->Run();
	BMessage message = valued('work', 1);
	looper->PostMessage(&message);
	ASSERT_TRUE(journal.waitFor(1));

	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	// Quit returned only once the looper was gone.
	EXPECT_TRUE(deleted);
	std::vector<Seen> seen = journal.seen();
	EXPECT_EQ(seen.back().what, uint32('gone'));
	// The destructor ran on the thread that called Quit, not on the looper's.
	EXPECT_EQ(seen.back().thread, find_thread(NULL));
}

TEST(LooperThreads, QuitRequestedOnItsOwnThreadEndsTheLoopAndDeletes)
{
	Journal journal;
	TestLooper* looper = new TestLooper(journal, NULL);
	thread_id thread = looper->Run();
	looper->PostMessage(B_QUIT_REQUESTED);
	// The looper deletes itself here, so the test must not touch it after posting. Waiting for
	// 'gone' also keeps the local journal in place until the destructor has written to it.
	ASSERT_TRUE(journal.waitFor(2));
	std::vector<Seen> seen = journal.seen();
	EXPECT_EQ(seen[0].what, uint32('qreq'));
	EXPECT_TRUE(seen[0].lockHeld);
	EXPECT_EQ(seen[1].what, uint32('gone'));
	EXPECT_EQ(seen[1].thread, thread);
}

TEST(LooperThreads, RefusedQuitKeepsTheLooperRunning)
{
	Journal journal;
	bool deleted = false;
	TestLooper* looper = new TestLooper(journal, &deleted, false);
	looper->Run();
	looper->PostMessage(B_QUIT_REQUESTED);
	BMessage message = valued('more', 3);
	looper->PostMessage(&message);
	ASSERT_TRUE(journal.waitFor(2));
	std::vector<Seen> seen = journal.seen();
	EXPECT_EQ(seen[0].what, uint32('qreq'));
	// This message was queued behind the refused request, so its arrival shows that the loop went
	// on.
	EXPECT_EQ(seen[1].value, 3);
	EXPECT_FALSE(deleted);

	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	EXPECT_TRUE(deleted);
}

TEST(LooperThreads, LockKeepsDispatchOut)
{
	Journal journal;
	TestLooper* looper = new TestLooper(journal, NULL);
	looper->Run();
	ASSERT_TRUE(looper->Lock());
	BMessage message = valued('wait', 1);
	looper->PostMessage(&message);
	// While the test holds the lock the message waits.
	snooze(20000);
	// A looper that respects the lock passes however the threads are scheduled; the sleep only
	// gives a faulty one 20 milliseconds to show itself.
	EXPECT_TRUE(journal.seen().empty());
	looper->Unlock();
	ASSERT_TRUE(journal.waitFor(1));

	ASSERT_TRUE(looper->Lock());
	looper->Quit();
}

} // namespace

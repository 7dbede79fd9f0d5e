// BLocker: recursion for the holder, exclusion for everyone else; BAutolock's scoped hold.
#include <Autolock.h>
#include <Locker.h>
#include <OS.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(LockerThreads, HolderMayLockAgainAndMustUnlockAsOften)
{
	BLocker locker("test");
	EXPECT_FALSE(locker.IsLocked());
	EXPECT_EQ(locker.LockingThread(), -1);

	ASSERT_TRUE(locker.Lock());
	ASSERT_TRUE(locker.Lock());
	EXPECT_EQ(locker.LockWithTimeout(0), B_OK);
	EXPECT_EQ(locker.CountLocks(), 3);
	EXPECT_EQ(locker.LockingThread(), find_thread(NULL));

	locker.Unlock();
	locker.Unlock();
	EXPECT_TRUE(locker.IsLocked());
	locker.Unlock();
	EXPECT_FALSE(locker.IsLocked());
	EXPECT_EQ(locker.CountLocks(), 0);
	EXPECT_EQ(locker.LockingThread(), -1);
}

// The guard holds the lock at most once: an Unlock in its scope is not undone a second time at
// its end, and a Lock after it takes the lock again for the end to give back.
TEST(Autolock, HoldsTheLockOnceUntilItsEnd)
{
	BLocker locker("guarded");
	{
		BAutolock guard(&locker);
		EXPECT_TRUE(guard.IsLocked());
		EXPECT_EQ(locker.CountLocks(), 1);
		guard.Unlock();
		guard.Unlock();
		EXPECT_FALSE(guard.IsLocked());
		EXPECT_FALSE(locker.IsLocked());
		EXPECT_TRUE(guard.Lock());
		EXPECT_TRUE(guard.Lock());
		EXPECT_EQ(locker.CountLocks(), 1);
	}
	EXPECT_FALSE(locker.IsLocked());
	{
		BAutolock guard(locker);
		guard.Unlock();
	}
	EXPECT_FALSE(locker.IsLocked());
}

TEST(LockerThreads, OtherThreadsWaitAndCannotUnlock)
{
	BLocker locker;
	ASSERT_TRUE(locker.Lock());
	thread_id holder = find_thread(NULL);

	status_t tried = B_OK, waited = B_OK;
	bool sawLocked = true;
	thread_id sawHolder = -1;
	std::thread other([&] {
		tried = locker.LockWithTimeout(0);
		waited = locker.LockWithTimeout(20000);
		sawLocked = locker.IsLocked();
		sawHolder = locker.LockingThread();
		// Not the holder's to give away.
		locker.Unlock();
	});
	other.join();
	EXPECT_EQ(tried, B_WOULD_BLOCK);
	EXPECT_EQ(waited, B_TIMED_OUT);
	EXPECT_FALSE(sawLocked);
	EXPECT_EQ(sawHolder, holder);
	EXPECT_TRUE(locker.IsLocked());
	EXPECT_EQ(locker.CountLocks(), 1);

	locker.Unlock();
	status_t later = B_ERROR;
	std::thread after([&] {
		later = locker.LockWithTimeout(1000000);
		if (later == B_OK)
			locker.Unlock();
	});
	after.join();
	EXPECT_EQ(later, B_OK);
}

TEST(LockerThreads, CountsUnderContentionStayExact)
{
	BLocker locker;
	int64 counter = 0; // plain: only the lock keeps the threads apart
	const int kThreads = 4;
	const int kRounds = 20000;
	std::vector<std::thread> threads;
	for (int t = 0; t < kThreads; t++) {
		threads.emplace_back([&] {
			for (int i = 0; i < kRounds; i++) {
				locker.Lock();
				locker.Lock();
				counter++;
				locker.Unlock();
				locker.Unlock();
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(counter, int64(kThreads) * kRounds);
	EXPECT_FALSE(locker.IsLocked());
}

} // namespace

// The recursive lock. The mutex itself counts the recursion; fOwner and fCount mirror it so that
// other threads can ask who holds it without taking it.
#include <Locker.h>

#include <chrono>

namespace {

const thread_id kNoOwner = -1;
const bigtime_t kEndlessTimeout = bigtime_t(365) * 24 * 3600 * 1000000;

} // namespace

BLocker::BLocker() :
	BLocker(NULL, true)
{
}

BLocker::BLocker(const char* name) :
	BLocker(name, true)
{
}

BLocker::BLocker(const char* name, bool) :
	fOwner(kNoOwner),
	fCount(0),
	fName(name != NULL ? name : "some BLocker")
{
}

BLocker::~BLocker()
{
}

bool
BLocker::Lock()
{
	fMutex.lock();
	if (fCount.fetch_add(1, std::memory_order_relaxed) == 0)
		fOwner.store(find_thread(NULL), std::memory_order_relaxed);
	return true;
}

status_t
BLocker::LockWithTimeout(bigtime_t timeout)
{
	// Past a year the wait is as good as endless, and the clock arithmetic would overflow.
	if (timeout >= kEndlessTimeout)
		return Lock() ? B_OK : B_ERROR;
	bool locked;
	if (timeout <= 0)
		locked = fMutex.try_lock();
	else {
		// Against the system clock the wait is pthread_mutex_timedlock, which ThreadSanitizer
		// sees; the steady clock's pthread_mutex_clocklock it does not.
		locked = fMutex.try_lock_until(
			std::chrono::system_clock::now() + std::chrono::microseconds(timeout));
	}
	if (!locked)
		return timeout <= 0 ? B_WOULD_BLOCK : B_TIMED_OUT;
	if (fCount.fetch_add(1, std::memory_order_relaxed) == 0)
		fOwner.store(find_thread(NULL), std::memory_order_relaxed);
	return B_OK;
}

void
BLocker::Unlock()
{
	// Only the holder may release; anyone else's Unlock would corrupt the mutex.
	if (fOwner.load(std::memory_order_relaxed) != find_thread(NULL))
		return;
	if (fCount.fetch_sub(1, std::memory_order_relaxed) == 1)
		fOwner.store(kNoOwner, std::memory_order_relaxed);
	fMutex.unlock();
}

bool
BLocker::IsLocked() const
{
	return fOwner.load(std::memory_order_relaxed) == find_thread(NULL);
}

thread_id
BLocker::LockingThread() const
{
	return fOwner.load(std::memory_order_relaxed);
}

int32
BLocker::CountLocks() const
{
	return fCount.load(std::memory_order_relaxed);
}

const char*
BLocker::Name() const
{
	return fName;
}

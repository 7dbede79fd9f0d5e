// A lock that the thread holding it may take again; each Lock needs its Unlock.
#ifndef _LOCKER_H
#define _LOCKER_H

#include <OS.h>
#include <SupportDefs.h>

#include <atomic>
#include <mutex>

class BLocker {
public:
	BLocker();
	BLocker(const char* name);
	BLocker(const char* name, bool benaphoreStyle);
	virtual ~BLocker();

	bool Lock();
	status_t LockWithTimeout(bigtime_t timeout);
	void Unlock();

	bool IsLocked() const;
	thread_id LockingThread() const;
	int32 CountLocks() const;
	const char* Name() const;

private:
	BLocker(const BLocker&) = delete;
	BLocker& operator=(const BLocker&) = delete;

	std::recursive_timed_mutex fMutex;
	std::atomic<thread_id> fOwner;
	std::atomic<int32> fCount;
	const char* fName;
};

#endif // _LOCKER_H

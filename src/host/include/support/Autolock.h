// Scoped guard for a BLocker or a BLooper.
#ifndef _AUTOLOCK_H
#define _AUTOLOCK_H

#include <Locker.h>
#include <Looper.h>

class BAutolock {
public:
	BAutolock(BLooper* looper) :
		fLocker(NULL),
		fLooper(looper),
		fIsLocked(looper->Lock())
	{
	}
	BAutolock(BLocker* locker) :
		fLocker(locker),
		fLooper(NULL),
		fIsLocked(locker->Lock())
	{
	}
	BAutolock(BLocker& locker) :
		BAutolock(&locker)
	{
	}
	~BAutolock() { Unlock(); }

	bool IsLocked() { return fIsLocked; }

	// Takes the lock again after an Unlock; true when it is held.
	bool Lock()
	{
		if (fIsLocked)
			return true;
		fIsLocked = fLooper != NULL ? fLooper->Lock() : fLocker->Lock();
		return fIsLocked;
	}
	void Unlock()
	{
		if (!fIsLocked)
			return;
		fIsLocked = false;
		if (fLooper != NULL)
			fLooper->Unlock();
		else
			fLocker->Unlock();
	}

	BAutolock(const BAutolock&) = delete;
	BAutolock& operator=(const BAutolock&) = delete;

private:
	BLocker* fLocker;
	BLooper* fLooper;
	bool fIsLocked;
};

#endif // _AUTOLOCK_H

// Scoped guard for a BLocker or a BLooper.
#ifndef _AUTOLOCK_H
#define _AUTOLOCK_H

#include <Locker.h>
#include <Looper.h>

class BAutolock {
public:
	explicit BAutolock(BLocker* locker) :
		fLocker(locker),
		fLooper(NULL)
	{
		fLocked = fLocker->Lock();
	}
	explicit BAutolock(BLocker& locker) :
		BAutolock(&locker)
	{
	}
	explicit BAutolock(BLooper* looper) :
		fLocker(NULL),
		fLooper(looper)
	{
		fLocked = fLooper->Lock();
	}
	~BAutolock()
	{
		if (!fLocked)
			return;
		if (fLocker != NULL)
			fLocker->Unlock();
		else
			fLooper->Unlock();
	}

	bool IsLocked() const { return fLocked; }

	BAutolock(const BAutolock&) = delete;
	BAutolock& operator=(const BAutolock&) = delete;

private:
	BLocker* fLocker;
	BLooper* fLooper;
	bool fLocked;
};

#endif // _AUTOLOCK_H

// A thread with a message queue: messages posted to it are handled one at a time on its thread.
#ifndef _LOOPER_H
#define _LOOPER_H

#include <Handler.h>
#include <OS.h>

class BMessage;

class BLooper : public BHandler {
public:
	explicit BLooper(const char* name = NULL);
	virtual ~BLooper();

	// Queues a copy of the message for the handler (the looper itself when NULL); the handler
	// must belong to this looper.
	status_t PostMessage(uint32 command);
	status_t PostMessage(BMessage* message);
	status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = NULL);

	// Runs on the looper's thread for every message; hands it to the handler's MessageReceived.
	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	virtual void MessageReceived(BMessage* message);

	// Starts the thread. Quit stops it and deletes the looper; call it with the looper locked.
	virtual thread_id Run();
	virtual void Quit();
	virtual bool QuitRequested();

	bool Lock();
	void Unlock();
	status_t LockWithTimeout(bigtime_t timeout);
	bool IsLocked() const;
	thread_id Thread() const;
	thread_id LockingThread() const;

	void AddHandler(BHandler* handler);
	bool RemoveHandler(BHandler* handler);
	int32 CountHandlers() const;
	BHandler* HandlerAt(int32 index) const;

	// The message being dispatched, on the looper's thread; NULL elsewhere.
	BMessage* CurrentMessage() const;

	class Private;

protected:
	Private* fLooperData;
};

#endif // _LOOPER_H

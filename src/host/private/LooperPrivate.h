// Inside a looper: its lock, its queue and its thread.
#ifndef KIV_HOST_LOOPER_PRIVATE_H
#define KIV_HOST_LOOPER_PRIVATE_H

#include <Locker.h>
#include <Looper.h>
#include <Message.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class BLooper::Private {
public:
	struct Posted {
		std::unique_ptr<BMessage> message;
		BHandler* handler; // NULL: the looper itself
	};

	explicit Private(BLooper* looper);

	// Ends the thread and waits for it, from any thread but the looper's own. The caller's hold
	// on the looper's lock is released first, so that a dispatch waiting for it can finish.
	void stopThread();
	bool isHandler(const BHandler* handler) const;
	bool onLooperThread() const;

	BLooper* looper;
	BLocker lock;

	mutable std::mutex queueLock;
	std::condition_variable queueChanged;
	std::deque<Posted> queue;
	bool stopping = false;        // under queueLock
	bool quitOnOwnThread = false; // set and read on the looper's thread only

	std::thread thread;
	std::atomic<thread_id> threadId{-1}; // set once by the thread as it starts

	mutable std::mutex handlersLock;
	std::vector<BHandler*> handlers;

	BMessage* currentMessage = NULL;

private:
	void run();
	friend class BLooper;
};

#endif // KIV_HOST_LOOPER_PRIVATE_H

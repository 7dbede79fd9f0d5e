// Loopers: a queue of message copies handled one at a time on the looper's own thread, each
// dispatch under the looper's lock.
#include <Looper.h>

#include <Message.h>

#include "LooperPrivate.h"

#include <algorithm>
#include <new>
#include <system_error>

BLooper::Private::Private(BLooper* owner) :
	looper(owner),
	lock("looper")
{
}

bool
BLooper::Private::isHandler(const BHandler* handler) const
{
	std::lock_guard<std::mutex> guard(handlersLock);
	return std::find(handlers.begin(), handlers.end(), handler) != handlers.end();
}

bool
BLooper::Private::onLooperThread() const
{
	thread_id id = threadId.load();
	return id >= 0 && id == find_thread(NULL);
}

void
BLooper::Private::stopThread()
{
	if (!thread.joinable())
		return;
	if (onLooperThread()) {
		thread.detach();
		return;
	}
	{
		std::lock_guard<std::mutex> guard(queueLock);
		stopping = true;
	}
	queueChanged.notify_all();
	while (lock.IsLocked())
		lock.Unlock();
	thread.join();
}

void
BLooper::Private::run()
{
	for (;;) {
		Posted posted;
		{
			std::unique_lock<std::mutex> guard(queueLock);
			queueChanged.wait(guard, [this] { return stopping || !queue.empty(); });
			if (stopping)
				return;
			posted = std::move(queue.front());
			queue.pop_front();
		}

		lock.Lock();
		BHandler* handler = posted.handler;
		// A handler that left the looper while its message waited gets nothing.
		if (handler == NULL)
			handler = looper;
		else if (!isHandler(handler))
			handler = NULL;
		if (handler != NULL) {
			currentMessage = posted.message.get();
			// Memory running out while one message is handled drops that message; an exception
			// leaving the thread would end the whole program.
			try {
				looper->DispatchMessage(posted.message.get(), handler);
			} catch (const std::bad_alloc&) {
			}
			currentMessage = NULL;
		}
		bool quit = quitOnOwnThread;
		lock.Unlock();

		if (quit) {
			// Nothing of the looper may be touched after this.
			thread.detach();
			delete looper;
			return;
		}
	}
}

BLooper::BLooper(const char* name) :
	BHandler(name),
	fLooperData(new Private(this))
{
	// A constructor that throws gets no destructor call.
	try {
		fLooperData->handlers.push_back(this);
	} catch (...) {
		delete fLooperData;
		throw;
	}
	fLooper = this;
}

BLooper::~BLooper()
{
	fLooperData->stopThread();
	{
		std::lock_guard<std::mutex> guard(fLooperData->handlersLock);
		for (BHandler* handler : fLooperData->handlers)
			handler->fLooper = NULL;
		fLooperData->handlers.clear();
	}
	fLooper = NULL;
	delete fLooperData;
}

status_t
BLooper::PostMessage(uint32 command)
{
	BMessage message(command);
	return PostMessage(&message, NULL);
}

status_t
BLooper::PostMessage(BMessage* message)
{
	return PostMessage(message, NULL);
}

status_t
BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler*)
{
	if (message == NULL)
		return B_BAD_VALUE;
	if (handler != NULL && !fLooperData->isHandler(handler))
		return B_MISMATCHED_VALUES;
	try {
		Private::Posted posted{std::make_unique<BMessage>(*message), handler};
		std::lock_guard<std::mutex> guard(fLooperData->queueLock);
		if (fLooperData->stopping)
			return B_BAD_VALUE;
		fLooperData->queue.push_back(std::move(posted));
		// Under the lock: once it is released, the looper may handle this message, quit and be
		// gone.
		fLooperData->queueChanged.notify_one();
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	return B_OK;
}

void
BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (handler == this && message->what == B_QUIT_REQUESTED) {
		if (QuitRequested())
			Quit();
		return;
	}
	handler->MessageReceived(message);
}

void
BLooper::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}

thread_id
BLooper::Run()
{
	Private* data = fLooperData;
	if (data->thread.joinable())
		return data->threadId.load();
	try {
		data->thread = std::thread([data] {
			{
				std::lock_guard<std::mutex> guard(data->queueLock);
				data->threadId.store(find_thread(NULL));
			}
			data->queueChanged.notify_all();
			data->run();
		});
	} catch (const std::system_error&) {
		return B_NO_MORE_THREADS;
	}
	std::unique_lock<std::mutex> guard(data->queueLock);
	data->queueChanged.wait(guard, [data] { return data->threadId.load() >= 0; });
	return data->threadId.load();
}

void
BLooper::Quit()
{
	// On its own thread the looper finishes the message at hand and deletes itself after it;
	// from anywhere else it stops the thread and goes at once.
	if (fLooperData->onLooperThread()) {
		fLooperData->quitOnOwnThread = true;
		return;
	}
	delete this;
}

bool
BLooper::QuitRequested()
{
	return true;
}

bool
BLooper::Lock()
{
	return fLooperData->lock.Lock();
}

void
BLooper::Unlock()
{
	fLooperData->lock.Unlock();
}

status_t
BLooper::LockWithTimeout(bigtime_t timeout)
{
	return fLooperData->lock.LockWithTimeout(timeout);
}

bool
BLooper::IsLocked() const
{
	return fLooperData->lock.IsLocked();
}

thread_id
BLooper::Thread() const
{
	return fLooperData->threadId.load();
}

thread_id
BLooper::LockingThread() const
{
	return fLooperData->lock.LockingThread();
}

void
BLooper::AddHandler(BHandler* handler)
{
	if (handler == NULL || handler->fLooper != NULL)
		return;
	std::lock_guard<std::mutex> guard(fLooperData->handlersLock);
	fLooperData->handlers.push_back(handler);
	handler->fLooper = this;
}

bool
BLooper::RemoveHandler(BHandler* handler)
{
	if (handler == NULL || handler == this)
		return false;
	std::lock_guard<std::mutex> guard(fLooperData->handlersLock);
	std::vector<BHandler*>& handlers = fLooperData->handlers;
	auto found = std::find(handlers.begin(), handlers.end(), handler);
	if (found == handlers.end())
		return false;
	handlers.erase(found);
	handler->fLooper = NULL;
	return true;
}

int32
BLooper::CountHandlers() const
{
	std::lock_guard<std::mutex> guard(fLooperData->handlersLock);
	return int32(fLooperData->handlers.size());
}

BHandler*
BLooper::HandlerAt(int32 index) const
{
	std::lock_guard<std::mutex> guard(fLooperData->handlersLock);
	if (index < 0 || size_t(index) >= fLooperData->handlers.size())
		return NULL;
	return fLooperData->handlers[size_t(index)];
}

BMessage*
BLooper::CurrentMessage() const
{
	return fLooperData->onLooperThread() ? fLooperData->currentMessage : NULL;
}

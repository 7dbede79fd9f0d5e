// Invokers: a message and a target; invoking posts a copy to the target's looper.
#include <Invoker.h>

#include <Handler.h>
#include <Looper.h>
#include <Message.h>

// Target and looper are kept as a pair, both set or both NULL. Until SetTarget accepts a pair,
// Invoke answers B_BAD_VALUE.
BInvoker::BInvoker() :
	fMessage(NULL),
	fTarget(NULL),
	fLooper(NULL)
{
}

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper) :
	fMessage(message),
	fTarget(NULL),
	fLooper(NULL)
{
	// The status is dropped here: a refused target leaves the invoker without one, which
	// IsTargetLocal shows.
	SetTarget(handler, looper);
}

BInvoker::~BInvoker()
{
	delete fMessage;
}

status_t
BInvoker::SetMessage(BMessage* message)
{
	// The invoker owns its message, so the old one is deleted, but handing in the one it already
	// holds must not free it.
	if (message != fMessage) {
		delete fMessage;
		fMessage = message;
	}
	return B_OK;
}

BMessage*
BInvoker::Message() const
{
	return fMessage;
}

uint32
BInvoker::Command() const
{
	return fMessage != NULL ? fMessage->what : 0;
}

status_t
BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
	// Cleared before the checks, so a refused target leaves none instead of the previous one.
	fTarget = NULL;
	fLooper = NULL;
	BHandler* target = const_cast<BHandler*>(handler);
	BLooper* targetLooper = const_cast<BLooper*>(looper);
	if (target == NULL && targetLooper == NULL)
		return B_OK;
	// A looper given alone is its own handler.
	if (target == NULL)
		target = targetLooper;
	else if (targetLooper == NULL)
		targetLooper = target->Looper();
	if (targetLooper == NULL)
		return B_BAD_VALUE;
	if (target->Looper() != targetLooper)
		return B_MISMATCHED_VALUES;
	fTarget = target;
	fLooper = targetLooper;
	return B_OK;
}

BHandler*
BInvoker::Target(BLooper** looper) const
{
	if (looper != NULL)
		*looper = fLooper;
	return fTarget;
}

// Every target is in this process.
bool
BInvoker::IsTargetLocal() const
{
	return fLooper != NULL;
}

status_t
BInvoker::Invoke(BMessage* message)
{
	if (message == NULL)
		message = fMessage;
	if (message == NULL || fLooper == NULL)
		return B_BAD_VALUE;
	// The looper queues a copy, so the invoker keeps its message for the next call.
	return fLooper->PostMessage(message, fTarget);
}

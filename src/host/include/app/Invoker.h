// Something that sends a message to a target handler when it is invoked: the base of controls.
#ifndef _INVOKER_H
#define _INVOKER_H

#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

class BInvoker {
public:
	BInvoker();
	BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = NULL);
	virtual ~BInvoker();

	// The invoker owns its message from here on; the earlier one is deleted.
	virtual status_t SetMessage(BMessage* message);
	BMessage* Message() const;
	uint32 Command() const;

	// A handler alone must already belong to a looper (B_BAD_VALUE otherwise); a looper alone
	// targets the looper itself; both must belong together (B_MISMATCHED_VALUES). Both NULL
	// clears the target. A failed call leaves no target.
	virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = NULL);
	BHandler* Target(BLooper** looper = NULL) const;
	bool IsTargetLocal() const;

	// Posts a copy of the message (the invoker's own when NULL) to the target through its
	// looper, so that it is handled on that looper's thread.
	virtual status_t Invoke(BMessage* message = NULL);

	BInvoker(const BInvoker&) = delete;
	BInvoker& operator=(const BInvoker&) = delete;

private:
	BMessage* fMessage;
	BHandler* fTarget;
	BLooper* fLooper;
};

#endif // _INVOKER_H

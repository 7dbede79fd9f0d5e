// Something that receives messages within a looper.
#ifndef _HANDLER_H
#define _HANDLER_H

#include <Archivable.h>

class BLooper;
class BMessage;

class BHandler : public BArchivable {
public:
	explicit BHandler(const char* name = NULL);
	virtual ~BHandler();

	// Passes the message on to the next handler when there is one; otherwise drops it.
	virtual void MessageReceived(BMessage* message);

	BLooper* Looper() const;
	void SetName(const char* name);
	const char* Name() const;
	virtual void SetNextHandler(BHandler* handler);
	BHandler* NextHandler() const;

	BHandler(const BHandler&) = delete;
	BHandler& operator=(const BHandler&) = delete;

private:
	friend class BLooper;

	char* fName;
	BLooper* fLooper;
	BHandler* fNextHandler;
};

#endif // _HANDLER_H

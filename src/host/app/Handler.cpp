// Handlers: a name, the looper they belong to, and the next handler in the chain.
#include <Handler.h>

#include <Looper.h>

#include <stdlib.h>
#include <string.h>

BHandler::BHandler(const char* name) :
	fName(NULL),
	fLooper(NULL),
	fNextHandler(NULL)
{
	SetName(name);
}

BHandler::~BHandler()
{
	// A looper must never dispatch to a handler that is gone.
	if (fLooper != NULL && fLooper != this)
		fLooper->RemoveHandler(this);
	free(fName);
}

void
BHandler::MessageReceived(BMessage* message)
{
	if (fNextHandler != NULL)
		fNextHandler->MessageReceived(message);
}

BLooper*
BHandler::Looper() const
{
	return fLooper;
}

void
BHandler::SetName(const char* name)
{
	free(fName);
	fName = name != NULL ? strdup(name) : NULL;
}

const char*
BHandler::Name() const
{
	return fName;
}

void
BHandler::SetNextHandler(BHandler* handler)
{
	if (handler != this)
		fNextHandler = handler;
}

BHandler*
BHandler::NextHandler() const
{
	return fNextHandler;
}

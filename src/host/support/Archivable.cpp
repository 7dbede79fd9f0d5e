// Archivable objects: the class name every archive carries.
#include <Archivable.h>

#include <Message.h>

#include <cxxabi.h>
#include <stdlib.h>

#include <typeinfo>

// Archive() records the object's dynamic class name in a message, while the base Instantiate()
// creates nothing.
BArchivable::BArchivable()
{
}

BArchivable::BArchivable(BMessage*)
{
}

BArchivable::~BArchivable()
{
}

status_t
BArchivable::Archive(BMessage* into, bool) const
{
	if (into == NULL)
		return B_BAD_VALUE;
	int failed = 0;
	// The demangled name is malloc'd, hence free(); if demangling fails, the raw type name is
	// stored instead.
	char* name = abi::__cxa_demangle(typeid(*this).name(), NULL, NULL, &failed);
	status_t status = into->AddString("class", failed == 0 ? name : typeid(*this).name());
	free(name);
	return status;
}

BArchivable*
BArchivable::Instantiate(BMessage*)
{
	return NULL;
}

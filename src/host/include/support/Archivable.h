// Something that can be stored in a message and made again from one.
#ifndef _ARCHIVABLE_H
#define _ARCHIVABLE_H

#include <SupportDefs.h>

class BMessage;

class BArchivable {
public:
	BArchivable();
	BArchivable(BMessage* from);
	virtual ~BArchivable();

	// Adds the field "class", the object's class name, to the archive.
	virtual status_t Archive(BMessage* into, bool deep = true) const;
	// A plain BArchivable is never made from an archive: NULL.
	static BArchivable* Instantiate(BMessage* archive);
};

#endif // _ARCHIVABLE_H

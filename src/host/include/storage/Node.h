// A file system node and its attributes (named, typed data beside the file's contents).
#ifndef _NODE_H
#define _NODE_H

#include <StorageDefs.h>
#include <SupportDefs.h>

class BNode {
public:
	BNode();
	explicit BNode(const char* path);
	virtual ~BNode();

	status_t InitCheck() const;
	status_t SetTo(const char* path);
	void Unset();

	// Attributes. Reads return the number of bytes read or a negative error.
	ssize_t ReadAttr(
		const char* name, type_code type, off_t offset, void* buffer, size_t length) const;
	ssize_t WriteAttr(
		const char* name, type_code type, off_t offset, const void* buffer, size_t length);
	status_t RemoveAttr(const char* name);

	BNode(const BNode&) = delete;
	BNode& operator=(const BNode&) = delete;

protected:
	friend class BNodeInfo;

	// The node's path, or NULL before a successful SetTo.
	const char* Path() const;

	int fFd;
	char* fPath;
	status_t fCStatus;
	status_t setToFile(const char* path, int openMode);
};

#endif // _NODE_H

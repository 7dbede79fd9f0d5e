// A regular file opened for reading or writing.
#ifndef _FILE_H
#define _FILE_H

#include <Node.h>

class BFile : public BNode {
public:
	BFile();
	BFile(const char* path, uint32 openMode);
	virtual ~BFile();

	status_t SetTo(const char* path, uint32 openMode);
	bool IsReadable() const;
	bool IsWritable() const;

	ssize_t Read(void* buffer, size_t size);
	ssize_t ReadAt(off_t location, void* buffer, size_t size);
	ssize_t Write(const void* buffer, size_t size);
	status_t GetSize(off_t* size) const;

private:
	uint32 fMode;
};

#endif // _FILE_H

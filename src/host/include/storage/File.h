// A regular file opened for reading or writing.
#ifndef _FILE_H
#define _FILE_H

#include <DataIO.h>
#include <Node.h>

class BFile : public BNode, public BPositionIO {
public:
	BFile();
	BFile(const char* path, uint32 openMode);
	virtual ~BFile();

	status_t SetTo(const char* path, uint32 openMode);
	bool IsReadable() const;
	bool IsWritable() const;

	// Reads and writes at the file's position move it, as read(2) and write(2) do.
	virtual ssize_t Read(void* buffer, size_t size);
	virtual ssize_t ReadAt(off_t location, void* buffer, size_t size);
	virtual ssize_t Write(const void* buffer, size_t size);
	virtual ssize_t WriteAt(off_t location, const void* buffer, size_t size);
	virtual off_t Seek(off_t offset, uint32 seekMode);
	virtual off_t Position() const;
	virtual status_t SetSize(off_t size);
	virtual status_t GetSize(off_t* size) const;

private:
	uint32 fMode;
};

#endif // _FILE_H

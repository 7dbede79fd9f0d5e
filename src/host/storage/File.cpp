// Files: a node opened on a regular file.
#include <File.h>

#include "ErrnoStatus.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

BFile::BFile() :
	fMode(0)
{
}

// The result of SetTo() is not lost: it stays in fCStatus, which InitCheck() returns.
BFile::BFile(const char* path, uint32 openMode) :
	fMode(0)
{
	SetTo(path, openMode);
}

BFile::~BFile()
{
}

status_t
BFile::SetTo(const char* path, uint32 openMode)
{
	// setToFile() closes the file held before it tries the new path, so a failure leaves the
	// object without a file.
	status_t status = setToFile(path, int(openMode));
	if (status != B_OK)
		return status;
	// open(2) lets a directory be read; a BFile is never one.
	struct stat info;
	if (fstat(fFd, &info) != 0 || S_ISDIR(info.st_mode)) {
		status = S_ISDIR(info.st_mode) ? B_IS_A_DIRECTORY : host::statusFromErrno(errno);
		Unset();
		// Unset() has just put B_NO_INIT into fCStatus, so the reason is stored after it.
		return fCStatus = status;
	}
	fMode = openMode;
	return B_OK;
}

bool
BFile::IsReadable() const
{
	// The access mode is a field to be compared, not a set of flags: O_RDONLY is 0 on Linux, and
	// O_RDWR passes both this test and IsWritable()'s. fCStatus comes first because fMode keeps
	// its old value after a failed SetTo().
	return fCStatus == B_OK && (fMode & O_ACCMODE) != O_WRONLY;
}

bool
BFile::IsWritable() const
{
	return fCStatus == B_OK && (fMode & O_ACCMODE) != O_RDONLY;
}

ssize_t
BFile::Read(void* buffer, size_t size)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	ssize_t got;
	// Only a call interrupted before it moved any bytes is repeated. A short count goes back to
	// the caller as it is, and 0 means the end of the file.
	do
		got = read(fFd, buffer, size);
	while (got < 0 && errno == EINTR);
	return got < 0 ? host::statusFromErrno(errno) : got;
}

ssize_t
BFile::ReadAt(off_t location, void* buffer, size_t size)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (location < 0)
		return B_BAD_VALUE;
	ssize_t got;
	// pread() takes its own offset and leaves the position that Read() and Seek() use where it
	// was.
	do
		got = pread(fFd, buffer, size, location);
	while (got < 0 && errno == EINTR);
	return got < 0 ? host::statusFromErrno(errno) : got;
}

ssize_t
BFile::Write(const void* buffer, size_t size)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	// Fewer bytes than asked for may be written; the caller has to compare the count with size.
	ssize_t put;
	do
		put = write(fFd, buffer, size);
	while (put < 0 && errno == EINTR);
	return put < 0 ? host::statusFromErrno(errno) : put;
}

ssize_t
BFile::WriteAt(off_t location, const void* buffer, size_t size)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (location < 0)
		return B_BAD_VALUE;
	ssize_t put;
	do
		put = pwrite(fFd, buffer, size, location);
	while (put < 0 && errno == EINTR);
	return put < 0 ? host::statusFromErrno(errno) : put;
}

off_t
BFile::Seek(off_t offset, uint32 seekMode)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	// Keeps out Linux's further modes, such as SEEK_DATA and SEEK_HOLE.
	if (seekMode != SEEK_SET && seekMode != SEEK_CUR && seekMode != SEEK_END)
		return B_BAD_VALUE;
	off_t position = lseek(fFd, offset, int(seekMode));
	return position < 0 ? host::statusFromErrno(errno) : position;
}

off_t
BFile::Position() const
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	// Moving by 0 from the current position reports it without changing it.
	off_t position = lseek(fFd, 0, SEEK_CUR);
	return position < 0 ? host::statusFromErrno(errno) : position;
}

status_t
BFile::SetSize(off_t size)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (size < 0)
		return B_BAD_VALUE;
	// A longer size reads as zeros in the added part; the position does not move, even when the
	// file now ends before it.
	int result;
	do
		result = ftruncate(fFd, size);
	while (result != 0 && errno == EINTR);
	return result != 0 ? host::statusFromErrno(errno) : B_OK;
}

status_t
BFile::GetSize(off_t* size) const
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (size == NULL)
		return B_BAD_VALUE;
	struct stat info;
	if (fstat(fFd, &info) != 0)
		return host::statusFromErrno(errno);
	*size = info.st_size;
	return B_OK;
}

// Nodes: an open file descriptor, and attributes kept as Linux user extended attributes
// "user.<name>" whose value is the attribute's type code (4 bytes, little-endian) and then its
// data.
#include <Node.h>

#include <TypeConstants.h>

#include "ErrnoStatus.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

const size_t kTypeBytes = 4;

std::string
xattrName(const char* name)
{
	return std::string("user.") + name;
}

// The attribute's whole value, its type prefix included.
status_t
readValue(int fd, const std::string& name, std::vector<uint8>* value)
{
	for (;;) {
		ssize_t size = fgetxattr(fd, name.c_str(), NULL, 0);
		if (size < 0)
			break;
		value->resize(size_t(size));
		ssize_t got = fgetxattr(fd, name.c_str(), value->data(), value->size());
		if (got >= 0) {
			value->resize(size_t(got));
			return B_OK;
		}
		// The attribute grew between the two calls; ask again.
		if (errno != ERANGE)
			break;
	}
	// A file system without attributes has none of them.
	if (errno == ENODATA || errno == ENOTSUP)
		return B_ENTRY_NOT_FOUND;
	return host::statusFromErrno(errno);
}

} // namespace

BNode::BNode() :
	fFd(-1),
	fPath(NULL),
	fCStatus(B_NO_INIT)
{
}

BNode::BNode(const char* path) :
	BNode()
{
	SetTo(path);
}

BNode::~BNode()
{
	Unset();
}

status_t
BNode::InitCheck() const
{
	return fCStatus;
}

status_t
BNode::SetTo(const char* path)
{
	return setToFile(path, O_RDONLY);
}

void
BNode::Unset()
{
	if (fFd >= 0)
		close(fFd);
	fFd = -1;
	free(fPath);
	fPath = NULL;
	fCStatus = B_NO_INIT;
}

status_t
BNode::setToFile(const char* path, int openMode)
{
	Unset();
	if (path == NULL || path[0] == '\0')
		return fCStatus = B_BAD_VALUE;
	int fd = open(path, openMode | O_CLOEXEC, 0644);
	if (fd < 0)
		return fCStatus = host::statusFromErrno(errno);
	fPath = strdup(path);
	if (fPath == NULL) {
		close(fd);
		return fCStatus = B_NO_MEMORY;
	}
	fFd = fd;
	return fCStatus = B_OK;
}

ssize_t
BNode::ReadAttr(const char* name, type_code type, off_t offset, void* buffer, size_t length) const
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (name == NULL || (buffer == NULL && length > 0) || offset < 0)
		return B_BAD_VALUE;
	std::vector<uint8> value;
	status_t status = readValue(fFd, xattrName(name), &value);
	if (status != B_OK)
		return status;
	// An attribute someone else wrote without our prefix is not one of ours.
	if (value.size() < kTypeBytes)
		return B_BAD_DATA;
	type_code stored = uint32(value[0]) | uint32(value[1]) << 8 | uint32(value[2]) << 16
		| uint32(value[3]) << 24;
	if (type != B_ANY_TYPE && stored != type)
		return B_BAD_TYPE;
	size_t dataLength = value.size() - kTypeBytes;
	if (uint64(offset) >= dataLength)
		return 0;
	size_t count = min_c(length, dataLength - size_t(offset));
	memcpy(buffer, value.data() + kTypeBytes + offset, count);
	return ssize_t(count);
}

ssize_t
BNode::WriteAttr(const char* name, type_code type, off_t offset, const void* buffer, size_t length)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (name == NULL || (buffer == NULL && length > 0) || offset < 0 || offset > (1 << 24)
		|| length > (1 << 24))
		return B_BAD_VALUE;
	std::string attribute = xattrName(name);
	// Writing at an offset keeps what lies before it; writing at 0 replaces the attribute.
	std::vector<uint8> value;
	if (offset > 0 && readValue(fFd, attribute, &value) != B_OK)
		value.clear();
	if (value.size() < kTypeBytes)
		value.assign(kTypeBytes, 0);
	for (size_t i = 0; i < kTypeBytes; i++)
		value[i] = uint8(type >> (8 * i));
	size_t end = kTypeBytes + size_t(offset) + length;
	if (offset == 0 || value.size() < end)
		value.resize(end, 0);
	if (length > 0)
		memcpy(value.data() + kTypeBytes + offset, buffer, length);
	if (fsetxattr(fFd, attribute.c_str(), value.data(), value.size(), 0) != 0)
		return errno == ENOTSUP ? B_NOT_ALLOWED : host::statusFromErrno(errno);
	return ssize_t(length);
}

status_t
BNode::RemoveAttr(const char* name)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (name == NULL)
		return B_BAD_VALUE;
	if (fremovexattr(fFd, xattrName(name).c_str()) != 0)
		return errno == ENODATA || errno == ENOTSUP ? B_ENTRY_NOT_FOUND
													: host::statusFromErrno(errno);
	return B_OK;
}

const char*
BNode::Path() const
{
	return fPath;
}

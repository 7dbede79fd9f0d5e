// The resource block at the end of a file; see Resources.h for its layout.
#include "Resources.h"

#include "ErrnoStatus.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// Reads and rewrites a list of typed, named resources kept behind a file's own contents.
// locateBlock() works back from the end through a fixed trailer to the block's start;
// readResources() parses forward from there, and writeResources() cuts the file at that point and
// appends a new block and trailer. The caller owns the descriptor, and pread and pwrite leave its
// file position alone.
const char kMagic[8] = "KIVRSRC";
const uint32 kVersion = 1;
// Four bytes each for count, block length and version, then 8 of magic, its NUL included.
const size_t kTrailerSize = 20;
// Icons and the like; a block larger than this is damage, not resources.
const uint32 kMaxBlockLength = 16 << 20;
const uint32 kMaxNameLength = 255;

uint32
getUint32(const uint8* bytes)
{
	// The lowest byte comes first: 01 02 00 00 gives 1 + 2 * 256 = 513. putUint32() writes the
	// same order.
	return uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16
		| uint32(bytes[3]) << 24;
}

void
putUint32(std::vector<uint8>& out, uint32 value)
{
	for (int shift = 0; shift < 32; shift += 8)
		out.push_back(uint8(value >> shift));
}

status_t
readFully(int fd, void* buffer, size_t length, off_t offset)
{
	uint8* at = static_cast<uint8*>(buffer);
	while (length > 0) {
		ssize_t got = pread(fd, at, length, offset);
		if (got < 0 && errno == EINTR)
			continue;
		if (got < 0)
			return statusFromErrno(errno);
		// The file ended before the requested length was read.
		if (got == 0)
			return B_BAD_DATA;
		at += got;
		length -= size_t(got);
		offset += got;
	}
	return B_OK;
}

status_t
writeFully(int fd, const void* buffer, size_t length, off_t offset)
{
	const uint8* at = static_cast<const uint8*>(buffer);
	while (length > 0) {
		ssize_t put = pwrite(fd, at, length, offset);
		if (put < 0 && errno == EINTR)
			continue;
		if (put <= 0)
			return statusFromErrno(errno);
		at += put;
		length -= size_t(put);
		offset += put;
	}
	return B_OK;
}

// Where the file's block starts (the file's size when it has none) and what the trailer says.
status_t
locateBlock(int fd, off_t* blockStart, uint32* count, uint32* blockLength)
{
	struct stat status;
	if (fstat(fd, &status) != 0)
		return statusFromErrno(errno);
	*blockStart = status.st_size;
	if (status.st_size < off_t(kTrailerSize))
		return B_ENTRY_NOT_FOUND;
	uint8 trailer[kTrailerSize];
	status_t result = readFully(fd, trailer, kTrailerSize, status.st_size - off_t(kTrailerSize));
	if (result != B_OK)
		return result;
	// Without the magic the file simply has no block, which callers tell apart from damage;
	// blockStart already holds the file's size.
	if (memcmp(trailer + 12, kMagic, sizeof(kMagic)) != 0)
		return B_ENTRY_NOT_FOUND;
	*count = getUint32(trailer);
	*blockLength = getUint32(trailer + 4);
	// Checked before the subtraction below, so the start cannot be negative: in a file of 1000
	// bytes a 300-byte block starts at 1000 - 20 - 300 = 680.
	if (getUint32(trailer + 8) != kVersion || *blockLength > kMaxBlockLength
		|| off_t(*blockLength) > status.st_size - off_t(kTrailerSize))
		return B_BAD_DATA;
	*blockStart = status.st_size - off_t(kTrailerSize) - off_t(*blockLength);
	return B_OK;
}

} // namespace

status_t
readResources(int fd, std::vector<Resource>* resources)
{
	if (resources == NULL)
		return B_BAD_VALUE;
	off_t start;
	uint32 count = 0, length = 0;
	status_t status = locateBlock(fd, &start, &count, &length);
	if (status != B_OK)
		return status;
	std::vector<uint8> block(length);
	status = readFully(fd, block.data(), length, start);
	if (status != B_OK)
		return status;

	// The smallest resource: type, id, name length, data length.
	if (count > length / 16)
		return B_BAD_DATA;
	std::vector<Resource> parsed;
	size_t at = 0;
	for (uint32 i = 0; i < count; i++) {
		// The position never passes length, so this unsigned subtraction cannot wrap. The later
		// checks also compare with what is left.
		if (length - at < 12)
			return B_BAD_DATA;
		Resource resource;
		resource.type = getUint32(&block[at]);
		resource.id = int32(getUint32(&block[at + 4]));
		uint32 nameLength = getUint32(&block[at + 8]);
		at += 12;
		if (nameLength > kMaxNameLength || nameLength > length - at)
			return B_BAD_DATA;
		resource.name.assign(reinterpret_cast<const char*>(&block[at]), nameLength);
		at += nameLength;
		if (length - at < 4)
			return B_BAD_DATA;
		uint32 dataLength = getUint32(&block[at]);
		at += 4;
		if (dataLength > length - at)
			return B_BAD_DATA;
		resource.data.assign(block.begin() + long(at), block.begin() + long(at + dataLength));
		at += dataLength;
		parsed.push_back(std::move(resource));
	}
	if (at != length)
		return B_BAD_DATA;
	// Only a complete parse reaches the caller's vector; on failure it keeps its old contents.
	resources->swap(parsed);
	return B_OK;
}

status_t
writeResources(int fd, const std::vector<Resource>& resources)
{
	off_t start;
	uint32 count = 0, length = 0;
	status_t status = locateBlock(fd, &start, &count, &length);
	// Having no block is fine, as start is then the end of the file. A damaged trailer stops the
	// write.
	if (status != B_OK && status != B_ENTRY_NOT_FOUND)
		return status;

	std::vector<uint8> block;
	for (const Resource& resource : resources) {
		if (resource.name.size() > kMaxNameLength)
			return B_BAD_VALUE;
		putUint32(block, resource.type);
		putUint32(block, uint32(resource.id));
		putUint32(block, uint32(resource.name.size()));
		block.insert(block.end(), resource.name.begin(), resource.name.end());
		putUint32(block, uint32(resource.data.size()));
		block.insert(block.end(), resource.data.begin(), resource.data.end());
	}
	if (block.size() > kMaxBlockLength)
		return B_BAD_VALUE;

	// The list has passed its checks by now, so one that is refused leaves the file unchanged.
	if (ftruncate(fd, start) != 0)
		return statusFromErrno(errno);
	if (resources.empty())
		return B_OK;
	// Taken before the trailer joins the block, since the stored length leaves the trailer out:
	// one resource with a 2-byte name and 10 bytes of data makes 12 + 2 + 4 + 10 = 28, and 48
	// bytes are written.
	size_t blockLength = block.size();
	putUint32(block, uint32(resources.size()));
	putUint32(block, uint32(blockLength));
	putUint32(block, kVersion);
	block.insert(block.end(), kMagic, kMagic + sizeof(kMagic));
	return writeFully(fd, block.data(), block.size(), start);
}

// The first match wins, and the id is not compared. The result points into the caller's vector, so
// it lasts only until that changes.
const Resource*
findResource(const std::vector<Resource>& resources, type_code type, const char* name)
{
	for (const Resource& resource : resources) {
		if (resource.type == type && resource.name == name)
			return &resource;
	}
	return NULL;
}

} // namespace host

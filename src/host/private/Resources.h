// Resources that a file carries inside itself, so that they survive a copy that drops the
// file's attributes (cp, an archive, a file system without them). They live in a block appended
// to the file's own bytes, which the dynamic loader and ELF tools ignore:
//
//   [the file's own bytes]
//   per resource:  uint32 type, int32 id, uint32 name length, name (no NUL),
//                  uint32 data length, data
//   trailer:       uint32 resource count, uint32 block length (the resources' bytes),
//                  uint32 version (1), char[8] "KIVRSRC" with its NUL
//
// All integers little-endian; the trailer ends the file. Writing a block replaces the one there.
// A tool that rewrites the file (strip, objcopy) drops the block; attach again after it.
#ifndef KIV_HOST_RESOURCES_H
#define KIV_HOST_RESOURCES_H

#include <SupportDefs.h>

#include <string>
#include <vector>

namespace host {

struct Resource {
	type_code type;
	int32 id;
	std::string name;
	std::vector<uint8> data;
};

// B_ENTRY_NOT_FOUND when the file carries no block, B_BAD_DATA for one that does not add up.
status_t readResources(int fd, std::vector<Resource>* resources);
// Replaces the file's block with these resources (none: removes it). The fd must be writable.
status_t writeResources(int fd, const std::vector<Resource>& resources);
const Resource* findResource(
	const std::vector<Resource>& resources, type_code type, const char* name);

// Where the Tracker's icons of a file are kept, as attributes and as resources alike.
const char* const kLargeIconName = "BEOS:L:STD_ICON";
const char* const kMiniIconName = "BEOS:M:STD_ICON";
const type_code kLargeIconType = 'ICON';
const type_code kMiniIconType = 'MICN';
const int32 kIconResourceId = 101;

} // namespace host

#endif // KIV_HOST_RESOURCES_H

// What the Tracker shows of a node: its type and its icons. A file's icon is its attribute
// "BEOS:L:STD_ICON" (or "BEOS:M:STD_ICON"), or else the copy among the file's own resources.
#include <NodeInfo.h>

#include <Bitmap.h>
#include <Node.h>
#include <TypeConstants.h>

#include "BitmapPrivate.h"
#include "Resources.h"

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <vector>

namespace {

// Reads and writes a node's type string and its two icons as attributes of a BNode that the object
// only borrows. SetTo() decides fCStatus, and the getters and setters return B_NO_INIT until it
// has accepted a node. Icon calls turn the icon size into an IconKind and check any bitmap against
// it before pixels move. GetTrackerIcon() tries GetIcon() and goes on to the resources only on
// B_ENTRY_NOT_FOUND.
const char kTypeAttribute[] = "BEOS:TYPE";

// The side is in pixels and, at one byte a pixel, also the row length: 32 makes 1024 bytes, 16
// makes 256.
struct IconKind {
	const char* name;
	type_code type;
	int32 side;
};

bool
iconKind(icon_size which, IconKind* kind)
{
	switch (which) {
		case B_LARGE_ICON:
			*kind = IconKind{host::kLargeIconName, host::kLargeIconType, 32};
			return true;
		case B_MINI_ICON:
			*kind = IconKind{host::kMiniIconName, host::kMiniIconType, 16};
			return true;
		default:
			return false;
	}
}

// Whether the bitmap can take an icon of that kind: its size exactly, in B_CMAP8.
bool
fitsIcon(const BBitmap* icon, const IconKind& kind)
{
	if (icon == NULL || icon->Bits() == NULL || icon->ColorSpace() != B_CMAP8)
		return false;
	// BRect edges are inclusive: a 32-pixel bitmap spans 0 to 31, so its integer width is 31 and
	// needs the 1 added.
	BRect bounds = icon->Bounds();
	return bounds.IntegerWidth() + 1 == kind.side && bounds.IntegerHeight() + 1 == kind.side;
}

void
copyIntoBitmap(const uint8* pixels, int32 side, BBitmap* icon)
{
	host::pixelsOf(icon)->CopyFrom(host::PixelBuffer::Wrap(pixels, side, side, B_CMAP8, side));
}

} // namespace

BNodeInfo::BNodeInfo() :
	fNode(NULL),
	fCStatus(B_NO_INIT)
{
}

BNodeInfo::BNodeInfo(BNode* node) :
	BNodeInfo()
{
	SetTo(node);
}

BNodeInfo::~BNodeInfo()
{
}

status_t
BNodeInfo::InitCheck() const
{
	return fCStatus;
}

// The node stays the caller's and must outlive its use here. fNode is cleared first, so a refused
// node also drops the earlier one.
status_t
BNodeInfo::SetTo(BNode* node)
{
	fNode = NULL;
	if (node == NULL || node->InitCheck() != B_OK)
		return fCStatus = B_BAD_VALUE;
	fNode = node;
	return fCStatus = B_OK;
}

status_t
BNodeInfo::GetIcon(BBitmap* icon, icon_size which) const
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	IconKind kind;
	if (!iconKind(which, &kind) || !fitsIcon(icon, kind))
		return B_BAD_VALUE;
	std::vector<uint8> pixels(size_t(kind.side * kind.side));
	ssize_t got = fNode->ReadAttr(kind.name, kind.type, 0, pixels.data(), pixels.size());
	// An attribute of the wrong type or with bad data counts as absent, which lets
	// GetTrackerIcon() fall back; other errors pass through.
	if (got < 0)
		return got == B_BAD_TYPE || got == B_BAD_DATA ? B_ENTRY_NOT_FOUND : status_t(got);
	if (size_t(got) != pixels.size())
		return B_ENTRY_NOT_FOUND;
	copyIntoBitmap(pixels.data(), kind.side, icon);
	return B_OK;
}

status_t
BNodeInfo::SetIcon(const BBitmap* icon, icon_size which)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	IconKind kind;
	if (!iconKind(which, &kind))
		return B_BAD_VALUE;
	// A NULL bitmap removes the icon, and removing one that is not there succeeds.
	if (icon == NULL) {
		status_t status = fNode->RemoveAttr(kind.name);
		return status == B_ENTRY_NOT_FOUND ? B_OK : status;
	}
	if (!fitsIcon(icon, kind))
		return B_BAD_VALUE;
	std::vector<uint8> pixels(size_t(kind.side * kind.side));
	host::PixelBuffer::Wrap(pixels.data(), kind.side, kind.side, B_CMAP8, kind.side)
		.CopyFrom(*host::pixelsOf(icon));
	ssize_t put = fNode->WriteAttr(kind.name, kind.type, 0, pixels.data(), pixels.size());
	return put < 0 ? status_t(put) : B_OK;
}

status_t
BNodeInfo::GetTrackerIcon(BBitmap* icon, icon_size which) const
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	IconKind kind;
	if (!iconKind(which, &kind) || !fitsIcon(icon, kind))
		return B_BAD_VALUE;
	status_t status = GetIcon(icon, which);
	if (status != B_ENTRY_NOT_FOUND)
		return status;

	// No attribute (a copy that lost it, or a file system without them): the file's own copy.
	if (fNode->Path() == NULL)
		return B_ENTRY_NOT_FOUND;
	int fd = open(fNode->Path(), O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return B_ENTRY_NOT_FOUND;
	std::vector<host::Resource> resources;
	status = host::readResources(fd, &resources);
	close(fd);
	if (status != B_OK)
		return B_ENTRY_NOT_FOUND;
	const host::Resource* found = host::findResource(resources, kind.type, kind.name);
	// The length must match because copyIntoBitmap() takes side * side bytes without knowing the
	// vector's size.
	if (found == NULL || found->data.size() != size_t(kind.side * kind.side))
		return B_ENTRY_NOT_FOUND;
	copyIntoBitmap(found->data.data(), kind.side, icon);
	return B_OK;
}

status_t
BNodeInfo::GetType(char* type) const
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (type == NULL)
		return B_BAD_VALUE;
	char value[B_MIME_TYPE_LENGTH];
	ssize_t got = fNode->ReadAttr(kTypeAttribute, B_MIME_STRING_TYPE, 0, value, sizeof(value));
	if (got < 0)
		return status_t(got);
	// The value must end in its NUL, as SetType() stores it; testing for 0 first keeps the index
	// from being -1.
	if (got == 0 || value[got - 1] != '\0')
		return B_BAD_DATA;
	// Up to B_MIME_TYPE_LENGTH bytes are copied, so the caller's buffer needs that much room. On
	// failure it is left untouched.
	memcpy(type, value, size_t(got));
	return B_OK;
}

status_t
BNodeInfo::SetType(const char* type)
{
	if (fCStatus != B_OK)
		return B_NO_INIT;
	if (type == NULL) {
		status_t status = fNode->RemoveAttr(kTypeAttribute);
		return status == B_ENTRY_NOT_FOUND ? B_OK : status;
	}
	// The length counts the NUL, so the longest type has B_MIME_TYPE_LENGTH - 1 characters.
	size_t length = strlen(type) + 1;
	if (length > B_MIME_TYPE_LENGTH)
		return B_BAD_VALUE;
	ssize_t put = fNode->WriteAttr(kTypeAttribute, B_MIME_STRING_TYPE, 0, type, length);
	return put < 0 ? status_t(put) : B_OK;
}

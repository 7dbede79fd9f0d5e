// What the Tracker knows of a node: its type and its icons.
#ifndef _NODE_INFO_H
#define _NODE_INFO_H

#include <Mime.h>
#include <SupportDefs.h>

class BBitmap;
class BNode;

class BNodeInfo {
public:
	BNodeInfo();
	explicit BNodeInfo(BNode* node);
	virtual ~BNodeInfo();

	status_t InitCheck() const;
	status_t SetTo(BNode* node);

	// The node's own icon of that size into a bitmap of the same size in B_CMAP8;
	// B_ENTRY_NOT_FOUND when the node has none, B_BAD_VALUE for a bitmap that does not fit.
	virtual status_t GetIcon(BBitmap* icon, icon_size which = B_LARGE_ICON) const;
	virtual status_t SetIcon(const BBitmap* icon, icon_size which = B_LARGE_ICON);
	// The icon the Tracker shows for the node: its own icon.
	status_t GetTrackerIcon(BBitmap* icon, icon_size which = B_LARGE_ICON) const;

	virtual status_t GetType(char* type) const;
	virtual status_t SetType(const char* type);

	BNodeInfo(const BNodeInfo&) = delete;
	BNodeInfo& operator=(const BNodeInfo&) = delete;

private:
	BNode* fNode;
	status_t fCStatus;
};

#endif // _NODE_INFO_H

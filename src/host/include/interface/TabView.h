// Tabs: a row of labelled tabs over a box that shows the selected tab's page.
#ifndef _TAB_VIEW_H
#define _TAB_VIEW_H

#include <Archivable.h>
#include <View.h>

#include <vector>

class BTabView;

enum button_width { B_WIDTH_AS_USUAL, B_WIDTH_FROM_WIDEST, B_WIDTH_FROM_LABEL };

enum tab_position { B_TAB_FIRST = 999, B_TAB_FRONT, B_TAB_ANY };

// One tab: a label and a page view. Once added, the page belongs to the tab view's container.
class BTab : public BArchivable {
public:
	BTab(BView* contentsView = NULL);
	// A tab without a page, labelled with the archive's "_label".
	BTab(BMessage* archive);
	// Deletes the page only when it belongs to no view tree.
	virtual ~BTab();

	const char* Label() const;
	virtual void SetLabel(const char* label);

	bool IsSelected() const;
	// Shows the page inside owner (the container), adding it there first if need be.
	virtual void Select(BView* owner);
	virtual void Deselect();

	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;

	virtual void SetView(BView* view);
	BView* View() const;

	virtual void DrawLabel(BView* owner, BRect frame);
	virtual void DrawTab(BView* owner, BRect frame, tab_position position, bool full = true);

	BTab(const BTab&) = delete;
	BTab& operator=(const BTab&) = delete;

private:
	friend class BTabView;

	BTabView* fTabView;
	BView* fView;
	char* fLabel;
	bool fSelected;
	bool fEnabled;
};

class BTabView : public BView {
public:
	BTabView(BRect frame, const char* name, button_width width = B_WIDTH_AS_USUAL,
		uint32 resizingMode = B_FOLLOW_ALL,
		uint32 flags
		= B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE_JUMP | B_FRAME_EVENTS | B_NAVIGABLE);
	// Deletes the tabs; the pages go with the container, a child like any other.
	virtual ~BTabView();

	virtual void Draw(BRect updateRect);
	virtual void FrameResized(float newWidth, float newHeight);
	// Draws the row of tabs and returns the selected tab's frame.
	virtual BRect DrawTabs();
	virtual void DrawBox(BRect selectedTabFrame);
	virtual BRect TabFrame(int32 index) const;

	// A click on an enabled tab selects it.
	virtual void MouseDown(BPoint where);
	// With the focus, left and right select the neighbouring tabs.
	virtual void KeyDown(const char* bytes, int32 numBytes);

	// The first tab added is selected; a page joins the container hidden unless selected.
	virtual void AddTab(BView* target, BTab* tab = NULL);
	// The tab and its page leave the tab view; the caller owns the tab (and through it the page).
	virtual BTab* RemoveTab(int32 index);
	virtual BTab* TabAt(int32 index) const;
	int32 CountTabs() const;
	BView* ViewForTab(int32 index) const;

	virtual void Select(int32 index);
	int32 Selection() const;

	virtual void SetTabWidth(button_width width);
	button_width TabWidth() const;
	virtual void SetTabHeight(float height);
	float TabHeight() const;

	// The view that holds the pages: the box below the row of tabs. It has no colour of its own,
	// so that the box shows through around the pages.
	BView* ContainerView() const;

private:
	friend class BTab;

	void layoutContainer();

	BView* fContainerView;
	std::vector<BTab*> fTabs;
	int32 fSelection;
	button_width fTabWidthSetting;
	float fTabHeight;
};

#endif // _TAB_VIEW_H

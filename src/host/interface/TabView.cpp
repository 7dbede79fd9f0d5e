// Tabs over a box: the tab view draws the row and the box's edges; the pages live in a container
// that covers the box and shows only the selected tab's page.
#include <TabView.h>

#include <Font.h>
#include <Message.h>
#include <Window.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdlib.h>
#include <string.h>

namespace {

const float kTabsLeft = 6;
const float kUsualTabWidth = 100;
const float kLabelPadding = 20;
const float kTabHeightPadding = 8;
const float kUnselectedTabDrop = 3;

const rgb_color kLightEdge = {255, 255, 255, 255};
const rgb_color kDarkEdge = {96, 96, 96, 255};
const rgb_color kLabelColor = {0, 0, 0, 255};
const rgb_color kDisabledLabelColor = {128, 128, 128, 255};

rgb_color
darker(rgb_color color)
{
	// Stops at zero instead of wrapping round: 216 becomes 192, and 10 becomes 0.
	auto down = [](uint8 channel) { return uint8(channel > 24 ? channel - 24 : 0); };
	return rgb_color{down(color.red), down(color.green), down(color.blue), color.alpha};
}

} // namespace

// #pragma mark - BTab

BTab::BTab(BView* contentsView) :
	fTabView(NULL),
	fView(contentsView),
	fLabel(NULL),
	fSelected(false),
	fEnabled(true)
{
}

BTab::BTab(BMessage* archive) :
	BArchivable(archive),
	fTabView(NULL),
	fView(NULL),
	fLabel(NULL),
	fSelected(false),
	fEnabled(true)
{
	const char* label;
	if (archive != NULL && archive->FindString("_label", &label) == B_OK)
		SetLabel(label);
}

BTab::~BTab()
{
	// A page with a parent belongs to that parent, so the tab deletes it only while it hangs in no
	// view tree. RemoveTab() detaches the page, so deleting the returned tab then takes the page
	// along.
	if (fView != NULL && fView->Parent() == NULL && fView->Window() == NULL)
		delete fView;
	free(fLabel);
}

const char*
BTab::Label() const
{
	return fLabel;
}

void
BTab::SetLabel(const char* label)
{
	free(fLabel);
	fLabel = label != NULL ? strdup(label) : NULL;
	if (fTabView != NULL)
		fTabView->Invalidate();
}

bool
BTab::IsSelected() const
{
	return fSelected;
}

// The tab counts as selected even without a page. A page set through SetView() may have no parent
// or another one, so it is moved into owner before it is shown.
void
BTab::Select(BView* owner)
{
	fSelected = true;
	if (fView == NULL)
		return;
	if (owner != NULL && fView->Parent() != owner) {
		fView->RemoveSelf();
		owner->AddChild(fView);
	}
	fView->Show();
}

void
BTab::Deselect()
{
	fSelected = false;
	if (fView != NULL)
		fView->Hide();
}

void
BTab::SetEnabled(bool enabled)
{
	fEnabled = enabled;
	if (fTabView != NULL)
		fTabView->Invalidate();
}

bool
BTab::IsEnabled() const
{
	return fEnabled;
}

void
BTab::SetView(BView* view)
{
	// Only the pointer changes here; Select() puts the page into the container when the tab is
	// next selected.
	fView = view;
}

BView*
BTab::View() const
{
	return fView;
}

void
BTab::DrawLabel(BView* owner, BRect frame)
{
	if (fLabel == NULL || fLabel[0] == '\0')
		return;
	font_height height;
	owner->GetFontHeight(&height);
	float x = frame.left + (frame.Width() - owner->StringWidth(fLabel)) / 2;
	// Centres the text's height on the middle of the frame: on rows 3 to 27 with ascent 12 and
	// descent 4, the baseline is 15 + 4 = 19 and the text spans 7 to 23.
	float baseline
		= std::round((frame.top + frame.bottom) / 2 + (height.ascent - height.descent) / 2);
	owner->SetHighColor(fEnabled ? kLabelColor : kDisabledLabelColor);
	owner->DrawString(fLabel, BPoint(std::round(x), baseline));
}

// A front tab stands full height and opens into the box; the others sit a little lower, darker.
void
BTab::DrawTab(BView* owner, BRect frame, tab_position position, bool full)
{
	bool front = full && position == B_TAB_FRONT;
	BRect tab = frame;
	if (!front)
		tab.top += kUnselectedTabDrop;
	owner->SetHighColor(front ? owner->ViewColor() : darker(owner->ViewColor()));
	// The fill leaves the left, top and right edges to the lines below but includes the bottom
	// row, which is also the top row of the box.
	owner->FillRect(BRect(tab.left + 1, tab.top + 1, tab.right - 1, tab.bottom));
	owner->SetHighColor(kLightEdge);
	owner->StrokeLine(BPoint(tab.left, tab.bottom), BPoint(tab.left, tab.top));
	owner->StrokeLine(BPoint(tab.left, tab.top), BPoint(tab.right - 1, tab.top));
	owner->SetHighColor(kDarkEdge);
	owner->StrokeLine(BPoint(tab.right, tab.top + 1), BPoint(tab.right, tab.bottom));
	DrawLabel(owner, tab);
}

// #pragma mark - BTabView

BTabView::BTabView(
	BRect frame, const char* name, button_width width, uint32 resizingMode, uint32 flags) :
	BView(frame, name, resizingMode, flags),
	fContainerView(NULL),
	fSelection(-1),
	fTabWidthSetting(width),
	fTabHeight(0)
{
	font_height height;
	GetFontHeight(&height);
	fTabHeight = std::ceil(height.ascent + height.descent + height.leading) + kTabHeightPadding;

	BRect bounds = Bounds();
	// Held until AddChild has taken it: AddChild can fail to make room for it.
	std::unique_ptr<BView> container(new BView(BRect(0, fTabHeight, bounds.right, bounds.bottom),
		"view container", B_FOLLOW_ALL, B_WILL_DRAW));
	// The container lies over the box edges that the tab view draws, so it must not paint a
	// background across them.
	container->SetViewColor(B_TRANSPARENT_COLOR);
	AddChild(container.get());
	fContainerView = container.release();
}

BTabView::~BTabView()
{
	// At this point the pages in the container still have it as their parent, so ~BTab() leaves
	// them alone; they go with the container when the base class destroys its children.
	for (BTab* tab : fTabs) {
		tab->fTabView = NULL;
		delete tab;
	}
}

void
BTabView::layoutContainer()
{
	BRect bounds = Bounds();
	fContainerView->MoveTo(0, fTabHeight);
	fContainerView->ResizeTo(bounds.Width(), std::max(0.0f, bounds.Height() - fTabHeight));
}

void
BTabView::FrameResized(float, float)
{
	layoutContainer();
}

// Adds up the widths of the tabs before index, starting at x = 6. With the usual width, tab 0
// spans 6 to 106 and tab 1 spans 106 to 206, so neighbours share a column. Drawing and mouse input
// both use these frames, which keeps clicks in step with what is seen.
BRect
BTabView::TabFrame(int32 index) const
{
	if (index < 0 || size_t(index) >= fTabs.size())
		return BRect();
	auto widthOf = [this](const BTab* tab) {
		const char* label = tab->Label() != NULL ? tab->Label() : "";
		return std::ceil(StringWidth(label)) + kLabelPadding;
	};
	float widest = 0;
	if (fTabWidthSetting == B_WIDTH_FROM_WIDEST) {
		for (const BTab* tab : fTabs)
			widest = std::max(widest, widthOf(tab));
	}
	float left = kTabsLeft;
	float width = 0;
	for (int32 i = 0; i <= index; i++) {
		left += width;
		switch (fTabWidthSetting) {
			case B_WIDTH_FROM_WIDEST:
				width = widest;
				break;
			case B_WIDTH_FROM_LABEL:
				width = widthOf(fTabs[size_t(i)]);
				break;
			case B_WIDTH_AS_USUAL:
			default:
				width = kUsualTabWidth;
				break;
		}
	}
	return BRect(left, 0, left + width, fTabHeight);
}

void
BTabView::Draw(BRect)
{
	rgb_color high = HighColor();
	// The tabs go first: they fill down into the top row of the box, and DrawBox() then draws its
	// edge over that row except under the front tab.
	DrawBox(DrawTabs());
	SetHighColor(high);
}

BRect
BTabView::DrawTabs()
{
	for (size_t i = 0; i < fTabs.size(); i++) {
		if (int32(i) != fSelection)
			fTabs[i]->DrawTab(this, TabFrame(int32(i)), i == 0 ? B_TAB_FIRST : B_TAB_ANY, false);
	}
	// The front tab is drawn after the others, over the columns it shares with its neighbours.
	// With no selection, the invalid rectangle tells DrawBox() to leave its top edge closed.
	if (fSelection < 0)
		return BRect();
	BRect selected = TabFrame(fSelection);
	fTabs[size_t(fSelection)]->DrawTab(this, selected, B_TAB_FRONT, true);
	return selected;
}

// The box's top edge opens under the front tab.
void
BTabView::DrawBox(BRect selectedTabFrame)
{
	BRect bounds = Bounds();
	float top = fTabHeight;
	SetHighColor(kLightEdge);
	if (selectedTabFrame.IsValid()) {
		if (selectedTabFrame.left > bounds.left)
			StrokeLine(BPoint(bounds.left, top), BPoint(selectedTabFrame.left, top));
		if (selectedTabFrame.right < bounds.right - 1)
			StrokeLine(BPoint(selectedTabFrame.right, top), BPoint(bounds.right - 1, top));
	} else {
		StrokeLine(BPoint(bounds.left, top), BPoint(bounds.right - 1, top));
	}
	StrokeLine(BPoint(bounds.left, top), BPoint(bounds.left, bounds.bottom - 1));
	SetHighColor(kDarkEdge);
	StrokeLine(BPoint(bounds.left, bounds.bottom), BPoint(bounds.right, bounds.bottom));
	StrokeLine(BPoint(bounds.right, top), BPoint(bounds.right, bounds.bottom));
}

void
BTabView::MouseDown(BPoint where)
{
	for (size_t i = 0; i < fTabs.size(); i++) {
		// On a column shared by two tabs the left one is tested first. A disabled tab is passed
		// over, so a click on it ends up with the base class.
		if (fTabs[i]->IsEnabled() && TabFrame(int32(i)).Contains(where)) {
			Select(int32(i));
			return;
		}
	}
	BView::MouseDown(where);
}

void
BTabView::KeyDown(const char* bytes, int32 numBytes)
{
	if (bytes != NULL && numBytes > 0 && !fTabs.empty()) {
		int32 step = bytes[0] == B_LEFT_ARROW ? -1 : bytes[0] == B_RIGHT_ARROW ? 1 : 0;
		if (step != 0) {
			int32 count = int32(fTabs.size());
			// Skips disabled tabs and stops at either end without wrapping: from tab 1, with tab 2
			// disabled, the right arrow selects tab 3. The key counts as used even when no tab is
			// found.
			for (int32 index = fSelection + step; index >= 0 && index < count; index += step) {
				if (fTabs[size_t(index)]->IsEnabled()) {
					Select(index);
					break;
				}
			}
			return;
		}
	}
	BView::KeyDown(bytes, numBytes);
}

// Nothing changes when an allocation fails: the caller then still owns the page and the tab.
void
BTabView::AddTab(BView* target, BTab* tab)
{
	std::unique_ptr<BTab> made;
	if (tab == NULL) {
		made.reset(new BTab(target));
		tab = made.get();
	}
	// Makes room now so that push_back() needs no memory later, when the page is already in the
	// container.
	fTabs.reserve(fTabs.size() + 1);
	BView* page = target != NULL ? target : tab->View();
	bool first = fSelection < 0;
	if (page != NULL && page->Parent() != fContainerView) {
		if (!first)
			page->Hide();
		fContainerView->AddChild(page);
	}
	tab->SetView(page);
	fTabs.push_back(tab);
	made.release();
	tab->fTabView = this;
	// The first tab is selected at once, and RemoveTab() picks a successor, so between calls
	// fSelection is -1 only while there are no tabs.
	if (first) {
		fSelection = int32(fTabs.size()) - 1;
		tab->Select(fContainerView);
	} else {
		tab->Deselect();
	}
	Invalidate();
}

BTab*
BTabView::RemoveTab(int32 index)
{
	if (index < 0 || size_t(index) >= fTabs.size())
		return NULL;
	BTab* tab = fTabs[size_t(index)];
	fTabs.erase(fTabs.begin() + index);
	tab->fTabView = NULL;
	if (tab->View() != NULL) {
		tab->View()->RemoveSelf();
		tab->View()->Show();
	}
	bool wasSelected = index == fSelection;
	tab->fSelected = false;
	// The selected tab has moved down one place: removing tab 0 turns selection 2 into 1.
	if (index < fSelection)
		fSelection--;
	if (wasSelected) {
		// The old index no longer names the selected tab, and Select() would take it for no change
		// or read past the end of the list, so it is cleared first. The tab that moved into the
		// gap is chosen, or else the new last one: removing tab 2 of three selects tab 1.
		fSelection = -1;
		if (!fTabs.empty())
			Select(std::min(index, int32(fTabs.size()) - 1));
	}
	Invalidate();
	return tab;
}

BTab*
BTabView::TabAt(int32 index) const
{
	if (index < 0 || size_t(index) >= fTabs.size())
		return NULL;
	return fTabs[size_t(index)];
}

int32
BTabView::CountTabs() const
{
	return int32(fTabs.size());
}

BView*
BTabView::ViewForTab(int32 index) const
{
	BTab* tab = TabAt(index);
	return tab != NULL ? tab->View() : NULL;
}

void
BTabView::Select(int32 index)
{
	if (index < 0 || size_t(index) >= fTabs.size() || index == fSelection)
		return;
	if (fSelection >= 0)
		fTabs[size_t(fSelection)]->Deselect();
	fSelection = index;
	fTabs[size_t(index)]->Select(fContainerView);
	Invalidate();
}

int32
BTabView::Selection() const
{
	return fSelection;
}

void
BTabView::SetTabWidth(button_width width)
{
	fTabWidthSetting = width;
	Invalidate();
}

button_width
BTabView::TabWidth() const
{
	return fTabWidthSetting;
}

void
BTabView::SetTabHeight(float height)
{
	fTabHeight = std::max(0.0f, height);
	// The container begins where the tab row ends, so it has to move and resize with the new
	// height.
	layoutContainer();
	Invalidate();
}

float
BTabView::TabHeight() const
{
	return fTabHeight;
}

BView*
BTabView::ContainerView() const
{
	return fContainerView;
}

// Tabs: pages in the container, one shown at a time; selection by call, click and key; who
// deletes what; and what the window shows.
#include <Font.h>
#include <Message.h>
#include <TabView.h>
#include <Window.h>

#include "PanelWindow.h"

#include <gtest/gtest.h>

namespace {

using paneltest::inkBounds;
using paneltest::PanelWindow;
using paneltest::Picture;

// A page that says when it is gone.
class Page : public BView {
public:
	// The page keeps the pointer and writes through it only in its destructor, so the flag has to
	// start as false and still exist when the page goes.
	Page(BRect frame, const char* name, bool* deleted) :
		BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW),
		fDeleted(deleted)
	{
	}
	~Page() override { *fDeleted = true; }

private:
	// Belongs to the creator of the page; true means that the destructor has run.
	bool* fDeleted;
};

// Three tabs "One", "Two" and "Three" over pages of their own colour.
class ThreeTabs {
public:
	// Nothing here deletes the tab view or the pages: a test deletes the tab view itself or puts
	// it into a window.
	explicit ThreeTabs(BRect frame) :
		tabView(new BTabView(frame, "tabs", B_WIDTH_FROM_LABEL))
	{
		const char* labels[] = {"One", "Two", "Three"};
		const rgb_color colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
		// Five units are left free on each side of the container, so with a container of 0 to 299
		// across, the page lies from 5 to 294. The picture test counts the page's pixels exactly
		// and so needs the whole page uncovered.
		BRect page = tabView->ContainerView()->Bounds().InsetByCopy(5, 5);
		for (int i = 0; i < 3; i++) {
			pages[i] = new Page(page, labels[i], &deleted[i]);
			pages[i]->SetViewColor(colours[i]);
			// The tab goes in empty, with neither page nor label. AddTab() joins it to the page,
			// and since tabs append, TabAt(i) is then the tab just added and can be given its
			// label.
			tabView->AddTab(pages[i], new BTab());
			tabView->TabAt(i)->SetLabel(labels[i]);
		}
	}

	BTabView* tabView;
	Page* pages[3];
	// Indexed like pages. The flags live outside the views, so a test can read them after the
	// views are gone.
	bool deleted[3] = {false, false, false};
};

TEST(TabView, FirstTabIsSelectedAndOnlyItsPageShows)
{
	ThreeTabs tabs(BRect(0, 0, 299, 199));
	BTabView* tabView = tabs.tabView;
	ASSERT_EQ(tabView->CountTabs(), 3);
	EXPECT_EQ(tabView->Selection(), 0);
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(tabs.pages[i]->Parent(), tabView->ContainerView());
		EXPECT_EQ(tabView->ViewForTab(i), tabs.pages[i]);
		EXPECT_EQ(tabView->TabAt(i)->View(), tabs.pages[i]);
		// Nothing has called Select() yet: adding the first tab selected it, and adding two more
		// did not move the selection.
		EXPECT_EQ(tabView->TabAt(i)->IsSelected(), i == 0);
		EXPECT_EQ(tabs.pages[i]->IsHidden(), i != 0);
	}
	EXPECT_STREQ(tabView->TabAt(2)->Label(), "Three");
	// Indices run from 0 to 2; one past either end gives NULL.
	EXPECT_EQ(tabView->TabAt(3), nullptr);
	EXPECT_EQ(tabView->TabAt(-1), nullptr);

	tabView->Select(2);
	EXPECT_EQ(tabView->Selection(), 2);
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(tabView->TabAt(i)->IsSelected(), i == 2);
		EXPECT_EQ(tabs.pages[i]->IsHidden(), i != 2);
	}
	// An index without a tab is ignored and not clamped: clamping 7 would go unnoticed here, but
	// clamping -1 would select 0.
	tabView->Select(7);
	tabView->Select(-1);
	EXPECT_EQ(tabView->Selection(), 2);
	delete tabView;
}

TEST(TabView, TabsSitInARowAboveTheContainer)
{
	ThreeTabs tabs(BRect(0, 0, 299, 199));
	BTabView* tabView = tabs.tabView;
	font_height height;
	tabView->GetFontHeight(&height);
	float tabHeight = tabView->TabHeight();
	EXPECT_GT(tabHeight, height.ascent + height.descent);
	// The container begins at the very coordinate where the tabs end, and reaches to the tab
	// view's right and bottom edges.
	EXPECT_EQ(tabView->ContainerView()->Frame(), BRect(0, tabHeight, 299, 199));
	for (int i = 0; i < 3; i++) {
		BRect frame = tabView->TabFrame(i);
		EXPECT_EQ(frame.top, 0);
		EXPECT_EQ(frame.bottom, tabHeight);
		EXPECT_GE(frame.Width(), tabView->StringWidth(tabView->TabAt(i)->Label()));
		// Neighbours share an edge coordinate, so there is neither a gap nor an overlap to account
		// for when a point is matched to a tab.
		if (i > 0) {
			EXPECT_EQ(frame.left, tabView->TabFrame(i - 1).right);
		}
	}
	// An index past the last tab gives an invalid rectangle rather than the frame of the last one.
	EXPECT_FALSE(tabView->TabFrame(3).IsValid());

	// "Three" is the widest label; from the widest, every tab is as wide as it.
	tabView->SetTabWidth(B_WIDTH_FROM_WIDEST);
	EXPECT_EQ(tabView->TabFrame(0).Width(), tabView->TabFrame(2).Width());
	EXPECT_GT(tabView->TabFrame(0).Width(), tabView->StringWidth("Three"));
	tabView->SetTabWidth(B_WIDTH_AS_USUAL);
	// With the usual width the label no longer counts, so "One" and "Two" get equal tabs.
	EXPECT_EQ(tabView->TabFrame(0).Width(), tabView->TabFrame(1).Width());

	// A new height moves only the container's top edge; the bottom stays at 199, so the container
	// shrinks to make room.
	tabView->SetTabHeight(40);
	EXPECT_EQ(tabView->ContainerView()->Frame(), BRect(0, 40, 299, 199));
	delete tabView;
}

TEST(TabView, PagesAndTabsGoWithTheTabView)
{
	ThreeTabs tabs(BRect(0, 0, 299, 199));
	delete tabs.tabView;
	for (bool deleted : tabs.deleted)
		EXPECT_TRUE(deleted);
}

TEST(TabView, RemovedTabTakesItsPageAlong)
{
	ThreeTabs tabs(BRect(0, 0, 299, 199));
	BTabView* tabView = tabs.tabView;
	// Tab 1 is selected first so that the removal hits the shown page and the selection has to
	// pass on.
	tabView->Select(1);
	BTab* removed = tabView->RemoveTab(1);
	ASSERT_NE(removed, nullptr);
	EXPECT_EQ(removed->View(), tabs.pages[1]);
	EXPECT_EQ(tabs.pages[1]->Parent(), nullptr);
	// A view without a parent is hidden only by its own Hide() calls, so this shows that none is
	// left on the page and it would be visible in a new parent.
	EXPECT_FALSE(tabs.pages[1]->IsHidden());
	EXPECT_EQ(tabView->CountTabs(), 2);
	// The tab after it moved into its place and took the selection.
	EXPECT_EQ(tabView->Selection(), 1);
	EXPECT_EQ(tabView->ViewForTab(1), tabs.pages[2]);
	EXPECT_FALSE(tabs.pages[2]->IsHidden());
	EXPECT_EQ(tabView->RemoveTab(5), nullptr);

	// RemoveTab() hands the tab to the caller. Deleting it deletes its page, while the pages still
	// in the tab view stay until that view is deleted.
	delete removed;
	EXPECT_TRUE(tabs.deleted[1]);
	EXPECT_FALSE(tabs.deleted[0]);
	delete tabView;
	EXPECT_TRUE(tabs.deleted[0]);
	EXPECT_TRUE(tabs.deleted[2]);
}

TEST(TabView, AddTabWithoutATabMakesOne)
{
	BTabView tabView(BRect(0, 0, 199, 99), "tabs");
	bool deleted = false;
	Page* page = new Page(BRect(0, 0, 49, 49), "page", &deleted);
	tabView.AddTab(page);
	ASSERT_EQ(tabView.CountTabs(), 1);
	EXPECT_EQ(tabView.TabAt(0)->View(), page);
	// The view's name, "page", is not taken as the label; a tab made this way has none until one
	// is set.
	EXPECT_EQ(tabView.TabAt(0)->Label(), nullptr);
}

TEST(Tab, WithoutAParentDeletesItsPage)
{
	bool deleted = false;
	// The tab never joins a tab view, so it alone is responsible for the page it was given.
	BTab* tab = new BTab(new Page(BRect(0, 0, 9, 9), "page", &deleted));
	delete tab;
	EXPECT_TRUE(deleted);
}

// A tab made from an archive has its label and no page yet; its archive names its class.
TEST(Tab, MadeFromAnArchiveTakesItsLabel)
{
	BMessage archive;
	archive.AddString("_label", "Config");
	BTab tab(&archive);
	EXPECT_STREQ(tab.Label(), "Config");
	EXPECT_EQ(tab.View(), nullptr);

	BMessage into;
	ASSERT_EQ(tab.Archive(&into), B_OK);
	const char* name = NULL;
	ASSERT_EQ(into.FindString("class", &name), B_OK);
	EXPECT_STREQ(name, "BTab");
	// Naming the class is not enough for Instantiate(): it gives NULL for this archive.
	EXPECT_EQ(BArchivable::Instantiate(&into), nullptr);
}

// The tabs in a shown window over a host view.
class TabWindow : public testing::Test {
protected:
	// The tab view is added under the window's lock and before the window shows. If show() fails,
	// the fatal assertion in SetUp() keeps the test body from running.
	void SetUp() override
	{
		BWindow* window = fWindow.window();
		window->Lock();
		fWindow.host()->AddChild(fTabs.tabView);
		window->Unlock();
		ASSERT_TRUE(fWindow.show());
	}

	// TabFrame() is in the tab view's coordinates but clicks go to the window's. A frame from (40,
	// 0) to (80, 20) gives (60, 10), which is then converted.
	BPoint tabCentre(int32 index)
	{
		BRect frame = fTabs.tabView->TabFrame(index);
		return fTabs.tabView->ConvertToWindow(
			BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
	}

	// The value is copied while the window is locked, so it can be compared after the lock is
	// released.
	int32 selection()
	{
		fWindow.window()->Lock();
		int32 selected = fTabs.tabView->Selection();
		fWindow.window()->Unlock();
		return selected;
	}

	PanelWindow fWindow{BRect(0, 0, 299, 199)};
	ThreeTabs fTabs{BRect(0, 0, 299, 199)};
};

TEST_F(TabWindow, ClickOnATabSelectsIt)
{
	fWindow.click(tabCentre(2));
	ASSERT_TRUE(fWindow.settle());
	EXPECT_EQ(selection(), 2);
	fWindow.click(tabCentre(1));
	ASSERT_TRUE(fWindow.settle());
	EXPECT_EQ(selection(), 1);
	// Right of the last tab is no tab.
	BRect last = fTabs.tabView->TabFrame(2);
	// This is 20 units past the last tab's right edge, at half its height. Tab 1 is selected, so
	// taking the nearest tab instead would show up as 2.
	fWindow.click(fTabs.tabView->ConvertToWindow(BPoint(last.right + 20, last.bottom / 2)));
	ASSERT_TRUE(fWindow.settle());
	EXPECT_EQ(selection(), 1);

	fWindow.window()->Lock();
	fTabs.tabView->TabAt(0)->SetEnabled(false);
	fWindow.window()->Unlock();
	fWindow.click(tabCentre(0));
	ASSERT_TRUE(fWindow.settle());
	EXPECT_EQ(selection(), 1);
}

TEST_F(TabWindow, ArrowKeysStepToTheNeighbours)
{
	fWindow.window()->Lock();
	// Key presses go to the view with the focus, so the tab view must have it before the first
	// arrow.
	fTabs.tabView->MakeFocus(true);
	// With tab 1 disabled, a step right from 0 has to pass over it to 2, and the step left from 2
	// has to come back to 0.
	fTabs.tabView->TabAt(1)->SetEnabled(false);
	fWindow.window()->Unlock();
	fWindow.press(B_RIGHT_ARROW);
	ASSERT_TRUE(fWindow.settle());
	EXPECT_EQ(selection(), 2);
	// Tab 2 is the last one, so a further step right stays there and does not wrap round to 0.
	fWindow.press(B_RIGHT_ARROW);
	ASSERT_TRUE(fWindow.settle());
	EXPECT_EQ(selection(), 2);
	fWindow.press(B_LEFT_ARROW);
	ASSERT_TRUE(fWindow.settle());
	EXPECT_EQ(selection(), 0);
}

// What a person sees: the selected page's colour fills the box's inside and no other page's
// colour shows; each tab's label is inked within the tab.
TEST_F(TabWindow, ShowsTheSelectedPageAndTheLabels)
{
	// These must match the colours in ThreeTabs, index for index, because pixels are compared for
	// exact equality.
	const rgb_color colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
	// The first round selects what is already selected; the next two jump to the end and step
	// back, so a page left over from the round before would be counted.
	for (int32 selected : {0, 2, 1}) {
		fWindow.window()->Lock();
		fTabs.tabView->Select(selected);
		BRect page = fTabs.pages[selected]->ConvertToWindow(fTabs.pages[selected]->Bounds());
		fWindow.window()->Unlock();
		fWindow.render();
		Picture picture = fWindow.picture();
		int counts[3] = {0, 0, 0};
		for (int32 y = 0; y < picture.height(); y++) {
			for (int32 x = 0; x < picture.width(); x++) {
				// Each comparison adds 0 or 1. Pixels blended from two colours match none of the
				// three.
				for (int i = 0; i < 3; i++)
					counts[i] += picture.at(x, y) == colours[i];
			}
		}
		for (int i = 0; i < 3; i++) {
			// Rectangle edges are inclusive: a page from 5 to 294 has an IntegerWidth() of 289 but
			// covers 290 columns.
			int32 area = (page.IntegerWidth() + 1) * (page.IntegerHeight() + 1);
			EXPECT_EQ(counts[i], i == selected ? area : 0)
				<< "page " << i << " with " << selected << " selected";
		}

		for (int32 i = 0; i < 3; i++) {
			BRect label = fTabs.tabView->ConvertToWindow(fTabs.tabView->TabFrame(i));
			// Cuts the tab's edges off, so that lines drawn there are not taken for ink of the
			// label.
			label.InsetBy(3, 5);
			BRect ink = inkBounds(picture, label);
			ASSERT_TRUE(ink.IsValid()) << "tab " << i;
			float width = fTabs.tabView->StringWidth(fTabs.tabView->TabAt(i)->Label());
			// Ink in columns 10 to 29 has a Width() of 19 but is 20 pixels wide. The tolerance of
			// 3 allows for the blank space that glyphs keep at their sides.
			EXPECT_NEAR(ink.Width() + 1, width, 3) << "tab " << i;
			EXPECT_NEAR((ink.left + ink.right) / 2, (label.left + label.right) / 2, 2);
		}
	}
}

} // namespace

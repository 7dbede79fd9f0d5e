// The views StartConfig builds, found the way a host would see them: by their place in the tree.
#ifndef KIV_TESTS_PANEL_VIEWS_H
#define KIV_TESTS_PANEL_VIEWS_H

#include "Kiv_Tunnel.h"

#include <Slider.h>
#include <TabView.h>
#include <TextView.h>

// The panel's views under a host view, by their place in the tree; NULL where the tree differs.
struct PanelViews {
	Kiv_SSConfigView* panel = NULL;
	BTabView* tabs = NULL;
	BTextView* credits = NULL;
	BView* page = NULL;
	BSlider* slider = NULL;

	// The panel at that place among the host's children; by default the one added last.
	static PanelViews of(BView* host, int32 index = -1)
	{
		PanelViews views;
		if (index < 0)
			index = host->CountChildren() - 1;
		views.panel = dynamic_cast<Kiv_SSConfigView*>(host->ChildAt(index));
		if (views.panel == NULL || views.panel->CountChildren() != 1)
			return views;
		views.tabs = dynamic_cast<BTabView*>(views.panel->ChildAt(0));
		if (views.tabs == NULL || views.tabs->CountTabs() != 2)
			return views;
		views.credits = dynamic_cast<BTextView*>(views.tabs->ViewForTab(0));
		views.page = views.tabs->ViewForTab(1);
		if (views.page != NULL && views.page->CountChildren() == 1)
			views.slider = dynamic_cast<BSlider*>(views.page->ChildAt(0));
		return views;
	}

	bool complete() const
	{
		return panel != NULL && tabs != NULL && credits != NULL && page != NULL && slider != NULL;
	}
};

#endif // KIV_TESTS_PANEL_VIEWS_H

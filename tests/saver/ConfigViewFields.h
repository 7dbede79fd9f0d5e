// The panel's two fields, and the views StartConfig builds, found the way a host would see them.
#ifndef KIV_TESTS_CONFIG_VIEW_INSPECTOR_H
#define KIV_TESTS_CONFIG_VIEW_INSPECTOR_H

#include "Kiv_Tunnel.h"

#include <Slider.h>
#include <TabView.h>
#include <TextView.h>

struct Kiv_SSConfigViewInspector {
	const Kiv_SSConfigView& panel;

	explicit Kiv_SSConfigViewInspector(const Kiv_SSConfigView& p) :
		panel(p)
	{
	}

	Kiv_SS* saver() const { return panel.fSaver; }
	BSlider* slider() const { return panel.fSpeedSlider; }
};

// The panel's views under a host view, by their place in the tree; NULL where the tree differs.
struct PanelViews {
	Kiv_SSConfigView* panel = NULL;
	BTabView* tabs = NULL;
	BTextView* credits = NULL;
	BView* page = NULL;
	BSlider* slider = NULL;

	// The panel added last to the host.
	static PanelViews of(BView* host)
	{
		PanelViews views;
		int32 count = host->CountChildren();
		views.panel = count > 0 ? dynamic_cast<Kiv_SSConfigView*>(host->ChildAt(count - 1)) : NULL;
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

#endif

// A second add-on for the host's tests, unlike the tunnel in every setting: it fills the view
// with one grey whose level its state entry "level" holds (half as bright with "dim" set), and
// its panel is one tab, "Look", with the slider "level" and the switch "dim".
#include <Autolock.h>
#include <Locker.h>
#include <Message.h>
#include <Control.h>
#include <ScreenSaver.h>
#include <Slider.h>
#include <TabView.h>
#include <View.h>

#include <atomic>

namespace {

const int32 kDefaultLevel = 128;
const int32 kDarkest = 0;
const int32 kBrightest = 255;
const uint32 kMsgLevel = 'levl';
const uint32 kMsgDim = 'dim ';

class SolidColour : public BScreenSaver, public BLocker {
public:
	SolidColour(BMessage* state, image_id image) :
		BScreenSaver(state, image),
		fLevel(kDefaultLevel),
		fDim(false)
	{
		int32 level;
		if (state != NULL && state->FindInt32("level", &level) == B_OK)
			fLevel = level;
		bool dim;
		if (state != NULL && state->FindBool("dim", &dim) == B_OK)
			fDim = dim;
	}

	status_t SaveState(BMessage* into) const override
	{
		into->AddInt32("level", fLevel);
		into->AddBool("dim", fDim.load());
		return B_OK;
	}

	void StartConfig(BView* view) override;

	status_t StartSaver(BView*, bool) override
	{
		SetTickSize(10000);
		return B_OK;
	}

	void Draw(BView* view, int32) override
	{
		int32 level = fLevel.load();
		level = level < kDarkest ? kDarkest : level > kBrightest ? kBrightest : level;
		const uchar grey = uchar(fDim.load() ? level / 2 : level);
		view->SetHighColor(grey, grey, grey);
		view->FillRect(view->Bounds());
	}

	std::atomic<int32> fLevel;
	std::atomic<bool> fDim;
};

// An on/off control (the kits have no check box): a box, filled when on; a click turns it over.
class DimSwitch : public BControl {
public:
	DimSwitch(BRect frame, bool on) :
		BControl(
			frame, "dim", "Dim", new BMessage(kMsgDim), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW)
	{
		SetValue(on ? B_CONTROL_ON : B_CONTROL_OFF);
	}

	void Draw(BRect) override
	{
		SetHighColor(0, 0, 0);
		StrokeRect(Bounds());
		if (Value() == B_CONTROL_ON) {
			BRect inside = Bounds();
			inside.InsetBy(3, 3);
			FillRect(inside);
		}
	}

	void MouseDown(BPoint) override
	{
		SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
		Invoke();
	}
};

class LookPanel : public BView {
public:
	LookPanel(BRect frame, SolidColour* saver) :
		BView(frame, "", B_FOLLOW_ALL, B_WILL_DRAW),
		fSaver(saver)
	{
		BTabView* tabs = new BTabView(Bounds(), "tabs");
		BRect page = Bounds();
		page.InsetBy(5, 5);
		page.bottom -= tabs->TabHeight();
		BView* look = new BView(page, "look", B_FOLLOW_ALL, B_WILL_DRAW);
		BRect bar = look->Bounds();
		bar.InsetBy(5, 10);
		bar.bottom = bar.top + 40;
		fSlider
			= new BSlider(bar, "level", "Level:", new BMessage(kMsgLevel), kDarkest, kBrightest);
		fSlider->SetValue(fSaver->fLevel.load());
		look->AddChild(fSlider);
		fDim = new DimSwitch(BRect(10, bar.bottom + 10, 24, bar.bottom + 24), fSaver->fDim);
		look->AddChild(fDim);
		BTab* tab = new BTab();
		tabs->AddTab(look, tab);
		tab->SetLabel("Look");
		AddChild(tabs);
	}

	void AttachedToWindow() override
	{
		fSlider->SetTarget(this);
		fDim->SetTarget(this);
	}

	void MessageReceived(BMessage* message) override
	{
		BAutolock lock(fSaver);
		if (message->what == kMsgLevel)
			fSaver->fLevel = fSlider->Value();
		else if (message->what == kMsgDim)
			fSaver->fDim = fDim->Value() == B_CONTROL_ON;
		else
			BView::MessageReceived(message);
	}

private:
	SolidColour* fSaver;
	BSlider* fSlider;
	DimSwitch* fDim;
};

void
SolidColour::StartConfig(BView* view)
{
	view->AddChild(new LookPanel(view->Bounds(), this));
}

} // namespace

extern "C" _EXPORT BScreenSaver*
instantiate_screen_saver(BMessage* state, image_id image)
{
	return new SolidColour(state, image);
}

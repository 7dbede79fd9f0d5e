// The settings panel: a "Credits" tab with the title and the author, and a "Config" tab whose
// slider hands the speed to the saver.
#include "Kiv_Tunnel.h"

#include <Autolock.h>
#include <Font.h>
#include <Message.h>
#include <Slider.h>
#include <TabView.h>
#include <TextView.h>

#include <cstring>
#include <memory>

namespace {

const char* TITLE = "\nKiv Tunnel v1.0\n";
const char* CREDITS = "by Ilse Marrowgate\n"
					  "\n"
					  "ilse.marrowgate@example.org\n"
					  "http://www.example.org/~marrowgate/";

const rgb_color kPanelGrey = {216, 216, 216, 0};
const rgb_color kSliderFill = {0, 0, 255, 255};

const uint32 kTabViewFlags
	= B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE_JUMP | B_FRAME_EVENTS | B_NAVIGABLE;
const int32 kSlowest = 1;
const int32 kFastest = 8;
// One hash mark per speed, though a slider shows none until told where; the key increment stays
// 1, since at 8 one arrow press would jump from end to end.
const int32 kHashMarks = 8;
const float kSliderTop = 40;
const float kSliderBottom = 90;

void
insertText(BTextView* view, const BFont* base, float size, const char* text)
{
	BFont font(base);
	font.SetSize(size);
	view->SetFontAndColor(&font, B_FONT_ALL, NULL);
	view->Insert(text, int32(strlen(text)), NULL);
}

} // namespace

void
Kiv_SS::StartConfig(BView* view)
{
	// Held until the host's view has taken it: AddChild can fail to make room for it.
	std::unique_ptr<Kiv_SSConfigView> panel(new Kiv_SSConfigView(view->Bounds(), this));
	view->AddChild(panel.get());
	panel.release();
}

// Each view is held here until its parent takes it, so that a failed allocation part-way leaks
// nothing; the panel joins the host's view only after the constructor has returned.
Kiv_SSConfigView::Kiv_SSConfigView(BRect frame, Kiv_SS* saver) :
	BView(frame, "", B_FOLLOW_NONE, B_WILL_DRAW),
	fSaver(saver),
	fSpeedSlider(NULL)
{
	std::unique_ptr<BTabView> tabView(
		new BTabView(frame, "tab_view", B_WIDTH_AS_USUAL, B_FOLLOW_ALL, kTabViewFlags));
	tabView->SetViewColor(kPanelGrey);

	BRect content = frame;
	content.InsetBy(5, 5);
	content.bottom -= tabView->TabHeight();

	std::unique_ptr<BTextView> credits(
		new BTextView(content, "credits", content, B_FOLLOW_NONE, B_WILL_DRAW));
	credits->MakeEditable(false);
	credits->SetStylable(true);
	credits->MakeSelectable(false);
	credits->SetAlignment(B_ALIGN_CENTER);
	credits->SetViewColor(kPanelGrey);
	insertText(credits.get(), be_bold_font, 20, TITLE);
	insertText(credits.get(), be_plain_font, 14, CREDITS);

	std::unique_ptr<BTab> creditsTab(new BTab());
	tabView->AddTab(credits.get(), creditsTab.get());
	credits.release();
	creditsTab.release()->SetLabel("Credits");

	std::unique_ptr<BView> configPage(new BView(content, "", B_FOLLOW_NONE, B_WILL_DRAW));
	configPage->SetViewColor(kPanelGrey);
	std::unique_ptr<BTab> configTab(new BTab());
	BView* page = configPage.get();
	tabView->AddTab(configPage.get(), configTab.get());
	configPage.release();
	configTab.release()->SetLabel("Config");

	BRect sliderFrame = page->Bounds();
	sliderFrame.InsetBySelf(5, 0);
	sliderFrame.top = kSliderTop;
	sliderFrame.bottom = kSliderBottom;

	std::unique_ptr<BMessage> message(new BMessage(kMsgSpeed));
	std::unique_ptr<BSlider> slider(new BSlider(sliderFrame, "speed", "Speed:", message.get(),
		kSlowest, kFastest, B_TRIANGLE_THUMB, B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW | B_NAVIGABLE));
	message.release();
	fSpeedSlider = slider.get();
	fSpeedSlider->SetHashMarkCount(kHashMarks);
	fSpeedSlider->UseFillColor(true, &kSliderFill);
	// Whatever the saver holds: the slider shows a speed outside its range at the nearer end.
	fSpeedSlider->SetValue(fSaver->fSpeed.load(std::memory_order_relaxed));

	page->AddChild(slider.get());
	slider.release();
	AddChild(tabView.get());
	tabView.release();
}

Kiv_SSConfigView::~Kiv_SSConfigView()
{
}

void
Kiv_SSConfigView::MessageReceived(BMessage* message)
{
	if (message->what != kMsgSpeed) {
		BView::MessageReceived(message);
		return;
	}
	BAutolock lock(fSaver);
	fSaver->fSpeed.store(fSpeedSlider->Value(), std::memory_order_relaxed);
}

void
Kiv_SSConfigView::AttachedToWindow()
{
	if (Parent() != NULL)
		SetViewColor(Parent()->ViewColor());
	fSpeedSlider->SetTarget(this);
}

// The settings panel: the views StartConfig builds, the credits, the slider's first value, and
// the speed handler, called directly and through a shown window.
#include "PanelViews.h"
#include "SaverProbe.h"

#include <Autolock.h>
#include <Font.h>
#include <Message.h>

#include "PanelWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using paneltest::PanelWindow;

const rgb_color kPanelGrey = {216, 216, 216, 0};
const rgb_color kSliderFill = {0, 0, 255, 255};
const char* const kTitle = "\nKiv Tunnel v1.0\n";

BMessage
stateWithSpeed(int32 speed)
{
	BMessage state;
	state.AddInt32("speed", speed);
	return state;
}

// A host view that keeps the codes of the messages that reach it.
class HostView : public BView {
public:
	explicit HostView(BRect bounds) :
		BView(bounds, "host", B_FOLLOW_ALL, B_WILL_DRAW)
	{
	}

	void MessageReceived(BMessage* message) override { codes.push_back(message->what); }

	std::vector<uint32> codes;
};

struct HostSize {
	const char* what;
	BRect bounds;
	BRect slider; // the slider's frame in the Config page
};

class PanelGeometry : public testing::TestWithParam<HostSize> {};

TEST_P(PanelGeometry, FollowsTheHostsBounds)
{
	const HostSize& size = GetParam();
	Kiv_SS saver(NULL, 0);
	BView host(size.bounds, "host", B_FOLLOW_NONE, B_WILL_DRAW);
	saver.StartConfig(&host);
	ASSERT_EQ(host.CountChildren(), 1);
	PanelViews views = PanelViews::of(&host);
	ASSERT_TRUE(views.complete());

	EXPECT_EQ(views.panel->Frame(), size.bounds);
	EXPECT_STREQ(views.panel->Name(), "");

	BTabView* tabs = views.tabs;
	EXPECT_EQ(tabs->Frame(), size.bounds);
	EXPECT_STREQ(tabs->Name(), "tab_view");
	EXPECT_STREQ(tabs->TabAt(0)->Label(), "Credits");
	EXPECT_STREQ(tabs->TabAt(1)->Label(), "Config");
	EXPECT_EQ(tabs->Selection(), 0);

	float h = tabs->TabHeight();
	ASSERT_GT(h, 0);
	float right = size.bounds.right;
	float bottom = size.bounds.bottom;
	BRect content(5, 5, right - 5, bottom - 5 - h);
	EXPECT_EQ(views.credits->Frame(), content);
	EXPECT_EQ(views.credits->TextRect(), content);
	EXPECT_STREQ(views.credits->Name(), "credits");

	EXPECT_EQ(views.page->Frame(), content);
	EXPECT_EQ(views.page->Bounds(), BRect(0, 0, right - 10, bottom - 10 - h));
	EXPECT_STREQ(views.page->Name(), "");

	EXPECT_EQ(views.slider->Frame(), size.slider);
	EXPECT_EQ(views.slider->Parent(), views.page);
	EXPECT_STREQ(views.slider->Name(), "speed");
	EXPECT_STREQ(views.slider->Label(), "Speed:");
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelGeometry,
	testing::Values(HostSize{"preferences", BRect(0, 0, 300, 200), BRect(5, 40, 285, 90)},
		HostSize{"taller", BRect(0, 0, 300, 420), BRect(5, 40, 285, 90)},
		HostSize{"wider", BRect(0, 0, 520, 200), BRect(5, 40, 505, 90)}),
	[](const testing::TestParamInfo<HostSize>& param) { return std::string(param.param.what); });

TEST(PanelCredits, TitleInBoldTwentyThenCreditsInPlainFourteenCentred)
{
	Kiv_SS saver(NULL, 0);
	BView host(BRect(0, 0, 300, 200), "host", B_FOLLOW_NONE, B_WILL_DRAW);
	saver.StartConfig(&host);
	BTextView* credits = PanelViews::of(&host).credits;
	ASSERT_NE(credits, nullptr);

	std::string text = credits->Text();
	ASSERT_EQ(text.compare(0, strlen(kTitle), kTitle), 0) << text;
	// The credits: "by " and a name, an empty line, an e-mail address, a home page, and no
	// line break after it.
	std::string rest = text.substr(strlen(kTitle));
	std::vector<std::string> lines;
	size_t start = 0;
	for (size_t end; (end = rest.find('\n', start)) != std::string::npos; start = end + 1)
		lines.push_back(rest.substr(start, end - start));
	lines.push_back(rest.substr(start));
	ASSERT_EQ(lines.size(), 4u) << rest;
	EXPECT_EQ(lines[0].compare(0, 3, "by "), 0);
	EXPECT_GT(lines[0].size(), 3u);
	EXPECT_EQ(lines[1], "");
	EXPECT_NE(lines[2].find('@'), std::string::npos);
	EXPECT_EQ(lines[2].find(' '), std::string::npos);
	EXPECT_EQ(lines[3].compare(0, 4, "http"), 0);
	EXPECT_FALSE(lines[3].empty());

	text_run_array* runs = credits->RunArray(0, credits->TextLength());
	ASSERT_NE(runs, nullptr);
	ASSERT_EQ(runs->count, 2);
	BFont title(be_bold_font);
	title.SetSize(20);
	BFont body(be_plain_font);
	body.SetSize(14);
	EXPECT_EQ(runs->runs[0].offset, 0);
	EXPECT_TRUE(runs->runs[0].font == title);
	EXPECT_EQ(runs->runs[1].offset, int32(strlen(kTitle)));
	EXPECT_TRUE(runs->runs[1].font == body);
	// No colour was given: the text keeps the view's own.
	EXPECT_EQ(runs->runs[0].color, credits->HighColor());
	EXPECT_EQ(runs->runs[1].color, credits->HighColor());
	BTextView::FreeRunArray(runs);

	EXPECT_FALSE(credits->IsEditable());
	EXPECT_FALSE(credits->IsSelectable());
	EXPECT_TRUE(credits->IsStylable());
	EXPECT_EQ(credits->Alignment(), B_ALIGN_CENTER);
	// An empty line, the title, the author, an empty line, the e-mail, the home page.
	EXPECT_EQ(credits->CountLines(), 6);
}

struct FirstValue {
	const char* what;
	bool stored;
	int32 speed;
	int32 value; // the slider's
	int32 kept;  // the saver's speed, which only the person's input changes
};

class PanelSlider : public testing::TestWithParam<FirstValue> {};

TEST_P(PanelSlider, StartsAtTheSaversSpeedWithinItsLimits)
{
	const FirstValue& test = GetParam();
	BMessage state = test.stored ? stateWithSpeed(test.speed) : BMessage();
	Kiv_SS saver(&state, 0);
	BView host(BRect(0, 0, 300, 200), "host", B_FOLLOW_NONE, B_WILL_DRAW);
	saver.StartConfig(&host);
	BSlider* slider = PanelViews::of(&host).slider;
	ASSERT_NE(slider, nullptr);

	EXPECT_EQ(slider->Value(), test.value);
	// The saver's speed is only read.
	EXPECT_EQ(savedSpeed(saver), test.kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelSlider,
	testing::Values(FirstValue{"no_stored_speed", false, 0, 2, 2},
		FirstValue{"five", true, 5, 5, 5}, FirstValue{"twelve", true, 12, 8, 12},
		FirstValue{"zero", true, 0, 1, 0}, FirstValue{"negative", true, -3, 1, -3}),
	[](const testing::TestParamInfo<FirstValue>& param) { return std::string(param.param.what); });

// Each panel reads the speed when it is made and works on its own: a second panel opens at the
// speed the first one stored, and a change on it leaves the first panel's slider alone.
TEST(PanelSlider, EachPanelIsFreshAtTheSpeedOfItsMoment)
{
	BMessage state = stateWithSpeed(3);
	Kiv_SS saver(&state, 0);
	BView host(BRect(0, 0, 300, 200), "host", B_FOLLOW_NONE, B_WILL_DRAW);
	BMessage speedMessage(kMsgSpeed);
	saver.StartConfig(&host);
	PanelViews older = PanelViews::of(&host, 0);
	ASSERT_TRUE(older.complete());
	EXPECT_EQ(older.slider->Value(), 3);
	older.slider->SetValue(7);
	older.panel->MessageReceived(&speedMessage);

	saver.StartConfig(&host);
	ASSERT_EQ(host.CountChildren(), 2);
	PanelViews newer = PanelViews::of(&host, 1);
	ASSERT_TRUE(newer.complete());
	EXPECT_NE(newer.slider, older.slider);
	EXPECT_EQ(newer.slider->Value(), 7);
	newer.slider->SetValue(4);
	newer.panel->MessageReceived(&speedMessage);
	EXPECT_EQ(savedSpeed(saver), 4);
	EXPECT_EQ(older.slider->Value(), 7);
}

struct Delivered {
	const char* what;
	uint32 code;
	bool withFields;
	bool stores; // the slider's value becomes the speed, and the host sees nothing
};

class PanelHandler : public testing::TestWithParam<Delivered> {};

TEST_P(PanelHandler, StoresTheSlidersValueOnlyForItsCode)
{
	const Delivered& test = GetParam();
	BMessage state = stateWithSpeed(2);
	Kiv_SS saver(&state, 0);
	HostView host(BRect(0, 0, 300, 200));
	saver.StartConfig(&host);
	PanelViews views = PanelViews::of(&host);
	ASSERT_TRUE(views.complete());
	views.slider->SetValue(6);

	BMessage message(test.code);
	if (test.withFields) {
		// Fields that would mislead a handler that read them.
		message.AddInt32("be:value", 3);
		message.AddInt32("speed", 1);
	}
	views.panel->MessageReceived(&message);

	EXPECT_EQ(savedSpeed(saver), test.stores ? 6 : 2);
	if (test.stores)
		EXPECT_TRUE(host.codes.empty());
	else
		EXPECT_EQ(host.codes, std::vector<uint32>{test.code});
	EXPECT_FALSE(saver.IsLocked());
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelHandler,
	testing::Values(Delivered{"speed", kMsgSpeed, false, true},
		Delivered{"speed_with_fields", kMsgSpeed, true, true},
		Delivered{"other_code", 'abcd', false, false},
		Delivered{"value_changed_with_fields", B_VALUE_CHANGED, true, false},
		Delivered{"next_code", kMsgSpeed + 1, false, false}),
	[](const testing::TestParamInfo<Delivered>& param) { return std::string(param.param.what); });

// Another holder of the saver's lock keeps the store waiting. The pause only gives a handler
// that ignored the lock the time to show it; a correct one is blocked however long it is.
TEST(PanelHandler, WaitsForTheSaversLock)
{
	BMessage state = stateWithSpeed(2);
	Kiv_SS saver(&state, 0);
	BView host(BRect(0, 0, 300, 200), "host", B_FOLLOW_NONE, B_WILL_DRAW);
	saver.StartConfig(&host);
	PanelViews views = PanelViews::of(&host);
	ASSERT_TRUE(views.complete());
	views.slider->SetValue(5);

	ASSERT_TRUE(saver.Lock());
	std::thread handler([&] {
		BMessage message(kMsgSpeed);
		views.panel->MessageReceived(&message);
	});
	std::this_thread::sleep_for(std::chrono::milliseconds(200));
	EXPECT_EQ(savedSpeed(saver), 2);
	saver.Unlock();
	handler.join();
	EXPECT_EQ(savedSpeed(saver), 5);
	EXPECT_FALSE(saver.IsLocked());
}

// The panel in a shown window of the host's: what a person does with the mouse and the keys.
class PanelWindowInput : public testing::Test {
protected:
	void open(int32 speed)
	{
		fState = stateWithSpeed(speed);
		fSaver = std::make_unique<Kiv_SS>(&fState, 0);
		fWindow = std::make_unique<PanelWindow>(BRect(0, 0, 300, 200));
		fWindow->window()->Lock();
		fSaver->StartConfig(fWindow->host());
		fViews = PanelViews::of(fWindow->host());
		fWindow->window()->Unlock();
		ASSERT_TRUE(fViews.complete());
		ASSERT_TRUE(fWindow->show());
	}

	void TearDown() override
	{
		// The window, and the panel with it, goes before the saver.
		fWindow.reset();
		fSaver.reset();
	}

	BPoint tabCentre(int32 index)
	{
		BAutolock lock(fWindow->window());
		BRect frame = fViews.tabs->TabFrame(index);
		return fViews.tabs->ConvertToWindow(
			BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
	}

	BPoint onBar(int32 value)
	{
		BAutolock lock(fWindow->window());
		BRect bar = fViews.slider->BarFrame();
		float x = bar.left + (bar.right - bar.left) * float(value - 1) / 7;
		return fViews.slider->ConvertToWindow(BPoint(x, (bar.top + bar.bottom) / 2));
	}

	int32 speed() { return savedSpeed(*fSaver); }

	int32 saved()
	{
		BMessage into;
		fSaver->SaveState(&into);
		int32 value = -100;
		into.FindInt32("speed", &value);
		return value;
	}

	BMessage fState;
	std::unique_ptr<Kiv_SS> fSaver;
	std::unique_ptr<PanelWindow> fWindow;
	PanelViews fViews;
};

TEST_F(PanelWindowInput, AttachingTakesTheHostsColourAndTargetsThePanel)
{
	open(2);
	BAutolock lock(fWindow->window());
	EXPECT_EQ(fViews.panel->ViewColor(), paneltest::kHostGrey);
	BLooper* looper = NULL;
	EXPECT_EQ(fViews.slider->Target(&looper), fViews.panel);
	EXPECT_EQ(looper, fWindow->window());
}

TEST_F(PanelWindowInput, DragOnTheSliderSetsTheSpeedThatSaveStateStores)
{
	open(2);
	fWindow->click(tabCentre(1));
	ASSERT_TRUE(fWindow->settle());
	{
		BAutolock lock(fWindow->window());
		ASSERT_EQ(fViews.tabs->Selection(), 1);
	}
	fWindow->drag(onBar(2), onBar(6));
	ASSERT_TRUE(fWindow->settle());
	EXPECT_EQ(speed(), 6);
	EXPECT_EQ(saved(), 6);

	// The slider kept the focus: the arrow keys step by one and stop at the end.
	for (char key : {B_RIGHT_ARROW, B_RIGHT_ARROW, B_RIGHT_ARROW})
		fWindow->press(key);
	ASSERT_TRUE(fWindow->settle());
	EXPECT_EQ(speed(), 8);
	fWindow->press(B_LEFT_ARROW);
	ASSERT_TRUE(fWindow->settle());
	EXPECT_EQ(speed(), 7);
	EXPECT_EQ(saved(), 7);

	// Back on the credits, clicks change nothing.
	fWindow->click(tabCentre(0));
	fWindow->click(onBar(2));
	ASSERT_TRUE(fWindow->settle());
	EXPECT_EQ(speed(), 7);
}

TEST_F(PanelWindowInput, SpeedOutsideTheRangeComesBackWithinItOnceMoved)
{
	open(12);
	fWindow->click(tabCentre(1));
	ASSERT_TRUE(fWindow->settle());
	{
		BAutolock lock(fWindow->window());
		EXPECT_EQ(fViews.slider->Value(), 8);
		fViews.slider->MakeFocus(true);
	}
	EXPECT_EQ(speed(), 12);
	EXPECT_EQ(saved(), 12);
	fWindow->press(B_LEFT_ARROW);
	ASSERT_TRUE(fWindow->settle());
	EXPECT_EQ(speed(), 7);
}

} // namespace

#include "PanelSession.h"

#include "Failure.h"

#include <Autolock.h>
#include <Handler.h>
#include <Message.h>
#include <Slider.h>
#include <TabView.h>
#include <Window.h>

#include <WindowCanvas.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace saverhost {

namespace {

constexpr uint32 kMsgSync = 'sync';
// A window that has not handled a few messages by then is stuck.
constexpr auto kWindowAnswerTime = std::chrono::seconds(10);
constexpr rgb_color kPreferencesGrey = {216, 216, 216, 255};
constexpr int kDragSteps = 8;

BTabView*
findTabView(BWindow* window)
{
	return dynamic_cast<BTabView*>(window->FindView("tab_view"));
}

int32
tabIndex(BTabView* tabs, const std::string& label)
{
	for (int32 i = 0; i < tabs->CountTabs(); i++) {
		const char* text = tabs->TabAt(i)->Label();
		if (text != nullptr && label == text)
			return i;
	}
	return -1;
}

// The middle of the run of bar positions that stand for value, in the slider's coordinates.
bool
pointForValue(const BSlider* slider, int32 value, BPoint* point)
{
	const BRect bar = slider->BarFrame();
	const float y = (bar.top + bar.bottom) / 2;
	float first = -1, last = -1;
	for (float x = bar.left; x <= bar.right; x += 0.5f) {
		if (slider->ValueForPoint(BPoint(x, y)) == value) {
			if (first < 0)
				first = x;
			last = x;
		}
	}
	if (first < 0)
		return false;
	*point = BPoint((first + last) / 2, y);
	return true;
}

} // namespace

// Answers once the window's thread has handled everything posted before it.
class SyncHandler : public BHandler {
public:
	SyncHandler() :
		BHandler("saverhost sync")
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kMsgSync) {
			BHandler::MessageReceived(message);
			return;
		}
		std::lock_guard<std::mutex> lock(fLock);
		fAnswered++;
		fAnswer.notify_all();
	}

	bool WaitFor(int64_t answers)
	{
		std::unique_lock<std::mutex> lock(fLock);
		return fAnswer.wait_for(lock, kWindowAnswerTime, [&] { return fAnswered >= answers; });
	}

private:
	std::mutex fLock;
	std::condition_variable fAnswer;
	int64_t fAnswered = 0;
};

PanelSession::PanelSession(BScreenSaver& saver, int32 width, int32 height) :
	fSaver(saver),
	fHost(width, height, "Screen saver settings"),
	fSync(std::make_unique<SyncHandler>())
{
	BAutolock lock(fHost.Window());
	fHost.View()->SetViewColor(kPreferencesGrey);
	fHost.Window()->AddHandler(fSync.get());
	fSaver.StartConfig(fHost.View());
}

PanelSession::~PanelSession()
{
	BWindow* window = fHost.Window();
	BAutolock lock(window);
	fSaver.StopConfig();
	window->RemoveHandler(fSync.get());
	// fHost closes the window, and the panel with it, before fSync goes.
}

void
PanelSession::ShowPage(const std::string& label)
{
	BAutolock lock(fHost.Window());
	BTabView* tabs = findTabView(fHost.Window());
	const int32 index = tabs != nullptr ? tabIndex(tabs, label) : -1;
	if (index < 0)
		throw Failure("the saver's panel has no page \"" + label + "\"");
	tabs->Select(index);
	fPage = label;
}

void
PanelSession::DragSpeedSliderTo(int32 value)
{
	BWindow* window = fHost.Window();
	const std::string page = fPage;
	BPoint from, to;
	{
		BAutolock lock(window);
		// The slider takes the mouse only while its page is the one shown.
		if (BTabView* tabs = findTabView(window); tabs != nullptr && tabIndex(tabs, "Config") >= 0)
			tabs->Select(tabIndex(tabs, "Config"));
		auto* slider = dynamic_cast<BSlider*>(window->FindView("speed"));
		if (slider == nullptr)
			throw Failure("the saver's panel has no speed slider");
		const BRect thumb = slider->ThumbFrame();
		from = slider->ConvertToWindow(BPoint((thumb.left + thumb.right) / 2,
			(slider->BarFrame().top + slider->BarFrame().bottom) / 2));
		if (!pointForValue(slider, value, &to))
			throw Failure("the speed slider has no place for the value " + std::to_string(value));
		to = slider->ConvertToWindow(to);
	}

	window->Show();
	BMessage down = host::mouseMessage(B_MOUSE_DOWN, from, B_PRIMARY_MOUSE_BUTTON);
	window->PostMessage(&down);
	for (int step = 1; step <= kDragSteps; step++) {
		const float share = float(step) / kDragSteps;
		BMessage moved = host::mouseMessage(B_MOUSE_MOVED,
			BPoint(from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share),
			B_PRIMARY_MOUSE_BUTTON);
		window->PostMessage(&moved);
	}
	BMessage up = host::mouseMessage(B_MOUSE_UP, to, 0);
	window->PostMessage(&up);
	// The release makes the slider post its message to the panel, behind the first answer: the
	// second answer comes once the panel has handled it.
	WaitForWindow();
	WaitForWindow();

	if (!page.empty() && page != "Config")
		ShowPage(page);
}

void
PanelSession::WaitForWindow()
{
	BMessage sync(kMsgSync);
	fHost.Window()->PostMessage(&sync, fSync.get());
	if (!fSync->WaitFor(++fSyncsPosted))
		throw Failure("the settings window did not answer within "
			+ std::to_string(kWindowAnswerTime.count()) + " s");
}

Picture
PanelSession::Render()
{
	host::renderWindow(fHost.Window());
	BAutolock lock(fHost.Window());
	const RgbFrame frame = fHost.Pixels();
	Picture picture(frame.width, frame.height);
	for (int32 y = 0; y < frame.height; y++) {
		const uint32_t* row = frame.row(y);
		for (int32 x = 0; x < frame.width; x++)
			picture.Row(y)[x] = row[x] & 0x00ffffffu;
	}
	return picture;
}

} // namespace saverhost

// Controls and tabs found among the panel's views, values checked, each change awaited.
#include "run/PanelSession.h"

#include "support/Failure.h"
#include "support/TextNumbers.h"

#include <Autolock.h>
#include <Control.h>
#include <Handler.h>
#include <Message.h>
#include <Slider.h>
#include <TabView.h>
#include <Window.h>

#include <WindowCanvas.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

namespace saverhost {

namespace {

constexpr uint32 kMsgSync = 'sync';
// A window that has not handled a few messages by then is stuck.
constexpr auto kWindowAnswerTime = std::chrono::seconds(10);
constexpr rgb_color kPreferencesGrey = {216, 216, 216, 255};

// Every view of the window, parents before their children, hidden pages included.
std::vector<BView*>
viewsOf(BWindow* window)
{
	std::vector<BView*> views;
	for (int32 i = 0; i < window->CountChildren(); i++)
		views.push_back(window->ChildAt(i));
	for (size_t next = 0; next < views.size(); next++)
		for (int32 i = 0; i < views[next]->CountChildren(); i++)
			views.push_back(views[next]->ChildAt(i));
	return views;
}

template <class Kind>
std::vector<Kind*>
viewsOfKind(BWindow* window)
{
	std::vector<Kind*> found;
	for (BView* view : viewsOf(window))
		if (auto* kind = dynamic_cast<Kind*>(view))
			found.push_back(kind);
	return found;
}

bool
isWithin(const BView* view, const BView* ancestor)
{
	for (; view != nullptr; view = view->Parent())
		if (view == ancestor)
			return true;
	return false;
}

std::string
listed(const std::vector<std::string>& names, const char* none)
{
	if (names.empty())
		return none;
	std::string list;
	for (const std::string& name : names)
		list += (list.empty() ? "" : ", ") + name;
	return list;
}

std::string
lowered(std::string text)
{
	for (char& c : text)
		c = char(std::tolower(static_cast<unsigned char>(c)));
	return text;
}

// The value a control takes for the text, or why it takes none. A control other than a slider
// is on or off, the only values a person's click gives it.
std::optional<int32>
controlValue(const BControl* control, const std::string& text, std::string* refusal)
{
	if (const auto* slider = dynamic_cast<const BSlider*>(control)) {
		const std::optional<int32> value = numberIn<int32>(text);
		int32 lowest = 0, highest = 0;
		slider->GetLimits(&lowest, &highest);
		if (!value || *value < lowest || *value > highest) {
			*refusal = "takes a whole number from " + std::to_string(lowest) + " to "
				+ std::to_string(highest);
			return std::nullopt;
		}
		return value;
	}
	if (text == "true")
		return B_CONTROL_ON;
	if (text == "false")
		return B_CONTROL_OFF;
	*refusal = "is on or off: give true or false";
	return std::nullopt;
}

// The control whose view name is name; a panel without one is bad usage naming those it has.
BControl*
controlNamed(BWindow* window, const std::string& name)
{
	std::vector<std::string> names;
	for (BControl* control : viewsOfKind<BControl>(window)) {
		const char* viewName = control->Name();
		if (viewName == nullptr || *viewName == '\0')
			continue;
		if (name == viewName)
			return control;
		names.push_back(viewName);
	}
	throw BadUsage("the saver's panel has no control named \"" + name
		+ "\"; its controls are: " + listed(names, "none"));
}

// A person first brings the tab that holds a control to the front.
void
bringTabForward(BWindow* window, const BView* control)
{
	for (BTabView* tabs : viewsOfKind<BTabView>(window))
		for (int32 i = 0; i < tabs->CountTabs(); i++)
			if (isWithin(control, tabs->ViewForTab(i)) && tabs->Selection() != i)
				tabs->Select(i);
}

// A message that never reached the window would leave the call waiting for nothing.
void
sent(status_t status, const std::string& sender)
{
	if (status == B_NO_MEMORY)
		throw std::bad_alloc();
	if (status != B_OK)
		throw Failure("the settings window took no message from " + sender + " (status "
			+ std::to_string(status) + ")");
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
PanelSession::ShowTab(const std::string& label)
{
	BAutolock lock(fHost.Window());
	std::vector<std::string> labels;
	const auto find = [&](bool anyCase) {
		for (BTabView* tabs : viewsOfKind<BTabView>(fHost.Window())) {
			for (int32 i = 0; i < tabs->CountTabs(); i++) {
				const char* text = tabs->TabAt(i)->Label();
				const std::string tab = text != nullptr ? text : "";
				if (!anyCase)
					labels.push_back(tab);
				if (anyCase ? lowered(tab) == lowered(label) : tab == label)
					return std::pair{tabs, i};
			}
		}
		return std::pair<BTabView*, int32>{nullptr, -1};
	};
	auto [tabs, index] = find(false);
	if (tabs == nullptr)
		std::tie(tabs, index) = find(true);
	if (tabs == nullptr)
		throw BadUsage("the saver's panel has no tab \"" + label
			+ "\"; its tabs are: " + listed(labels, "none (the panel has no tabs)"));
	tabs->Select(index);
}

void
PanelSession::SetControl(const std::string& name, const std::string& text)
{
	BWindow* window = fHost.Window();
	{
		BAutolock lock(window);
		BControl* control = controlNamed(window, name);
		std::string refusal;
		const std::optional<int32> value = controlValue(control, text, &refusal);
		if (!value)
			throw BadUsage(
				"the panel's control \"" + name + "\" " + refusal + ", not '" + text + "'");
		if (!control->IsEnabled())
			throw BadUsage("the panel's control \"" + name + "\" is disabled");
		bringTabForward(window, control);
		control->SetValue(*value);
		// As a slider moved by the mouse: its modification message on the way, then its message.
		if (auto* slider = dynamic_cast<BSlider*>(control);
			slider != nullptr && slider->ModificationMessage() != nullptr)
			sent(slider->Invoke(slider->ModificationMessage()), name);
		sent(control->Invoke(), name);
	}
	// The control's message is handled on the window's thread, before the answer comes.
	window->Show();
	WaitForWindow();
}

void
PanelSession::WaitForWindow()
{
	BMessage sync(kMsgSync);
	sent(fHost.Window()->PostMessage(&sync, fSync.get()), "saverhost sync");
	if (!fSync->WaitFor(++fSyncsPosted))
		throw Failure("the settings window did not answer within "
			+ std::to_string(kWindowAnswerTime.count()) + " s");
}

host::PixelBuffer
PanelSession::Render()
{
	host::renderWindow(fHost.Window());
	BAutolock lock(fHost.Window());
	return copyPicture(fHost.Pixels());
}

} // namespace saverhost

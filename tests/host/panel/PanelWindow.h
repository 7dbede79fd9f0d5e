// A shown window with a host view in it, the input a person would give it, and its pixels.
#ifndef KIV_TESTS_PANEL_WINDOW_H
#define KIV_TESTS_PANEL_WINDOW_H

#include <Handler.h>
#include <Message.h>
#include <OS.h>
#include <View.h>
#include <Window.h>

#include <WindowCanvas.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace paneltest {

const rgb_color kHostGrey = {216, 216, 216, 255};

// Answers a message on the window's thread: once it has, everything posted before it is done.
class Probe : public BHandler {
public:
	Probe() :
		BHandler("probe")
	{
	}

	void MessageReceived(BMessage*) override
	{
		std::lock_guard<std::mutex> guard(fLock);
		fAnswered++;
		fChanged.notify_all();
	}

	bool waitFor(int answers)
	{
		std::unique_lock<std::mutex> guard(fLock);
		// Only a guard against a hang: a healthy window answers at once.
		return fChanged.wait_for(
			guard, std::chrono::seconds(60), [&] { return fAnswered >= answers; });
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	int fAnswered = 0;
};

// Keeps a copy of every message it handles and the thread it handled it on.
class Recorder : public BHandler {
public:
	Recorder() :
		BHandler("recorder")
	{
	}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> guard(fLock);
		fMessages.push_back(*message);
		fThreads.push_back(find_thread(NULL));
		fChanged.notify_all();
	}

	bool waitFor(size_t count)
	{
		std::unique_lock<std::mutex> guard(fLock);
		return fChanged.wait_for(
			guard, std::chrono::seconds(60), [&] { return fMessages.size() >= count; });
	}

	std::vector<BMessage> messages()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fMessages;
	}

	// The codes of the messages so far, and then forgets them.
	std::vector<uint32> takeCodes()
	{
		std::lock_guard<std::mutex> guard(fLock);
		std::vector<uint32> codes;
		for (const BMessage& message : fMessages)
			codes.push_back(message.what);
		fMessages.clear();
		fThreads.clear();
		return codes;
	}

	std::vector<thread_id> threads()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fThreads;
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<BMessage> fMessages;
	std::vector<thread_id> fThreads;
};

// A copy of a window's B_RGB32 pixels.
struct Picture {
	host::PixelBuffer pixels;

	int32 width() const { return pixels.Width(); }
	int32 height() const { return pixels.Height(); }
	rgb_color at(int32 x, int32 y) const
	{
		if (x < 0 || y < 0 || x >= width() || y >= height())
			return rgb_color{0, 0, 0, 0};
		uint32 value = pixels.Pixel32(x, y);
		return rgb_color{uint8(value >> 16), uint8(value >> 8), uint8(value), 255};
	}
	// Dark enough to be text or an outline rather than a fill.
	bool inked(int32 x, int32 y, int threshold = 100) const
	{
		rgb_color color = at(x, y);
		return color.alpha != 0 && int(color.red) + color.green + color.blue < 3 * threshold;
	}
};

// A copy of the window's pixels as they are now.
inline Picture
pictureOf(BWindow* window)
{
	Picture copy;
	if (!window->Lock())
		return copy;
	const host::PixelBuffer& canvas = host::canvasOf(window);
	copy.pixels = host::PixelBuffer(canvas.Width(), canvas.Height(), B_RGB32);
	copy.pixels.CopyFrom(canvas);
	window->Unlock();
	return copy;
}

// The smallest rectangle holding every inked pixel of the area; invalid when there is none.
inline BRect
inkBounds(const Picture& picture, BRect area, int threshold = 100)
{
	BRect ink(1e9f, 1e9f, -1e9f, -1e9f);
	for (int32 y = int32(area.top); y <= int32(area.bottom); y++) {
		for (int32 x = int32(area.left); x <= int32(area.right); x++) {
			if (picture.inked(x, y, threshold)) {
				ink.left = std::min(ink.left, float(x));
				ink.right = std::max(ink.right, float(x));
				ink.top = std::min(ink.top, float(y));
				ink.bottom = std::max(ink.bottom, float(y));
			}
		}
	}
	return ink;
}

class PanelWindow {
public:
	explicit PanelWindow(BRect hostBounds) :
		fWindow(new BWindow(hostBounds, "panel", B_TITLED_WINDOW, 0)),
		fHost(new BView(hostBounds, "host", B_FOLLOW_ALL, B_WILL_DRAW))
	{
		fHost->SetViewColor(kHostGrey);
		fWindow->AddChild(fHost);
		fWindow->AddHandler(&fProbe);
	}

	// The window, and the panel with it, goes before anything the test made outside it.
	~PanelWindow()
	{
		if (fWindow->Lock())
			fWindow->Quit();
	}

	BWindow* window() const { return fWindow; }
	BView* host() const { return fHost; }

	bool show()
	{
		fWindow->Show();
		return settle();
	}

	// Waits until the window has handled what was posted, and what handling it posted in turn
	// (an invoked control's message).
	bool settle()
	{
		for (int round = 0; round < 2; round++) {
			BMessage ping('ping');
			if (fWindow->PostMessage(&ping, &fProbe) != B_OK)
				return false;
			if (!fProbe.waitFor(++fPings))
				return false;
		}
		return true;
	}

	void post(BMessage message) { fWindow->PostMessage(&message); }

	void mouseDown(BPoint where)
	{
		post(host::mouseMessage(B_MOUSE_DOWN, where, B_PRIMARY_MOUSE_BUTTON));
	}
	void mouseMoved(BPoint where)
	{
		post(host::mouseMessage(B_MOUSE_MOVED, where, B_PRIMARY_MOUSE_BUTTON));
	}
	void mouseUp(BPoint where) { post(host::mouseMessage(B_MOUSE_UP, where, 0)); }
	void click(BPoint where)
	{
		mouseDown(where);
		mouseUp(where);
	}
	void drag(BPoint from, BPoint to, int steps = 4)
	{
		mouseDown(from);
		for (int i = 1; i <= steps; i++)
			mouseMoved(from + BPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps));
		mouseUp(to);
	}
	void press(char key)
	{
		char bytes[2] = {key, '\0'};
		post(host::keyMessage(B_KEY_DOWN, bytes, 0));
		post(host::keyMessage(B_KEY_UP, bytes, 0));
	}

	// Draws every view afresh, as a person would see the window now.
	void render() { host::renderWindow(fWindow); }

	Picture picture() const { return pictureOf(fWindow); }

	PanelWindow(const PanelWindow&) = delete;
	PanelWindow& operator=(const PanelWindow&) = delete;

private:
	BWindow* fWindow;
	BView* fHost;
	Probe fProbe;
	int fPings = 0;
};

// A view's rectangle in the window's pixels.
inline BRect
windowRect(const BView* view, BRect rect)
{
	return view->ConvertToWindow(rect);
}

} // namespace paneltest

#endif // KIV_TESTS_PANEL_WINDOW_H

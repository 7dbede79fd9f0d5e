// Windows that show frames: what reaches the screen, their size, when they draw nothing, the
// input that ends a run and the input an ordinary window passes on.
#include <gtest/gtest.h> // before Xlib, whose macros (None, Bool) break it

#include "ScreenPictures.h"
#include "display/x11/X11Window.h"
#include "XvfbServer.h"

#include <InterfaceDefs.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

using namespace saverhost;

namespace {

// Both are even, so the window of half this size, 32 x 24, scales a full frame by exactly 2.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Returns once the server has reported the window mapped, so a second connection that takes it
// over finds it on the screen.
Window
makeMappedWindow(Display* display, int x, int y, int width, int height, bool overrideRedirect)
{
	XSetWindowAttributes attributes = {};
	attributes.override_redirect = overrideRedirect;
	attributes.background_pixel = 0x808080;
	const Window window = XCreateWindow(display, DefaultRootWindow(display), x, y, unsigned(width),
		unsigned(height), 0, CopyFromParent, InputOutput, CopyFromParent,
		CWOverrideRedirect | CWBackPixel, &attributes);
	// Selected before mapping: a MapNotify sent before the selection would never be delivered, and
	// the loop below would wait for it forever.
	XSelectInput(display, window, StructureNotifyMask);
	XMapWindow(display, window);
	XEvent event;
	XWindowEvent(display, window, StructureNotifyMask, &event);
	// The same mask also delivers other structure events, such as ConfigureNotify; those are
	// dropped until the mapping itself is seen.
	while (event.type != MapNotify)
		XWindowEvent(display, window, StructureNotifyMask, &event);
	XSync(display, False);
	return window;
}

// Lets the window see what the server has sent it by now.
void
settle(X11Window& window, Display* testDisplay)
{
	// The test's requests sit on a different connection from the window's. Syncing first makes the
	// server carry them out, so that the events they cause exist before the window waits for them.
	XSync(testDisplay, False);
	// Several turns, since the events of one change need not arrive together. Nothing tells the
	// caller whether an event came, so the tests check the window's state afterwards.
	for (int i = 0; i < 5; i++)
		window.WaitForEvents(10000);
}

// A window of the test's, mapped over the whole screen and taken over by the class, and the
// frame it is given to show.
struct AdoptedWindow {
	// The order of these members matters: each initializer uses the ones above it, and destruction
	// runs backwards, so the window goes before its connection and the connection before the
	// server.
	XvfbServer server{kWidth, kHeight};
	const Window handed = makeMappedWindow(server.Dpy(), 0, 0, kWidth, kHeight, true);
	X11Connection connection{server.Name().c_str()};
	std::unique_ptr<X11Window> window = X11Window::Adopt(connection, handed);
	const host::PixelBuffer frame = testDesktop(kWidth, kHeight);
};

// Works out for each pixel of the shot which frame pixel belongs there, rounding down: in a shot
// 32 wide of a frame 64 wide, column 5 must show column 10. The mask leaves the alpha byte out of
// the comparison.
bool
showsScaled(const host::PixelBuffer& shot, const host::PixelBuffer& frame)
{
	for (int y = 0; y < shot.Height(); y++)
		for (int x = 0; x < shot.Width(); x++)
			if ((shot.Pixel32(x, y)
					^ frame.Pixel32(
						x * frame.Width() / shot.Width(), y * frame.Height() / shot.Height()))
				& 0xffffff)
				return false;
	return true;
}

class TransferTest : public testing::TestWithParam<X11Transfer> {};

} // namespace

namespace saverhost {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the enum's namespace;
// in the unnamed one above it would be passed over.
void
PrintTo(X11Transfer transfer, std::ostream* out)
{
	*out << (transfer == X11Transfer::Best ? "best" : "plain");
}
} // namespace saverhost

TEST_P(TransferTest, AHandedWindowShowsTheFrameExactly)
{
	XvfbServer server(kWidth, kHeight);
	const Window handed = makeMappedWindow(server.Dpy(), 0, 0, kWidth, kHeight, true);
	X11Connection connection(server.Name().c_str(), GetParam());
	std::unique_ptr<X11Window> window = X11Window::Adopt(connection, handed);
	EXPECT_EQ(window->UsesShm(), false) << "no image yet";

	const host::PixelBuffer frame = testDesktop(kWidth, kHeight, 0x00ff00);
	ASSERT_TRUE(window->Show(frame));
	// The way of transfer is settled by the first frame: shared memory when the best is asked for,
	// never when plain images are.
	EXPECT_EQ(window->UsesShm(), GetParam() == X11Transfer::Best);
	// Read over the test's own connection, so the frame must have reached the server by the time
	// Show returns.
	EXPECT_TRUE(samePixels(capture(server.Dpy(), handed, kWidth, kHeight), frame));

	// A second frame replaces the first entirely.
	const host::PixelBuffer next = testDesktop(kWidth, kHeight, 0x0000ff);
	ASSERT_TRUE(window->Show(next));
	EXPECT_TRUE(samePixels(capture(server.Dpy(), handed, kWidth, kHeight), next));
}

INSTANTIATE_TEST_SUITE_P(Transfers, TransferTest,
	testing::Values(X11Transfer::Best, X11Transfer::Plain),
	[](const testing::TestParamInfo<X11Transfer>& param) {
		// Becomes part of the test's name, where GoogleTest accepts no spaces or dashes.
		return param.param == X11Transfer::Best ? "SharedMemory" : "PlainImages";
	});

TEST(X11Window, ScalesFramesToTheWindowAndFollowsItsSize)
{
	XvfbServer server(kWidth, kHeight);
	const Window handed = makeMappedWindow(server.Dpy(), 0, 0, kWidth / 2, kHeight / 2, true);
	X11Connection connection(server.Name().c_str());
	std::unique_ptr<X11Window> window = X11Window::Adopt(connection, handed);
	const host::PixelBuffer frame = testDesktop(kWidth, kHeight);

	ASSERT_TRUE(window->Show(frame));
	EXPECT_TRUE(showsScaled(capture(server.Dpy(), handed, kWidth / 2, kHeight / 2), frame));

	// Resized from outside, so the window can learn its new size only from the server's event;
	// without settling, the old 32 x 24 could still be in force.
	XResizeWindow(server.Dpy(), handed, kWidth, kHeight);
	settle(*window, server.Dpy());
	EXPECT_EQ(window->Width(), kWidth);
	EXPECT_EQ(window->Height(), kHeight);
	ASSERT_TRUE(window->Show(frame));
	EXPECT_TRUE(samePixels(capture(server.Dpy(), handed, kWidth, kHeight), frame));
}

TEST(X11Window, DrawsNothingWhileUnmappedOrCovered)
{
	AdoptedWindow adopted;
	// Bound by reference, as the fixture holds a unique_ptr and cannot be copied.
	auto& [server, handed, connection, window, frame] = adopted;
	ASSERT_TRUE(window->Show(frame));

	XUnmapWindow(server.Dpy(), handed);
	settle(*window, server.Dpy());
	EXPECT_FALSE(window->Visible());
	EXPECT_FALSE(window->Show(frame));

	XMapWindow(server.Dpy(), handed);
	settle(*window, server.Dpy());
	EXPECT_TRUE(window->Show(frame));

	// A new window is stacked above its siblings, and this one has the full size of the screen, so
	// no pixel of the handed window stays visible though it is still mapped.
	const Window cover = makeMappedWindow(server.Dpy(), 0, 0, kWidth, kHeight, true);
	settle(*window, server.Dpy());
	EXPECT_FALSE(window->Visible());
	EXPECT_FALSE(window->Show(frame));

	XDestroyWindow(server.Dpy(), cover);
	settle(*window, server.Dpy());
	EXPECT_TRUE(window->Visible());
	EXPECT_TRUE(window->Show(frame));
	// Being unmapped or covered is a pause, not an end: the run goes on once the window shows
	// again.
	EXPECT_FALSE(window->Ended());
}

TEST(X11Window, EndsWhenTheHandedWindowIsDestroyed)
{
	AdoptedWindow adopted;
	auto& [server, handed, connection, window, frame] = adopted;
	ASSERT_TRUE(window->Show(frame));

	XDestroyWindow(server.Dpy(), handed);
	settle(*window, server.Dpy());
	EXPECT_TRUE(window->Ended());
	EXPECT_FALSE(window->Show(frame));
	window.reset(); // lets go of a window that no longer exists without an X error ending us
}

TEST(X11Window, CoversTheScreenUntilAKeyAClickOrAMove)
{
	enum class Input { Key, Click, Move };
	// Each input gets a server and a window of its own, so one that ended the run cannot pass for
	// the next.
	for (Input input : {Input::Key, Input::Click, Input::Move}) {
		SCOPED_TRACE(int(input));
		XvfbServer server(kWidth, kHeight);
		// Puts the pointer at a known place before the window exists; the later move to (30, 20)
		// is then a real one, 20 pixels across and 10 down.
		XTestFakeMotionEvent(server.Dpy(), 0, 10, 10, CurrentTime);
		XSync(server.Dpy(), False);
		X11Connection connection(server.Name().c_str());
		std::unique_ptr<X11Window> window
			= X11Window::Cover(connection, "cover", 0, 0, kWidth, kHeight);
		EXPECT_EQ(window->Width(), kWidth);
		EXPECT_EQ(window->Height(), kHeight);
		const host::PixelBuffer frame = testDesktop(kWidth, kHeight);
		ASSERT_TRUE(window->Show(frame));
		// Taken from the root window, whose image includes the windows on it, so this proves that
		// the cover is what the screen shows.
		EXPECT_TRUE(samePixels(capture(server.Dpy(), server.Root(), kWidth, kHeight), frame));

		// A window that appears under a resting pointer may receive events of its own making; they
		// must not count as the user's input.
		settle(*window, server.Dpy());
		EXPECT_FALSE(window->Ended()) << "ended with no input";

		Display* test = server.Dpy();
		switch (input) {
			case Input::Key: {
				// XTest takes key codes, which depend on the server's keyboard map, so the code is
				// looked up from the symbol.
				const KeyCode space = XKeysymToKeycode(test, XK_space);
				XTestFakeKeyEvent(test, space, True, CurrentTime);
				XTestFakeKeyEvent(test, space, False, CurrentTime);
				break;
			}
			case Input::Click:
				XTestFakeButtonEvent(test, 1, True, CurrentTime);
				XTestFakeButtonEvent(test, 1, False, CurrentTime);
				break;
			case Input::Move:
				XTestFakeMotionEvent(test, 0, 30, 20, CurrentTime);
				break;
		}
		settle(*window, test);
		EXPECT_TRUE(window->Ended());
	}
}

TEST(X11Window, AnOrdinaryWindowPassesInputOnInFrameCoordinatesAndEndsWhenClosed)
{
	XvfbServer server(kWidth, kHeight);
	X11Connection connection(server.Name().c_str());
	std::unique_ptr<X11Window> window = X11Window::Open(connection, "panel", 40, 30, false);
	std::vector<DisplayInput> received;
	window->SetInputHandler([&](const DisplayInput& input) { received.push_back(input); });
	settle(*window, server.Dpy());
	// Frames twice the window's size: the input comes back in the frame's coordinates.
	const host::PixelBuffer frame = testDesktop(80, 60);
	// Shown before any input is sent, because the frame's size sets the scale: 80 x 60 in a window
	// of 40 x 30 doubles the coordinates, and a pointer at (10, 20) is reported as (20, 40).
	ASSERT_TRUE(window->Show(frame));

	Display* test = server.Dpy();
	XTestFakeMotionEvent(test, 0, 10, 20, CurrentTime);
	XTestFakeButtonEvent(test, 1, True, CurrentTime);
	XTestFakeMotionEvent(test, 0, 15, 20, CurrentTime);
	XTestFakeButtonEvent(test, 1, False, CurrentTime);
	const KeyCode right = XKeysymToKeycode(test, XK_Right);
	XTestFakeKeyEvent(test, right, True, CurrentTime);
	XTestFakeKeyEvent(test, right, False, CurrentTime);
	const KeyCode letter = XKeysymToKeycode(test, XK_a);
	// Pressed but not released, which is why the expected list ends with a KeyDown.
	XTestFakeKeyEvent(test, letter, True, CurrentTime);
	settle(*window, test);

	using Kind = DisplayInput::Kind;
	// The buttons are those held after the event, hence 0 for the release, and keys carry the
	// pointer's last position, (30, 40).
	struct Expected {
		Kind kind;
		int32 x, y, buttons;
		std::string bytes;
	};
	const std::string rightArrow(1, char(B_RIGHT_ARROW));
	const std::vector<Expected> expected = {
		{Kind::MouseMoved, 20, 40, 0, ""},
		{Kind::MouseDown, 20, 40, B_PRIMARY_MOUSE_BUTTON, ""},
		{Kind::MouseMoved, 30, 40, B_PRIMARY_MOUSE_BUTTON, ""},
		{Kind::MouseUp, 30, 40, 0, ""},
		{Kind::KeyDown, 30, 40, 0, rightArrow},
		{Kind::KeyUp, 30, 40, 0, rightArrow},
		{Kind::KeyDown, 30, 40, 0, "a"},
	};
	// Stops the test on a mismatch, as the loop below indexes both lists by the expected length.
	ASSERT_EQ(received.size(), expected.size());
	for (size_t i = 0; i < expected.size(); i++) {
		SCOPED_TRACE(i);
		EXPECT_EQ(received[i].kind, expected[i].kind);
		EXPECT_EQ(received[i].x, expected[i].x);
		EXPECT_EQ(received[i].y, expected[i].y);
		EXPECT_EQ(received[i].buttons, expected[i].buttons);
		EXPECT_EQ(received[i].bytes, expected[i].bytes);
	}
	EXPECT_FALSE(window->Ended()) << "an ordinary window ends only when closed";

	// The request a window manager sends when the user closes a window. It destroys nothing
	// itself; the window has to recognise it and end.
	XEvent close = {};
	close.xclient.type = ClientMessage;
	close.xclient.window = window->Id();
	close.xclient.message_type = XInternAtom(test, "WM_PROTOCOLS", False);
	close.xclient.format = 32;
	close.xclient.data.l[0] = long(XInternAtom(test, "WM_DELETE_WINDOW", False));
	// With an empty event mask the server delivers the event to the client that created the
	// window, whatever that client has selected.
	XSendEvent(test, window->Id(), False, NoEventMask, &close);
	settle(*window, test);
	EXPECT_TRUE(window->Ended());
}

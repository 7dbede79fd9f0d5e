// The Wayland display's pieces under a headless sway: the outputs it names, the desktop copy,
// and surfaces that show frames only when the compositor asks for them.
#include <gtest/gtest.h> // before Xlib, whose macros (None, Bool) break it

#include "display/wayland/WaylandDesktopGrab.h"
#include "ScreenPictures.h"
#include "SwayServer.h"
#include "display/wayland/WaylandConnection.h"
#include "display/wayland/WaylandSurface.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

using host::PixelBuffer;
using saverhost::copyOutput;
using saverhost::WaylandConnection;
using saverhost::WaylandSurface;
using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// This process as a client of the compositor, as the host program would be.
void
joinCompositor(const SwayServer& sway)
{
	for (const std::string& entry : sway.Environment()) {
		const size_t equals = entry.find('=');
		setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
	}
}

// Handles the compositor's events until the condition holds; whether it did within timeout.
bool
dispatchUntil(WaylandConnection& connection, const std::function<bool()>& condition,
	std::chrono::milliseconds timeout = 5s)
{
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	while (!condition()) {
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		connection.Dispatch(10000);
	}
	return true;
}

// Takes screenshots until one equals the picture, handling events in between.
bool
waitForScreen(
	const SwayServer& sway, WaylandConnection& connection, const host::PixelBuffer& expected)
{
	return dispatchUntil(connection, [&] { return samePixels(sway.Screenshot(), expected); });
}

// The picture scaled up by picking the nearest pixel, as the display does.
host::PixelBuffer
scaledTo(const host::PixelBuffer& picture, int width, int height)
{
	host::PixelBuffer result = saverhost::makePicture(width, height);
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++)
			result.Row32(y)[x]
				= picture.Pixel32(x * picture.Width() / width, y * picture.Height() / height);
	return result;
}

} // namespace

TEST(WaylandPieces, TheOutputsAreNamedAndGrimCopiesExactlyWhatTheyShow)
{
	const host::PixelBuffer desktop = testDesktop(kWidth, kHeight);
	SwayServer sway(desktop);
	joinCompositor(sway);
	WaylandConnection connection;
	ASSERT_EQ(connection.Outputs().size(), 1u);
	EXPECT_EQ(connection.Outputs()[0]->name, "HEADLESS-1");
	EXPECT_EQ(connection.Outputs()[0]->width, kWidth);
	EXPECT_EQ(connection.Outputs()[0]->height, kHeight);

	std::string reason;
	const std::optional<host::PixelBuffer> copy = copyOutput("HEADLESS-1", 1, &reason);
	ASSERT_TRUE(copy) << reason;
	EXPECT_TRUE(samePixels(*copy, desktop));

	// An output that is not there, and a name that looks like one of grim's options.
	for (const std::string name : {"NOWHERE-7", "-c"}) {
		reason.clear();
		EXPECT_FALSE(copyOutput(name, 1, &reason));
		EXPECT_NE(reason.find("grim could not copy the output '" + name + "'"), std::string::npos)
			<< reason;
	}
}

TEST(WaylandPieces, ACoverSurfaceShowsEachFrameScaledToTheOutputWhenTheCompositorAsks)
{
	SwayServer sway(testDesktop(kWidth, kHeight));
	joinCompositor(sway);
	WaylandConnection connection;
	ASSERT_EQ(connection.Outputs().size(), 1u);
	const std::unique_ptr<WaylandSurface> surface
		= WaylandSurface::CoverOutput(connection, connection.Outputs()[0].get(), "test");
	ASSERT_TRUE(surface->Configured());
	EXPECT_EQ(surface->Width(), kWidth);
	EXPECT_EQ(surface->Height(), kHeight);
	ASSERT_TRUE(surface->WantsFrame());

	const host::PixelBuffer first = testDesktop(kWidth, kHeight, 0x0000ff);
	ASSERT_TRUE(surface->Show(first));
	EXPECT_TRUE(waitForScreen(sway, connection, first)) << "the first frame never showed";

	// Half the size, so shown twice as large; the compositor asks for it once it has shown
	// the first.
	const host::PixelBuffer second = testDesktop(kWidth / 2, kHeight / 2, 0x00ff00);
	ASSERT_TRUE(dispatchUntil(connection, [&] { return surface->WantsFrame(); }));
	ASSERT_TRUE(surface->Show(second));
	EXPECT_TRUE(waitForScreen(sway, connection, scaledTo(second, kWidth, kHeight)))
		<< "the second frame never showed, scaled";
	EXPECT_FALSE(surface->Ended());
}

TEST(WaylandPieces, ASurfaceThatCannotBeSeenIsAskedForNoFrames)
{
	SwayServer sway(testDesktop(kWidth, kHeight));
	joinCompositor(sway);
	WaylandConnection connection;
	const std::unique_ptr<WaylandSurface> surface
		= WaylandSurface::CoverOutput(connection, connection.Outputs()[0].get(), "test");
	ASSERT_TRUE(surface->Show(testDesktop(kWidth, kHeight, 0xff)));
	ASSERT_TRUE(dispatchUntil(connection, [&] { return surface->WantsFrame(); }));

	// Another workspace hides it; what it shows next is never asked for.
	sway.Message({"workspace", "hidden-away"});
	ASSERT_TRUE(surface->Show(testDesktop(kWidth, kHeight, 0xff00)));
	EXPECT_FALSE(dispatchUntil(
		connection, [&] { return surface->WantsFrame(); }, 500ms));

	// Back in sight, the compositor asks again.
	sway.Message({"workspace", "back"});
	sway.Message({"[app_id=saverhost]", "focus"});
	EXPECT_TRUE(dispatchUntil(connection, [&] { return surface->WantsFrame(); }));
}

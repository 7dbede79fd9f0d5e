// Bitmaps in memory a window lends: the server shows that memory as it is, on 24-, 16- and 15-bit
// displays; what is refused; the wait before the saver may write again; and the memory's
// lifetime apart from the window's.
#include <gtest/gtest.h> // before Xlib, whose macros (None, Bool) break it

#include "LiveFixtures.h"
#include "ScreenPictures.h"
#include "display/x11/WindowPresenter.h"
#include "display/x11/X11Window.h"
#include "XvfbServer.h"

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

using namespace saverhost;

namespace {

// Odd, so that 16-bit rows are padded.
constexpr int kWidth = 61;
// Even, so that half of it, 20 rows, gives the lifetime test a second segment of a different size.
constexpr int kHeight = 40;

// The row length a bitmap of the kits asks for.
int32
kitsBytesPerRow(int32 width, color_space space)
{
	// A one-row buffer chooses its own row length, padding included, so the tests ask for the
	// layout PixelBuffer itself uses instead of computing one.
	return host::PixelBuffer(width, 1, space).BytesPerRow();
}

// The pixel values in memory, as the server reads them from an image of that layout.
std::vector<uint32_t>
valuesIn(const host::PixelBuffer& pixels, uint32_t mask)
{
	std::vector<uint32_t> values;
	for (int32 y = 0; y < pixels.Height(); y++) {
		for (int32 x = 0; x < pixels.Width(); x++) {
			// Cleared for each pixel, because a 15- or 16-bit pixel fills only two of the four
			// bytes and the rest would keep stale bits.
			uint32_t value = 0;
			std::memcpy(&value, pixels.PixelAt(x, y), size_t(pixels.BytesPerPixel()));
			// The mask drops bits that carry no colour, such as the top byte of a 32-bit pixel,
			// which may differ between memory and screen without meaning anything.
			values.push_back(value & mask);
		}
	}
	return values;
}

// The pixel values the window shows now.
std::vector<uint32_t>
valuesShown(Display* display, Window window, int width, int height, uint32_t mask)
{
	// The window must be viewable, or the X server answers with an error. The request goes over
	// the test's own connection, so it is not ordered after a frame put over the window's
	// connection; callers wait for that frame first.
	XImage* image
		= XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
	if (image == nullptr)
		throw std::runtime_error("cannot read the window's pixels");
	std::vector<uint32_t> values;
	// Row after row, the same order as valuesIn, so the two vectors can be compared element by
	// element.
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++)
			values.push_back(uint32_t(XGetPixel(image, x, y)) & mask);
	XDestroyImage(image);
	return values;
}

// The bits of a pixel value that hold colour on this display: 0xffffff with eight bits a colour,
// 0x7fff with five.
uint32_t
colourMask(Display* display)
{
	const Visual* visual = DefaultVisual(display, DefaultScreen(display));
	return uint32_t(visual->red_mask | visual->green_mask | visual->blue_mask);
}

// What the window's images lend for a run of that size.
std::optional<host::LentBitmapMemory>
lendFrom(X11Window& window, int32 width, int32 height, color_space space, int32 bytesPerRow)
{
	// The size has to be announced before Lend is asked. Since both calls get the same size here,
	// a refusal comes from the colour space, the row length or an empty size, not from a mismatch
	// with the run.
	window.Images().LendAt({width, height});
	return window.Images().Lend(width, height, space, bytesPerRow);
}

// Lets the window handle what the test has just done to it. The sync makes the server carry out
// the test's requests first, so their events are already on the way; several rounds follow because
// they may come in more than one batch.
void
settle(X11Window& window, Display* testDisplay)
{
	XSync(testDisplay, False);
	for (int i = 0; i < 5; i++)
		window.WaitForEvents(10000);
}

// How many attach each shared-memory segment of ours of that size has, server included.
std::vector<int>
segmentAttaches(size_t bytes)
{
	// Linux lists each System V segment on a line of its own here, with the attach count in the
	// seventh column.
	std::ifstream table("/proc/sysvipc/shm");
	std::string line;
	std::getline(table, line); // the heading
	std::vector<int> attaches;
	while (std::getline(table, line)) {
		std::istringstream fields(line);
		long key, id, perms, creator, lastUser;
		size_t size;
		int attached;
		// Matching the creator's process id keeps out segments of the same size made by other
		// programs. A segment that no longer exists has no line, so a freed one gives an empty
		// vector, not a 0.
		if (fields >> key >> id >> perms >> size >> creator >> lastUser >> attached
			&& creator == long(getpid()) && size == bytes)
			attaches.push_back(attached);
	}
	return attaches;
}

// One display depth with the only colour space the window is to lend there, and the way pixels
// travel to the server.
struct DisplayCase {
	int depth;
	color_space space;
	X11Transfer transfer;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of DisplayCase;
// otherwise failures print the raw bytes.
void
PrintTo(const DisplayCase& c, std::ostream* out)
{
	*out << c.depth << "-bit display, " << (c.transfer == X11Transfer::Best ? "best" : "plain");
}

// Test names may hold only letters, digits and underscores and must differ: depth 16 with Plain
// gives "16bitPlainImages".
std::string
caseName(const testing::TestParamInfo<DisplayCase>& param)
{
	return std::to_string(param.param.depth) + "bit"
		+ (param.param.transfer == X11Transfer::Best ? "SharedMemory" : "PlainImages");
}

class LentBitmapDisplays : public testing::TestWithParam<DisplayCase> {};

} // namespace

TEST_P(LentBitmapDisplays, TheServerShowsTheLentMemoryAsItIsAndRefusesEveryOtherLayout)
{
	const DisplayCase c = GetParam();
	XvfbServer server(kWidth, kHeight, c.depth);
	Display* display = server.Dpy();
	const Window handed = makeTestWindow(display, 0, 0, kWidth, kHeight, true);
	X11Connection connection(server.Name().c_str(), c.transfer);
	std::unique_ptr<X11Window> window = X11Window::Adopt(connection, handed);
	const uint32_t mask = colourMask(display);
	const int32 bytesPerRow = kitsBytesPerRow(kWidth, c.space);

	std::optional<host::LentBitmapMemory> lent
		= lendFrom(*window, kWidth, kHeight, c.space, bytesPerRow);
	ASSERT_TRUE(lent);
	host::PixelBuffer& pixels = lent->pixels;
	EXPECT_EQ(pixels.ColorSpace(), c.space);
	EXPECT_EQ(pixels.Width(), kWidth);
	EXPECT_EQ(pixels.Height(), kHeight);
	EXPECT_EQ(pixels.BytesPerRow(), bytesPerRow);
	EXPECT_EQ(valuesIn(pixels, mask), std::vector<uint32_t>(size_t(kWidth * kHeight), 0));

	// Two different pictures pass through the same memory, so a server that kept showing the first
	// would fail in the second round.
	for (uint32_t tint : {0x000000u, 0x5a3c0fu}) {
		SCOPED_TRACE(tint);
		// The memory may be written only once the server has read the frame shown before; in the
		// first round nothing is pending.
		window->WaitUntilRead();
		ASSERT_TRUE(pixels.CopyFrom(testDesktop(kWidth, kHeight, tint)));
		ASSERT_TRUE(window->Show({pixels, lent->id}));
		// valuesShown asks over another connection, so without this wait it could read the window
		// before the put was carried out.
		window->WaitUntilRead();
		EXPECT_EQ(valuesShown(display, handed, kWidth, kHeight, mask), valuesIn(pixels, mask));
	}

	// Each space is asked for with its own correct row length, so the space alone is the reason
	// for the refusal.
	for (color_space other : {B_RGB32, B_RGB24, B_RGB16, B_RGB15, B_CMAP8}) {
		if (other == c.space)
			continue;
		SCOPED_TRACE(other);
		EXPECT_FALSE(lendFrom(*window, kWidth, kHeight, other, kitsBytesPerRow(kWidth, other)));
	}
	EXPECT_FALSE(lendFrom(*window, kWidth, kHeight, c.space, bytesPerRow + 4))
		<< "rows of another length";
	EXPECT_FALSE(lendFrom(*window, 0, kHeight, c.space, 0));
}

// The plain cases run the same checks, so memory must be lent there as well, with the same
// refusals.
INSTANTIATE_TEST_SUITE_P(Displays, LentBitmapDisplays,
	testing::Values(DisplayCase{24, B_RGB32, X11Transfer::Best},
		DisplayCase{16, B_RGB16, X11Transfer::Best}, DisplayCase{15, B_RGB15, X11Transfer::Best},
		DisplayCase{24, B_RGB32, X11Transfer::Plain}, DisplayCase{16, B_RGB16, X11Transfer::Plain},
		DisplayCase{15, B_RGB15, X11Transfer::Plain}),
	caseName);

TEST(LentBitmap, ThePresenterLendsForTheRunsSizeAndGoesOnOnlyOnceTheServerHasReadTheFrame)
{
	XvfbServer server(kWidth, kHeight);
	Display* display = server.Dpy();
	const Window handed = makeTestWindow(display, 0, 0, kWidth, kHeight, true);
	X11Connection connection(server.Name().c_str());
	WindowPresenter presenter(nullptr, X11Window::Adopt(connection, handed), false, false);
	const int32 bytesPerRow = kitsBytesPerRow(kWidth, B_RGB32);
	host::BitmapMemorySource* source = presenter.MemoryFor({kWidth, kHeight});
	ASSERT_NE(source, nullptr);
	// The row is one 32-bit pixel shorter too, so the request is consistent in itself and only its
	// size is wrong.
	EXPECT_FALSE(source->Lend(kWidth - 1, kHeight, B_RGB32, bytesPerRow - 4))
		<< "a size the run does not have";
	std::optional<host::LentBitmapMemory> lent
		= source->Lend(kWidth, kHeight, B_RGB32, bytesPerRow);
	ASSERT_TRUE(lent);

	const host::PixelBuffer first = testDesktop(kWidth, kHeight);
	ASSERT_TRUE(lent->pixels.CopyFrom(first));
	// While the test holds the server, the put of the frame waits there, unread.
	XGrabServer(display);
	// The grab must be in force before Present, or the server could read the frame at once and the
	// test would prove nothing.
	XSync(display, False);
	presenter.Present({lent->pixels, lent->id}, 0, 10000);
	// A thread of its own, as this one blocks in Wait. Until the join, only that thread may use
	// the display connection. The flush is needed because XUngrabServer merely queues its request.
	std::thread release([display] {
		std::this_thread::sleep_for(std::chrono::milliseconds(200));
		XUngrabServer(display);
		XFlush(display);
	});
	const PresenterAnswer answer = presenter.Wait(0);
	// What a saver does once it is told to go on: the next frame, into the same memory.
	lent->pixels.CopyFrom(testDesktop(kWidth, kHeight, 0xffffff));
	release.join();
	EXPECT_EQ(answer.kind, PresenterAnswer::Kind::Go);
	// Had Wait returned during the grab, the memory would already hold the 0xffffff picture when
	// the server came to read it, and the window would show that one or a mix.
	EXPECT_TRUE(samePixels(capture(display, handed, kWidth, kHeight), first))
		<< "the server read the frame after the saver had begun the next";
}

TEST(LentBitmap, AnExposedWindowShowsTheLentFrameAgain)
{
	XvfbServer server(kWidth, kHeight);
	Display* display = server.Dpy();
	const Window handed = makeTestWindow(display, 0, 0, kWidth, kHeight, true);
	X11Connection connection(server.Name().c_str());
	std::unique_ptr<X11Window> window = X11Window::Adopt(connection, handed);
	std::optional<host::LentBitmapMemory> lent
		= lendFrom(*window, kWidth, kHeight, B_RGB32, kitsBytesPerRow(kWidth, B_RGB32));
	ASSERT_TRUE(lent);
	const host::PixelBuffer frame = testDesktop(kWidth, kHeight);
	ASSERT_TRUE(lent->pixels.CopyFrom(frame));
	ASSERT_TRUE(window->Show({lent->pixels, lent->id}));

	// The cover lies on top and hides the whole window. Destroying it exposes the window, which
	// has to draw the frame again without another Show.
	const Window cover = makeTestWindow(display, 0, 0, kWidth, kHeight, true);
	settle(*window, display);
	XDestroyWindow(display, cover);
	settle(*window, display);
	EXPECT_TRUE(samePixels(capture(display, handed, kWidth, kHeight), frame));
}

TEST(LentBitmap, TheMemoryOutlivesTheWindowWhichDetachesItFromTheServer)
{
	XvfbServer server(kWidth, kHeight);
	const Window handed = makeTestWindow(server.Dpy(), 0, 0, kWidth, kHeight, true);
	const int32 bytesPerRow = kitsBytesPerRow(kWidth, B_RGB32);
	// Two sizes, so that the segments are told apart.
	const size_t kept = size_t(bytesPerRow) * kHeight;
	const size_t dropped = size_t(bytesPerRow) * (kHeight / 2);
	std::optional<host::LentBitmapMemory> lent;
	{
		// Declared before the window, and so destroyed after it, since the window uses the
		// connection.
		auto connection = std::make_unique<X11Connection>(server.Name().c_str());
		std::unique_ptr<X11Window> window = X11Window::Adopt(*connection, handed);
		lent = lendFrom(*window, kWidth, kHeight, B_RGB32, bytesPerRow);
		ASSERT_TRUE(lent);
		std::optional<host::LentBitmapMemory> brief
			= lendFrom(*window, kWidth, kHeight / 2, B_RGB32, bytesPerRow);
		ASSERT_TRUE(brief);
		EXPECT_EQ(segmentAttaches(kept), std::vector<int>{2}) << "ours and the server's";
		EXPECT_EQ(segmentAttaches(dropped), std::vector<int>{2});

		// A bitmap that lets go while the window lasts: the server lets go with the next frame.
		brief.reset();
		// Dropping brief alone does not make the server detach; the next Show does, and the wait
		// makes sure that it has happened before the count is read.
		ASSERT_TRUE(lent->pixels.CopyFrom(testDesktop(kWidth, kHeight)));
		ASSERT_TRUE(window->Show({lent->pixels, lent->id}));
		window->WaitUntilRead();
		EXPECT_EQ(segmentAttaches(dropped), std::vector<int>{});

		// The connection is still open here, so the detach must come from the window's end, not
		// from the server cleaning up after a closed connection. The one attach left is the one
		// lent holds.
		window.reset();
		EXPECT_EQ(segmentAttaches(kept), std::vector<int>{1}) << "the server still holds it";
	}
	// Plain memory now, after the window and its connection.
	const host::PixelBuffer next = testDesktop(kWidth, kHeight, 0x123456);
	ASSERT_TRUE(lent->pixels.CopyFrom(next));
	EXPECT_TRUE(samePixels(lent->pixels, next));
	// The last attach goes with the bitmap, and the segment with it, so no shared memory is left
	// behind.
	lent.reset();
	EXPECT_EQ(segmentAttaches(kept), std::vector<int>{});
}

TEST(LentBitmap, AFrameOfAnotherSpaceInMemoryTheWindowDidNotLendIsShownAsItsPixelsMean)
{
	XvfbServer server(kWidth, kHeight);
	const Window handed = makeTestWindow(server.Dpy(), 0, 0, kWidth, kHeight, true);
	X11Connection connection(server.Name().c_str());
	std::unique_ptr<X11Window> window = X11Window::Adopt(connection, handed);
	host::PixelBuffer frame(kWidth, kHeight, B_RGB16);
	ASSERT_TRUE(frame.CopyFrom(testDesktop(kWidth, kHeight)));
	// The expected picture goes through 16 bits as well: the frame has lost the low bits of each
	// colour, so the original test desktop would not match.
	host::PixelBuffer meant = saverhost::makePicture(kWidth, kHeight);
	ASSERT_TRUE(meant.CopyFrom(frame));

	ASSERT_TRUE(window->Show(frame));
	EXPECT_TRUE(samePixels(capture(server.Dpy(), handed, kWidth, kHeight), meant));
}

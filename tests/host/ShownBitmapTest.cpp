// A bitmap drawn over a whole window is shown, not copied, until something needs the canvas; then
// the canvas holds it as DrawBitmap would have copied it. Every other drawing copies as before.
#include <Bitmap.h>
#include <View.h>
#include <Window.h>

#include "BitmapMemory.h"
#include "BitmapPrivate.h"
#include "CanvasFixture.h"
#include "PixelConvert.h"
#include "Raster.h"
#include "WindowCanvas.h"

#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A canvas has twelve pixels, and pixel (x, y) lies at index y * 4 + x of the flat vectors
// compared below: (1, 1) is index 5 and (3, 2), the last, is 11.
const int32 kWidth = 4;
const int32 kHeight = 3;
// makeWindow() adds the pixel's index to this, so the canvas starts with the twelve different
// values 0xff101010 to 0xff10101b. A pixel that was overwritten or moved shows up in a comparison.
const uint32 kUntouched = 0xff101010u;

// Every byte different, the fourth ones too.
void
pattern(BBitmap* bitmap, int32 seed = 0)
{
	// The sum wraps at 256, but 7 is odd, so no value repeats within 256 bytes; the largest bitmap
	// here, 6 x 5 in 32 bits, has 120. Byte 47 with seed 0 is 330, kept as 74. Another seed below
	// 256 changes every byte, which lets a test tell pixels written later from those present at
	// the draw.
	uint8* bytes = static_cast<uint8*>(bitmap->Bits());
	for (int32 i = 0; i < bitmap->BitsLength(); i++)
		bytes[i] = uint8(i * 7 + 1 + seed);
}

// A bitmap of the window's size in memory lent to it, or its own.
std::unique_ptr<BBitmap>
makeBitmap(color_space space, bool lent, int32 width = kWidth, int32 height = kHeight)
{
	// BRect edges are inclusive, so a bitmap 4 pixels wide runs from 0 to 3.
	BRect bounds(0, 0, float(width - 1), float(height - 1));
	if (!lent)
		return std::make_unique<BBitmap>(bounds, space);
	// The bitmap asks this source for memory while the scope below is in force. The shared pointer
	// handed over beside the pixels is what keeps the vector alive: the source itself is gone when
	// makeBitmap() returns, and the bitmap lives on.
	struct HeapSource : host::BitmapMemorySource {
		std::optional<host::LentBitmapMemory> Lend(
			int32 w, int32 h, color_space s, int32 bytesPerRow) override
		{
			auto bytes = std::make_shared<std::vector<uint8>>(size_t(bytesPerRow) * size_t(h), 0);
			return host::LentBitmapMemory{
				host::PixelBuffer::Wrap(bytes->data(), w, h, s, bytesPerRow), bytes,
				host::nextLentMemoryId()};
		}
	} source;
	// Declared after the source, so it ends before the source does. The bitmap has to be made
	// inside it; one made outside, as in the branch above, has its own memory.
	host::BitmapMemoryScope scope(&source);
	auto bitmap = std::make_unique<BBitmap>(bounds, space);
	// Without this check a bitmap that quietly fell back to its own memory would turn every "lent"
	// case into a second "own" one.
	EXPECT_TRUE(BBitmap::Private::of(bitmap.get())->lent);
	return bitmap;
}

// The canvas a B_OP_COPY of the whole bitmap leaves: 32-bit bytes as they are, other spaces
// converted.
std::vector<uint32>
asDrawn(const BBitmap* bitmap)
{
	// Works from the bitmap's pixels directly, not through a view, so the result is independent of
	// the drawing under test. It reads the pixels as they are at the time of the call: call it
	// before an event that changes or deletes the bitmap.
	const host::PixelBuffer& pixels = *host::pixelsOf(bitmap);
	std::vector<uint32> drawn(size_t(pixels.Width() * pixels.Height()));
	for (int32 y = 0; y < pixels.Height(); y++) {
		uint32* row = &drawn[size_t(y * pixels.Width())];
		// Only B_RGB32 is taken byte for byte. Since pattern() gives the fourth bytes different
		// values too, a canvas copy that set them all to 0xff would not match.
		if (pixels.ColorSpace() == B_RGB32)
			memcpy(row, pixels.RowBits(y), size_t(pixels.Width()) * 4);
		else
			host::rowToBGRA(pixels.ColorSpace(), pixels.RowBits(y), row, pixels.Width());
	}
	return drawn;
}

std::vector<uint32>
contents(const host::PixelBuffer& canvas)
{
	// Goes row by row and takes Width() pixels of each, so padding at the end of a row does not
	// get into the comparison.
	std::vector<uint32> pixels;
	for (int32 y = 0; y < canvas.Height(); y++)
		pixels.insert(pixels.end(), canvas.Row32(y), canvas.Row32(y) + canvas.Width());
	return pixels;
}

// A window of kWidth x kHeight drawing into memory of the test's, lent to it as fCanvasId.
class ShownBitmap : public CanvasTest {
protected:
	// The default frame fills the window, which showing a bitmap in place depends on; CopiedDraws
	// passes smaller ones. An ASSERT that fails in here ends only this helper, not the test that
	// called it.
	void makeWindow(BRect viewFrame = BRect(0, 0, kWidth - 1, kHeight - 1))
	{
		CanvasTest::makeWindow(kWidth, kHeight, viewFrame);
		ASSERT_EQ(host::useCanvasPixels(fWindow, {wrap(fMemory), nullptr, fCanvasId}), B_OK);
		// Filled after the memory is handed over, because the handover moves the old canvas
		// contents into it and would overwrite values set earlier.
		for (size_t i = 0; i < fMemory.size(); i++)
			fMemory[i] = kUntouched + uint32(i);
	}

	static host::PixelBuffer wrap(std::vector<uint32>& memory)
	{
		// The buffer only points into the vector, so the vector must keep its size while a window
		// draws into it. Copying it into fBefore is fine; resizing it would leave the canvas with
		// a stale address.
		return host::PixelBuffer::Wrap(memory.data(), kWidth, kHeight, B_RGB32, kWidth * 4);
	}

	// Compares addresses, not pixels: a copy with the same content does not count as shown.
	bool shows(const BBitmap* bitmap)
	{
		return host::shownPixels(fWindow).Bits() == static_cast<const uint8*>(bitmap->Bits());
	}

	// The canvas memory itself. Tests read it directly to see whether anything was written, since
	// asking through canvasOf() would bring about the very copy they look for.
	std::vector<uint32> fMemory = std::vector<uint32>(kWidth * kHeight);
	std::vector<uint32> fBefore = std::vector<uint32>(kWidth * kHeight);
	// Comes from the same call as the ids of lent bitmaps, so shownMemory() can tell whether the
	// window shows the canvas's loan, a bitmap's, or memory that is not lent.
	const host::LentMemoryId fCanvasId = host::nextLentMemoryId();
};

// The calls that draw a bitmap over the whole view.
struct WholeDraw {
	const char* what;
	std::function<void(BView*, const BBitmap*)> draw;
};

// The four routes must end alike: the whole bitmap at its own size, its top left on the view's.
// Drawing "at_the_pen" counts on a new view's pen being at the origin.
const WholeDraw kWholeDraws[] = {
	{"at_the_pen", [](BView* view, const BBitmap* bitmap) { view->DrawBitmap(bitmap); }},
	{"at_a_point", [](BView* view, const BBitmap* bitmap) { view->DrawBitmap(bitmap, B_ORIGIN); }},
	{"rect_to_rect",
		[](BView* view, const BBitmap* bitmap) {
			// Source and destination are the same size, so nothing is scaled. The "scaled" case of
			// kCopied uses this call with unequal rectangles and must copy.
			view->DrawBitmap(bitmap, bitmap->Bounds(), view->Bounds());
		}},
	{"async",
		[](BView* view, const BBitmap* bitmap) {
			view->DrawBitmapAsync(bitmap);
			// The asynchronous call may return before the drawing is done, so the route waits here
			// before the test looks at the window.
			view->Sync();
		}},
};

struct Kind {
	color_space space;
	bool lent;
};

// A B_RGB16 bitmap in its own memory does not belong here: the "rgb16_own_memory" case in kCopied
// expects it to be copied.
const Kind kKinds[] = {{B_RGB32, false}, {B_RGB32, true}, {B_RGB16, true}, {B_CMAP8, true}};

std::string
kindName(const Kind& kind)
{
	// Any space other than the first two is named "cmap8". A new space in kKinds needs its own
	// branch, or two tests could get the same name, which gtest refuses.
	const char* space = kind.space == B_RGB32 ? "rgb32" : kind.space == B_RGB16 ? "rgb16" : "cmap8";
	return std::string(kind.lent ? "lent_" : "own_") + space;
}

class WholeDraws : public ShownBitmap,
				   public testing::WithParamInterface<std::tuple<WholeDraw, Kind>> {};

TEST_P(WholeDraws, ShowTheBitmapWithoutACopyUntilTheCanvasIsAskedFor)
{
	const auto& [route, kind] = GetParam();
	makeWindow();
	std::unique_ptr<BBitmap> bitmap = makeBitmap(kind.space, kind.lent);
	pattern(bitmap.get());
	// Taken before the drawing, so the comparison after it proves that no canvas pixel was
	// written.
	fBefore = fMemory;
	route.draw(fView, bitmap.get());

	EXPECT_TRUE(shows(bitmap.get()));
	EXPECT_EQ(host::shownPixels(fWindow).ColorSpace(), kind.space);
	EXPECT_EQ(fMemory, fBefore) << "the canvas was written";
	EXPECT_EQ(host::shownMemory(fWindow), BBitmap::Private::of(bitmap.get())->lentIn);
	// Bitmaps in their own memory must report kNotLent. The comparison above alone would also hold
	// if both sides wrongly carried the same id.
	EXPECT_EQ(host::shownMemory(fWindow) != host::kNotLent, kind.lent);

	// The saver's later writes into the bitmap are what the window shows.
	pattern(bitmap.get(), 3);
	// Worked out after the second pattern() call, so the canvas must receive the pixels as they
	// are when it is asked for, not as they were at the draw.
	std::vector<uint32> drawn = asDrawn(bitmap.get());
	// This call is what makes the window copy the bitmap. From here on the canvas is shown again,
	// in the same memory and under the same loan as before.
	host::PixelBuffer& canvas = host::canvasOf(fWindow);
	EXPECT_EQ(canvas.Bits(), reinterpret_cast<uint8*>(fMemory.data()));
	EXPECT_EQ(fMemory, drawn);
	EXPECT_FALSE(shows(bitmap.get()));
	EXPECT_EQ(host::shownPixels(fWindow).Bits(), canvas.Bits());
	EXPECT_EQ(host::shownMemory(fWindow), fCanvasId);
}

INSTANTIATE_TEST_SUITE_P(Routes, WholeDraws,
	testing::Combine(testing::ValuesIn(kWholeDraws), testing::ValuesIn(kKinds)),
	[](const testing::TestParamInfo<std::tuple<WholeDraw, Kind>>& param) {
		return std::string(std::get<0>(param.param).what) + "_"
			+ kindName(std::get<1>(param.param));
	});

// What makes the window copy the bitmap into its canvas, and the pixels it then puts on top.
struct Event {
	const char* what;
	// The bitmap comes as a reference to its owner so that an event can delete it; the test
	// afterwards checks for null before touching it.
	std::function<void(BWindow*, BView*, std::unique_ptr<BBitmap>&)> happen;
	std::vector<std::pair<int32, uint32>> onTop; // pixel index, colour
	bool keepsTheMemory = true; // the window still draws into the test's memory afterwards
};

// Global because the handlers in kEvents capture nothing. It keeps its contents from one test to
// the next, and each handover writes over all twelve pixels.
std::vector<uint32> gSecondMemory(kWidth* kHeight, 0);
const host::LentMemoryId kSecondId = host::nextLentMemoryId();

const Event kEvents[] = {
	{"fill_rect",
		[](BWindow*, BView* view, std::unique_ptr<BBitmap>&) {
			view->SetHighColor(255, 0, 0);
			// Both edges are included, so this covers (1, 1) and (2, 1): indexes 4 + 1 = 5 and 4 +
			// 2 = 6.
			view->FillRect(BRect(1, 1, 2, 1));
		},
		{{5, kRed}, {6, kRed}}},
	{"partial_bitmap",
		[](BWindow*, BView* view, std::unique_ptr<BBitmap>&) {
			BBitmap green(BRect(0, 0, 1, 0), B_RGB32);
			const uint32 pixels[2] = {kGreen, kGreen};
			memcpy(green.Bits(), pixels, sizeof(pixels));
			// Two pixels from (2, 2) on: indexes 2 * 4 + 2 = 10 and 11.
			view->DrawBitmap(&green, BPoint(2, 2));
		},
		{{10, kGreen}, {11, kGreen}}},
	{"whole_bitmap_over",
		[](BWindow*, BView* view, std::unique_ptr<BBitmap>&) {
			BBitmap blue(BRect(0, 0, kWidth - 1, kHeight - 1), B_RGBA32);
			uint32* pixels = static_cast<uint32*>(blue.Bits());
			// This bitmap also covers the whole view, but in B_OP_OVER the earlier one shows
			// through its eleven transparent pixels. The earlier one must therefore be in the
			// canvas first.
			pixels[3] = kBlue; // all others transparent
			view->SetDrawingMode(B_OP_OVER);
			view->DrawBitmap(&blue);
		},
		{{3, kBlue}}},
	{"canvas_of",
		[](BWindow* window, BView*, std::unique_ptr<BBitmap>&) { host::canvasOf(window); }, {}},
	{"set_bits",
		[](BWindow*, BView*, std::unique_ptr<BBitmap>& bitmap) {
			// The window has to save the old pixels before SetBits() replaces them; saved
			// afterwards, the canvas would be white.
			std::vector<uint8> white(size_t(bitmap->BitsLength()), 0xff);
			bitmap->SetBits(white.data(), int32(white.size()), 0, bitmap->ColorSpace());
		},
		{}},
	{"set_bits_converted",
		[](BWindow*, BView*, std::unique_ptr<BBitmap>& bitmap) {
			// One row of four pixels, given as B_RGB32 whatever the bitmap's space, so the 16-bit
			// and 8-bit kinds go through conversion. The canvas must still hold the old pixels in
			// all three rows.
			const uint32 red[kWidth] = {kRed, kRed, kRed, kRed};
			bitmap->SetBits(red, sizeof(red), 0, B_RGB32);
		},
		{}},
	{"delete_bitmap", [](BWindow*, BView*, std::unique_ptr<BBitmap>& bitmap) { bitmap.reset(); },
		{}},
	{"resize", [](BWindow* window, BView*, std::unique_ptr<BBitmap>&) { window->ResizeTo(5, 2); },
		{}, false},
	{"use_canvas_pixels",
		[](BWindow* window, BView*, std::unique_ptr<BBitmap>&) {
			// The second memory must end up with the drawn bitmap, though the window was showing
			// the bitmap and not its canvas when the handover came.
			ASSERT_EQ(host::useCanvasPixels(window,
						  {host::PixelBuffer::Wrap(
							   gSecondMemory.data(), kWidth, kHeight, B_RGB32, kWidth * 4),
							  nullptr, kSecondId}),
				B_OK);
		},
		{}, false},
};

class Materialising : public ShownBitmap,
					  public testing::WithParamInterface<std::tuple<Event, Kind>> {};

TEST_P(Materialising, LeavesTheBitmapAsDrawnWithTheLaterDrawingOnTop)
{
	const auto& [event, kind] = GetParam();
	makeWindow();
	std::unique_ptr<BBitmap> bitmap = makeBitmap(kind.space, kind.lent);
	pattern(bitmap.get());
	fView->DrawBitmap(bitmap.get());
	ASSERT_TRUE(shows(bitmap.get()));
	// Taken before the event, which may change or free the bitmap. The event's own pixels are then
	// laid over it.
	std::vector<uint32> expected = asDrawn(bitmap.get());
	for (const auto& [index, color] : event.onTop)
		expected[size_t(index)] = color;

	event.happen(fWindow, fView, bitmap);

	// Holds for the events that leave this memory as well: the bitmap is copied into the old
	// canvas before the window moves to another.
	EXPECT_EQ(fMemory, expected);
	const host::PixelBuffer& shown = host::shownPixels(fWindow);
	const bool handedOther = std::string(event.what) == "use_canvas_pixels";
	EXPECT_EQ(host::shownMemory(fWindow),
		event.keepsTheMemory ? fCanvasId
			: handedOther    ? kSecondId
							 : host::kNotLent)
		<< "the loan the canvas lies in";
	if (event.keepsTheMemory) {
		EXPECT_EQ(shown.Bits(), reinterpret_cast<const uint8*>(fMemory.data()));
	} else {
		EXPECT_NE(shown.Bits(), reinterpret_cast<const uint8*>(fMemory.data()));
	}
	if (std::string(event.what) == "use_canvas_pixels") {
		EXPECT_EQ(gSecondMemory, expected);
	}
	if (bitmap != nullptr) {
		// Copied, no longer shown: the bitmap's pixels are its own again.
		EXPECT_EQ(BBitmap::Private::of(bitmap.get())->shownIn, nullptr);
		// Writes made straight into the bitmap must no longer reach the window, whichever canvas
		// it now has.
		std::vector<uint32> before = contents(shown);
		pattern(bitmap.get(), 5);
		EXPECT_EQ(contents(host::shownPixels(fWindow)), before);
	}
}

INSTANTIATE_TEST_SUITE_P(Events, Materialising,
	testing::Combine(testing::ValuesIn(kEvents), testing::ValuesIn(kKinds)),
	[](const testing::TestParamInfo<std::tuple<Event, Kind>>& param) {
		return std::string(std::get<0>(param.param).what) + "_"
			+ kindName(std::get<1>(param.param));
	});

TEST_F(ShownBitmap, ANewWholeBitmapReplacesTheShownOneWithoutACopy)
{
	makeWindow();
	std::unique_ptr<BBitmap> first = makeBitmap(B_RGB32, false);
	std::unique_ptr<BBitmap> second = makeBitmap(B_RGB16, true);
	pattern(first.get());
	pattern(second.get(), 1);
	fBefore = fMemory;
	fView->DrawBitmap(first.get());
	fView->DrawBitmap(second.get());
	EXPECT_TRUE(shows(second.get()));
	// The window lets go of the first bitmap as soon as the second is shown. A link left behind
	// would make the deletion below copy the first one's pixels into the canvas.
	EXPECT_EQ(BBitmap::Private::of(first.get())->shownIn, nullptr);
	// Deleting the one no longer shown copies nothing.
	first.reset();
	EXPECT_EQ(fMemory, fBefore);
	host::canvasOf(fWindow);
	EXPECT_EQ(fMemory, asDrawn(second.get()));
}

TEST_F(ShownBitmap, ABitmapOutlivesTheWindowThatShowedIt)
{
	makeWindow();
	std::unique_ptr<BBitmap> bitmap = makeBitmap(B_RGB32, false);
	pattern(bitmap.get());
	fView->DrawBitmap(bitmap.get());
	ASSERT_TRUE(shows(bitmap.get()));
	fWindow->Quit();
	fWindow = NULL;
	// Taken after Quit(), so the test says nothing about what closing does to the canvas memory,
	// only that the bitmap leaves it alone afterwards.
	fBefore = fMemory;
	// Under the sanitizers, any reach into the window gone would be caught here.
	EXPECT_EQ(BBitmap::Private::of(bitmap.get())->shownIn, nullptr);
	const uint32 red[kWidth] = {kRed, kRed, kRed, kRed};
	// Changing and deleting a shown bitmap both make its window copy it, as kEvents has it. With
	// the window gone, neither may try.
	bitmap->SetBits(red, sizeof(red), 0, B_RGB32);
	bitmap.reset();
	EXPECT_EQ(fMemory, fBefore);
}

TEST_F(ShownBitmap, ABitmapShownInOneWindowIsCopiedIntoAnother)
{
	makeWindow();
	std::unique_ptr<BBitmap> bitmap = makeBitmap(B_RGB32, false);
	pattern(bitmap.get());
	fView->DrawBitmap(bitmap.get());
	BWindow* other = new BWindow(BRect(0, 0, kWidth - 1, kHeight - 1), "other", B_TITLED_WINDOW, 0);
	other->Lock();
	BView* view = new BView(other->Bounds(), "view", B_FOLLOW_NONE, 0);
	other->AddChild(view);
	view->DrawBitmap(bitmap.get());
	// The second drawing neither takes the bitmap away from the first window nor makes that one
	// copy it. Only the second window holds a copy.
	EXPECT_TRUE(shows(bitmap.get()));
	EXPECT_EQ(contents(host::shownPixels(other)), asDrawn(bitmap.get()));
	EXPECT_NE(host::shownPixels(other).Bits(), static_cast<uint8*>(bitmap->Bits()));
	other->Quit();
	std::vector<uint32> drawn = asDrawn(bitmap.get());
	// The first window still shows the bitmap, so deleting it fills that window's canvas, even
	// though the other window has closed in between.
	bitmap.reset();
	EXPECT_EQ(fMemory, drawn);
}

// A drawing that leaves the canvas anything but exactly the bitmap is copied, as before.
struct Copied {
	const char* what;
	BRect viewFrame;
	BRect childFrame; // invalid: the view draws itself
	bool hidden;
	BRect bitmapBounds;
	color_space space;
	bool acceptsViews;
	drawing_mode mode;
	BPoint where;
	BRect source, destination; // valid: drawn rect to rect
	// What the copy path draws, in canvas pixels: Raster's source, destination and clip.
	host::PixelRect from, to, clip;
};

const BRect kWhole(0, 0, kWidth - 1, kHeight - 1);
// A default BRect is invalid, which the test takes as "no child" or "not drawn rect to rect".
const BRect kNone;
// PixelRect edges are inclusive as well: {0, 0, 2, 2} is a 3 x 3 clip, and the hidden view's {0,
// 0, -1, -1} contains no pixel.
const host::PixelRect kWholePixels{0, 0, kWidth - 1, kHeight - 1};

// Each case breaks one condition for showing in place. In "offset" the bitmap lands on columns 1
// to 4; column 4 is outside the canvas and column 0 keeps its old pixels. In
// "child_clipped_by_its_parent" the child starts at 1 - 1 = 0, so the bitmap lines up with the
// window, but the parent's clip leaves out column 0.
const Copied kCopied[] = {
	{"over", kWhole, kNone, false, kWhole, B_RGB32, false, B_OP_OVER, B_ORIGIN, kNone, kNone,
		kWholePixels, kWholePixels, kWholePixels},
	{"add", kWhole, kNone, false, kWhole, B_RGB32, false, B_OP_ADD, B_ORIGIN, kNone, kNone,
		kWholePixels, kWholePixels, kWholePixels},
	{"offset", kWhole, kNone, false, kWhole, B_RGB32, false, B_OP_COPY, BPoint(1, 0), kNone, kNone,
		kWholePixels, {1, 0, 4, 2}, kWholePixels},
	{"scaled", kWhole, kNone, false, BRect(0, 0, 1, 2), B_RGB32, false, B_OP_COPY, B_ORIGIN,
		BRect(0, 0, 1, 2), kWhole, {0, 0, 1, 2}, kWholePixels, kWholePixels},
	{"part_scaled_up", kWhole, kNone, false, kWhole, B_RGB32, false, B_OP_COPY, B_ORIGIN,
		BRect(0, 0, 1, 2), kWhole, {0, 0, 1, 2}, kWholePixels, kWholePixels},
	{"part_of_a_larger", kWhole, kNone, false, BRect(0, 0, 4, 2), B_RGB32, false, B_OP_COPY,
		B_ORIGIN, BRect(1, 0, 4, 2), kWhole, {1, 0, 4, 2}, kWholePixels, kWholePixels},
	{"smaller", kWhole, kNone, false, BRect(0, 0, 2, 2), B_RGB32, false, B_OP_COPY, B_ORIGIN, kNone,
		kNone, {0, 0, 2, 2}, {0, 0, 2, 2}, kWholePixels},
	{"larger", kWhole, kNone, false, BRect(0, 0, 4, 3), B_RGB32, false, B_OP_COPY, B_ORIGIN, kNone,
		kNone, {0, 0, 4, 3}, {0, 0, 4, 3}, kWholePixels},
	{"larger_around", kWhole, kNone, false, BRect(0, 0, 5, 4), B_RGB32, false, B_OP_COPY,
		BPoint(-1, -1), kNone, kNone, {0, 0, 5, 4}, {-1, -1, 4, 3}, kWholePixels},
	{"clipped_view", BRect(0, 0, 2, 2), kNone, false, kWhole, B_RGB32, false, B_OP_COPY, B_ORIGIN,
		kNone, kNone, kWholePixels, kWholePixels, {0, 0, 2, 2}},
	{"child_clipped_by_its_parent", BRect(1, 0, 3, 2), BRect(-1, 0, 2, 2), false, kWhole, B_RGB32,
		false, B_OP_COPY, B_ORIGIN, kNone, kNone, kWholePixels, kWholePixels, {1, 0, 3, 2}},
	{"hidden_view", kWhole, kNone, true, kWhole, B_RGB32, false, B_OP_COPY, B_ORIGIN, kNone, kNone,
		kWholePixels, kWholePixels, {0, 0, -1, -1}},
	{"rgb16_own_memory", kWhole, kNone, false, kWhole, B_RGB16, false, B_OP_COPY, B_ORIGIN, kNone,
		kNone, kWholePixels, kWholePixels, kWholePixels},
	{"rgba32_own_memory", kWhole, kNone, false, kWhole, B_RGBA32, false, B_OP_COPY, B_ORIGIN, kNone,
		kNone, kWholePixels, kWholePixels, kWholePixels},
	{"accepts_views", kWhole, kNone, false, kWhole, B_RGB32, true, B_OP_COPY, B_ORIGIN, kNone,
		kNone, kWholePixels, kWholePixels, kWholePixels},
};

class CopiedDraws : public ShownBitmap, public testing::WithParamInterface<Copied> {};

TEST_P(CopiedDraws, DrawAsTheCopyDoes)
{
	const Copied& copied = GetParam();
	makeWindow(copied.viewFrame);
	BView* view = fView;
	if (copied.childFrame.IsValid()) {
		view = new BView(copied.childFrame, "child", B_FOLLOW_NONE, 0);
		fView->AddChild(view);
	}
	if (copied.hidden)
		view->Hide();
	BBitmap bitmap(copied.bitmapBounds, copied.space, copied.acceptsViews);
	pattern(&bitmap);
	view->SetDrawingMode(copied.mode);

	host::PixelBuffer expected(kWidth, kHeight, B_RGB32);
	// Starts from the canvas as it is before the draw, so pixels that the case leaves alone are
	// compared too.
	expected.CopyFrom(wrap(fMemory));
	host::Paint paint{view->HighColor(), view->LowColor(), copied.mode, B_SOLID_HIGH, 0, 0};
	// The reference drawing goes straight to Raster with the rectangles spelled out in the case,
	// which leaves the view's own coordinate and clip arithmetic to be tested.
	host::Raster(expected, copied.clip, paint)
		.DrawBitmap(*host::pixelsOf(&bitmap), copied.from, copied.to);

	if (copied.source.IsValid())
		view->DrawBitmap(&bitmap, copied.source, copied.destination);
	else
		view->DrawBitmap(&bitmap, copied.where);
	// The window must still show its canvas. The pixels alone would not tell, as some of these
	// cases end up looking just like the bitmap.
	EXPECT_EQ(host::shownPixels(fWindow).Bits(), reinterpret_cast<uint8*>(fMemory.data()));
	EXPECT_EQ(fMemory, contents(expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, CopiedDraws, testing::ValuesIn(kCopied),
	[](const testing::TestParamInfo<Copied>& param) { return std::string(param.param.what); });

// Pixels written into the bitmap after it was drawn are what a later partial drawing lands on.
TEST_F(ShownBitmap, LaterWritesIntoTheBitmapLieUnderALaterPartialDrawing)
{
	makeWindow();
	std::unique_ptr<BBitmap> bitmap = makeBitmap(B_RGB32, false);
	fView->DrawBitmap(bitmap.get());
	// Written after the draw and with no call that tells the window, so it reaches the canvas only
	// if the copy waits until FillRect().
	static_cast<uint32*>(bitmap->Bits())[0] = kBlue;
	fView->SetHighColor(255, 0, 0);
	fView->FillRect(BRect(3, 2, 3, 2));
	EXPECT_EQ(fMemory[0], kBlue);
	EXPECT_EQ(fMemory[11], kRed);
	// Zero is the bitmap's unwritten pixel. The canvas itself had 0xff101011 here, so this shows
	// that the whole bitmap was copied, not just the pixel that changed.
	EXPECT_EQ(fMemory[1], 0u);
}

} // namespace

// The built add-on image, loaded and driven the way the host program drives it.
#include "SaverFixture.h"

#include <Bitmap.h>
#include <Message.h>
#include <ScreenSaver.h>
#include <View.h>
#include <Window.h>
#include <image.h>

#include <WindowCanvas.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window of the given size holding one view that covers it, as the host gives a saver.
struct SaverWindow {
	BWindow* window;
	BView* view;

	SaverWindow(int32 width, int32 height) :
		window(new BWindow(BRect(0, 0, width - 1, height - 1), "saver", B_NO_BORDER_WINDOW, 0)),
		view(new BView(BRect(0, 0, width - 1, height - 1), "saver", B_FOLLOW_ALL, B_WILL_DRAW))
	{
		window->AddChild(view);
	}
	// Quit needs the window locked, and it deletes the window together with its attached view, so
	// neither pointer is deleted here.
	~SaverWindow()
	{
		window->Lock();
		window->Quit();
	}

	// The top byte is masked off, so only red, green and blue are compared.
	uint32 pixel(int32 x, int32 y) { return host::canvasOf(window).Pixel32(x, y) & 0x00ffffff; }
};

class LoadedSaver {
public:
	// A failure before the entry point is called leaves saver() NULL, so a test has to assert on
	// it before use. If only the version symbol is missing, version() stays NULL and the saver is
	// still made.
	explicit LoadedSaver(BMessage* state) :
		fImage(addOnPath())
	{
		void* entry = NULL;
		if (fImage.id <= 0
			|| get_image_symbol(fImage.id, "instantiate_screen_saver", B_SYMBOL_TYPE_TEXT, &entry)
				!= B_OK)
			return;
		void* version = NULL;
		if (get_image_symbol(fImage.id, "saverVersionID", B_SYMBOL_TYPE_DATA, &version) == B_OK)
			fVersion = static_cast<int32*>(version);
		fSaver.reset(
			reinterpret_cast<decltype(&instantiate_screen_saver)>(entry)(state, fImage.id));
	}
	// The saver's destructor is code in the image, so the saver has to go while fImage still
	// exists.
	~LoadedSaver() { fSaver.reset(); }

	BScreenSaver* saver() const { return fSaver.get(); }
	const int32* version() const { return fVersion; }

private:
	LoadedImage fImage;
	int32* fVersion = NULL;
	std::unique_ptr<BScreenSaver> fSaver;
};

TEST(AddOnEndToEnd, PreviewShowsTheIconOnLightBlue)
{
	LoadedSaver loaded(NULL);
	ASSERT_NE(loaded.saver(), nullptr);
	ASSERT_NE(loaded.version(), nullptr);
	EXPECT_EQ(*loaded.version(), 0);

	SaverWindow preview(120, 90);
	preview.window->Lock();
	ASSERT_EQ(loaded.saver()->StartSaver(preview.view, true), B_OK);
	// Ticks are in microseconds: one second here, 10 milliseconds in the full run.
	EXPECT_EQ(loaded.saver()->TickSize(), 1000000);
	loaded.saver()->Draw(preview.view, 0);
	loaded.saver()->StopSaver();
	preview.window->Unlock();

	const uint32 lightBlue = (102u << 16) | (203u << 8) | 255u;
	EXPECT_EQ(preview.pixel(0, 0), lightBlue);
	EXPECT_EQ(preview.pixel(119, 89), lightBlue);
	EXPECT_EQ(preview.pixel(44, 29), lightBlue) << "the icon's corner is transparent";
	int iconPixels = 0;
	// A 32 x 32 icon centred in 120 x 90 starts at column (120 - 32) / 2 = 44 and row (90 - 32) /
	// 2 = 29, so columns 43 and 76 lie just outside it.
	for (int32 y = 29; y < 29 + 32; y++) {
		for (int32 x = 44; x < 44 + 32; x++)
			iconPixels += preview.pixel(x, y) != lightBlue;
	}
	EXPECT_GT(iconPixels, 32 * 32 / 3) << "the icon covers much of its square";
	EXPECT_EQ(preview.pixel(43, 45), lightBlue) << "nothing left of the icon";
	EXPECT_EQ(preview.pixel(76, 45), lightBlue) << "nothing right of the icon";
}

// On a 640 x 480 screen whose pixels hold their own index, the first frame shows each output
// pixel's first source index, and the next frame every index 640 * 2 + 2 further on.
TEST(AddOnEndToEnd, FullRunShowsTheScreenThroughTheTunnel)
{
	MainScreen screen(640, 480, B_RGB32);
	// The largest index, 307199, fits in the 24 bits that pixel() keeps, so a colour on show names
	// exactly one source pixel.
	host::PixelBuffer& pixels = screen.device().Pixels();
	for (int32 y = 0; y < 480; y++)
		for (int32 x = 0; x < 640; x++)
			pixels.Row32(y)[x] = uint32(y * 640 + x);

	BMessage state;
	state.AddInt32("speed", 2);
	LoadedSaver loaded(&state);
	ASSERT_NE(loaded.saver(), nullptr);
	SaverWindow full(640, 480);

	full.window->Lock();
	ASSERT_EQ(loaded.saver()->StartSaver(full.view, false), B_OK);
	EXPECT_EQ(loaded.saver()->TickSize(), 10000);
	loaded.saver()->Draw(full.view, 0);
	full.window->Unlock();

	struct Telling {
		int32 row, column;
		uint32 index;
	};
	// Depth is 16 * 480 / distance, cut to a fifth when above 640. Column 331 is 11 from the
	// centre: 698 becomes 139, and 640 * (240 + 139) + 320 = 242880. Column 332 gives exactly 640,
	// which is not cut. The top left corner has a negative angle entry: 640 * 259 - 188 = 165572.
	const Telling telling[] = {{240, 320, 215563}, {240, 321, 215360}, {240, 319, 216000},
		{239, 320, 215040}, {241, 320, 215680}, {240, 331, 242880}, {240, 332, 256320},
		{0, 0, 165572}, {479, 639, 166210}};
	for (const Telling& pixel : telling)
		EXPECT_EQ(full.pixel(pixel.column, pixel.row), pixel.index)
			<< pixel.row << "," << pixel.column;

	full.window->Lock();
	loaded.saver()->Draw(full.view, 1);
	full.window->Unlock();
	for (const Telling& pixel : telling) {
		EXPECT_EQ(full.pixel(pixel.column, pixel.row), (pixel.index + 1282) % (640 * 480))
			<< pixel.row << "," << pixel.column;
	}

	BMessage saved;
	EXPECT_EQ(loaded.saver()->SaveState(&saved), B_OK);
	// Starts at 0 so that a missing field cannot pass for the stored 2.
	int32 speed = 0;
	EXPECT_EQ(saved.FindInt32("speed", &speed), B_OK);
	EXPECT_EQ(speed, 2);
	full.window->Lock();
	loaded.saver()->StopSaver();
	full.window->Unlock();
}

} // namespace

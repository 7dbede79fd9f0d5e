// Where the hardening tests run the saver: a main screen in memory whose pixels are all told
// apart, and a window with one view covering it, as the host gives a full run.
#ifndef KIV_TESTS_HARDENING_SAVER_STAGE_H
#define KIV_TESTS_HARDENING_SAVER_STAGE_H

#include <GraphicsDefs.h>
#include <View.h>
#include <Window.h>

#include <HostScreen.h>
#include <PixelConvert.h>

#include <cstring>
#include <memory>

namespace hardening {

class SaverStage {
public:
	SaverStage(int32 width, int32 height, color_space space, int32 bytesPerRow = 0) :
		fScreen(std::make_shared<host::FramebufferScreen>(width, height, space, bytesPerRow)),
		fWindow(
			new BWindow(BRect(0, 0, width - 1, height - 1), "hardening", B_NO_BORDER_WINDOW, 0)),
		fView(new BView(BRect(0, 0, width - 1, height - 1), "saver", B_FOLLOW_ALL, B_WILL_DRAW))
	{
		// Pixel i of the screen holds i, in as many bytes as a pixel has, so that each frame
		// pixel says which screen pixel it shows.
		host::PixelBuffer& pixels = fScreen->Pixels();
		const size_t pixelBytes = bytes_per_pixel_of(space);
		const int32 rowPixels = pixels.BytesPerRow() / int32(pixelBytes);
		for (int32 y = 0; pixels.Bits() != NULL && y < height; y++) {
			// The padding too: the saver reads rows as BytesPerRow() / pixel bytes pixels long.
			for (int32 x = 0; x < rowPixels; x++) {
				const uint32 number = uint32(y * rowPixels + x);
				std::memcpy(pixels.RowBits(y) + size_t(x) * pixelBytes, &number, pixelBytes);
			}
		}
		host::setMainScreen(fScreen);
		fView->SetViewColor(B_TRANSPARENT_COLOR);
		fWindow->Lock();
		fWindow->AddChild(fView);
		fWindow->Unlock();
	}

	~SaverStage()
	{
		host::setMainScreen(nullptr);
		if (fWindow->Lock())
			fWindow->Quit();
	}

	SaverStage(const SaverStage&) = delete;
	SaverStage& operator=(const SaverStage&) = delete;

	BWindow* Window() const { return fWindow; }
	BView* View() const { return fView; }
	host::FramebufferScreen& Screen() { return *fScreen; }

private:
	std::shared_ptr<host::FramebufferScreen> fScreen;
	BWindow* fWindow;
	BView* fView;
};

} // namespace hardening

#endif

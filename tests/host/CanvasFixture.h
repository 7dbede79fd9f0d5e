// A never-shown window with a view in it, for drawing tests on the test's own thread.
#ifndef KIV_TESTS_CANVAS_FIXTURE_H
#define KIV_TESTS_CANVAS_FIXTURE_H

#include <View.h>
#include <Window.h>

#include "PixelConvert.h"
#include "WindowCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

const uint32 kBlack = 0xff000000u;
const uint32 kRed = 0xffff0000u;
const uint32 kGreen = 0xff00ff00u;
const uint32 kBlue = 0xff0000ffu;
const uint32 kWhite = 0xffffffffu;

class CanvasTest : public testing::Test {
protected:
	// A width x height window, all black, with one view at frame in it.
	void makeWindow(int32 width, int32 height, BRect frame)
	{
		fWindow = new BWindow(
			BRect(0, 0, float(width - 1), float(height - 1)), "test", B_TITLED_WINDOW, 0);
		fWindow->Lock();
		fView = new BView(frame, "view", B_FOLLOW_NONE, B_WILL_DRAW);
		fWindow->AddChild(fView);
		clear(kBlack);
	}

	void TearDown() override
	{
		if (fWindow != NULL)
			fWindow->Quit();
	}

	void clear(uint32 color)
	{
		host::PixelBuffer& canvas = host::canvasOf(fWindow);
		for (int32 y = 0; y < canvas.Height(); y++)
			for (int32 x = 0; x < canvas.Width(); x++)
				canvas.Row32(y)[x] = color;
	}

	uint32 pixel(int32 x, int32 y) { return host::canvasOf(fWindow).Pixel32(x, y); }

	// The canvas as rows of characters: 'x' where the pixel is the colour, '.' elsewhere.
	std::vector<std::string> mask(uint32 color)
	{
		host::PixelBuffer& canvas = host::canvasOf(fWindow);
		std::vector<std::string> rows;
		for (int32 y = 0; y < canvas.Height(); y++) {
			std::string row;
			for (int32 x = 0; x < canvas.Width(); x++)
				row += pixel(x, y) == color ? 'x' : '.';
			rows.push_back(row);
		}
		return rows;
	}

	BWindow* fWindow = NULL;
	BView* fView = NULL;
};

#endif // KIV_TESTS_CANVAS_FIXTURE_H

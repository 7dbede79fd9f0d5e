// The frame-rate lines over a picture: white text on black in the lower left corner, and
// nothing anywhere else.
#include "display/OverlayText.h"
#include "pictures/Rgb32.h"

#include <gtest/gtest.h>

using host::PixelBuffer;

TEST(OverlayText, DrawsWhiteOnBlackInTheLowerLeftCornerAndNowhereElse)
{
	constexpr uint32_t kDesk = 0x336699;
	host::PixelBuffer picture = saverhost::makePicture(200, 100, kDesk);
	saverhost::OverlayText overlay;
	overlay.Draw(picture, {"FPS: 99.8", "Load: 12.5%"});

	// The box: from the left edge to the right end of its text, from above the lines to the
	// bottom edge.
	int right = 0;
	int top = picture.Height();
	bool white = false;
	for (int y = 0; y < picture.Height(); y++) {
		for (int x = 0; x < picture.Width(); x++) {
			const uint32_t pixel = picture.Pixel32(x, y) & 0xffffff;
			if (pixel == kDesk)
				continue;
			right = std::max(right, x);
			top = std::min(top, y);
			// Text is grey on black, from black to white and nothing coloured.
			const uint8_t red = saverhost::redOf(pixel);
			EXPECT_TRUE(red == saverhost::greenOf(pixel) && red == saverhost::blueOf(pixel))
				<< "a coloured pixel at " << x << ", " << y;
			white = white || pixel == 0xffffff;
		}
	}
	EXPECT_TRUE(white) << "no text was drawn";
	EXPECT_EQ(picture.Pixel32(0, picture.Height() - 1) & 0xffffff, 0u) << "no black box";
	// Two lines in the lower half of a 100-pixel picture, far narrower than 200 pixels.
	EXPECT_GT(top, picture.Height() / 2);
	EXPECT_LT(right, picture.Width() / 2);
}

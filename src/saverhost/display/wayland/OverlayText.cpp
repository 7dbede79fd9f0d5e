/*
 * Draws lines of text in white on a black box at the lower left corner of a picture, the box as
 * wide as the widest line plus margins.
 */
#include "display/wayland/OverlayText.h"

#include "pictures/Rgb32.h"

#include <algorithm>

namespace saverhost {

namespace {

constexpr int32_t kTextSize = 12;
constexpr int32_t kLineHeight = 15;
constexpr int32_t kMargin = 4;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xffffff;

} // namespace

void
OverlayText::Draw(host::PixelBuffer& picture, const std::vector<std::string>& lines)
{
	int32_t width = 0;
	for (const std::string& line : lines)
		width = std::max(width, fPainter.Width(line, kTextSize));
	// This is the top of the text, not of the box: two lines in a picture 480 high give 446, a box
	// from 442 and baselines at 458 and 473.
	const int32_t top = picture.Height() - kMargin - kLineHeight * int32_t(lines.size());
	fillRect(picture, 0, top - kMargin, width + 2 * kMargin, picture.Height(), kBlack);
	int32_t baseline = top + kTextSize;
	for (const std::string& line : lines) {
		fPainter.Draw(picture, line, kMargin, baseline, kTextSize, kWhite);
		baseline += kLineHeight;
	}
}

} // namespace saverhost

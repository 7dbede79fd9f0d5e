// The frame-rate box: its size and its drawing.
#include "display/OverlayText.h"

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

PixelSize
OverlayText::Size(const std::vector<std::string>& lines) const
{
	// Two lines, the wider 60 pixels, give 60 + 8 by 30 + 8, a box of 68 x 38; no lines still give
	// the margins, 8 x 8.
	int32_t width = 0;
	for (const std::string& line : lines)
		width = std::max(width, fPainter.Width(line, kTextSize));
	return {width + 2 * kMargin, kLineHeight * int32_t(lines.size()) + 2 * kMargin};
}

void
OverlayText::Draw(host::PixelBuffer& picture, const std::vector<std::string>& lines) const
{
	const PixelSize box = Size(lines);
	// In a picture 480 high, two lines put the box's top at 442 and the baselines at 458 and 473.
	const int32_t top = picture.Height() - box.height;
	fillRect(picture, 0, top, box.width, picture.Height(), kBlack);
	int32_t baseline = top + kMargin + kTextSize;
	for (const std::string& line : lines) {
		fPainter.Draw(picture, line, kMargin, baseline, kTextSize, kWhite);
		baseline += kLineHeight;
	}
}

} // namespace saverhost

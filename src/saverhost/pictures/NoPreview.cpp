// The words sized to fit nine tenths of the width, centred in white on black.
#include "pictures/NoPreview.h"

#include "pictures/TextPainter.h"

#include <algorithm>
#include <string_view>

namespace saverhost {

host::PixelBuffer
paintNoPreview(int32_t width, int32_t height)
{
	host::PixelBuffer picture = makePicture(width, height, rgb32(0, 0, 0));
	TextPainter text;
	constexpr std::string_view kWords = "No preview available";
	// As large as fits in nine tenths of the width, and no larger than a plain label.
	int32_t size = std::min<int32_t>(12, std::max<int32_t>(height / 4, 1));
	while (size > 4 && text.Width(kWords, size) > width * 9 / 10)
		size--;
	const int32_t x = (width - text.Width(kWords, size)) / 2;
	const int32_t baseline = (height + size * 7 / 10) / 2;
	text.Draw(picture, kWords, x, baseline, size, rgb32(255, 255, 255));
	return picture;
}

} // namespace saverhost

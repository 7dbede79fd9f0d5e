// GIFs through giflib: the first frame on its logical screen, interlacing undone, over black.
#include "pictures/PictureReaders.h"

#include "support/Failure.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace saverhost {

namespace {

// Decodes the first image of a GIF into a B_RGB32 picture. giflib pulls its bytes through
// readFromFile from a FILE the caller has already opened. readGif walks the records in file order,
// keeping the transparent index from a graphics control extension until an image descriptor
// arrives, and rowOrder then says on which row each decoded line lands. Failures leave as
// exceptions, with GifCloser releasing the decoder.
int
readFromFile(GifFileType* gif, GifByteType* bytes, int length)
{
	return int(std::fread(bytes, 1, size_t(length), static_cast<FILE*>(gif->UserData)));
}

struct GifCloser {
	void operator()(GifFileType* gif) const
	{
		int ignored = 0;
		DGifCloseFile(gif, &ignored);
	}
};

// Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th from 2,
// every 2nd from 1.
std::vector<int>
rowOrder(int height, bool interlaced)
{
	// Entry i is the row that the i-th decoded line belongs to. Ten interlaced rows give 0, 8, 4,
	// 2, 6, 1, 3, 5, 7, 9.
	std::vector<int> order;
	if (!interlaced) {
		for (int y = 0; y < height; y++)
			order.push_back(y);
		return order;
	}
	constexpr std::array<std::array<int, 2>, 4> kPasses = {{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
	for (const auto& pass : kPasses)
		for (int y = pass[0]; y < height; y += pass[1])
			order.push_back(y);
	return order;
}

} // namespace

// The first frame only, on the GIF's whole logical screen; what it leaves uncovered and its
// transparent pixels are black, as over a black desktop.
host::PixelBuffer
readGif(const std::filesystem::path& path, FILE* file, const PictureSizeCheck& check)
{
	int error = 0;
	std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(file, readFromFile, &error));
	// Code 0 means the reason is in gif->Error; a failed open leaves no handle, so it passes its
	// own code.
	const auto fail = [&path, &gif](const char* what, int code) -> Failure {
		const char* why = GifErrorString(gif && code == 0 ? gif->Error : code);
		return Failure(path.string() + ": " + what + ": " + (why != nullptr ? why : "unknown"));
	};
	if (!gif)
		throw fail("not a readable GIF picture", error);
	// A negative side becomes 0, which is refused, instead of wrapping to a huge unsigned number.
	checkPictureSize(
		path, uint64_t(std::max(gif->SWidth, 0)), uint64_t(std::max(gif->SHeight, 0)), check);

	// The starting value is negative, so it matches no pixel index.
	int transparent = NO_TRANSPARENT_COLOR;
	for (;;) {
		GifRecordType record = UNDEFINED_RECORD_TYPE;
		if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
			throw fail("damaged GIF picture", 0);
		if (record == TERMINATE_RECORD_TYPE)
			throw Failure(path.string() + ": the GIF picture holds no image");
		if (record == EXTENSION_RECORD_TYPE) {
			int code = 0;
			GifByteType* block = nullptr;
			if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
				throw fail("damaged GIF picture", 0);
			// Extensions come as length-prefixed blocks: block[0] counts the bytes from block + 1.
			// They are read up to the null block so that the next record starts in the right
			// place.
			while (block != nullptr) {
				GraphicsControlBlock control;
				if (code == GRAPHICS_EXT_FUNC_CODE && block[0] >= 4
					&& DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
					transparent = control.TransparentColor;
				if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
					throw fail("damaged GIF picture", 0);
			}
			continue;
		}
		if (record != IMAGE_DESC_RECORD_TYPE)
			continue;

		if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
			throw fail("damaged GIF picture", 0);
		const GifImageDesc& image = gif->Image;
		// The image's own colour table wins over the screen's.
		const ColorMapObject* colours = image.ColorMap != nullptr ? image.ColorMap : gif->SColorMap;
		if (colours == nullptr)
			throw Failure(path.string() + ": damaged GIF picture: it has no colours");
		// The row and column writes below have no bounds checks of their own and rely on this one.
		if (image.Width <= 0 || image.Height <= 0 || image.Left < 0 || image.Top < 0
			|| image.Left + image.Width > gif->SWidth || image.Top + image.Height > gif->SHeight)
			throw Failure(path.string() + ": damaged GIF picture: its image lies off its screen");

		host::PixelBuffer picture = makePicture(gif->SWidth, gif->SHeight);
		std::vector<GifPixelType> line(size_t(image.Width));
		for (int y : rowOrder(image.Height, image.Interlace)) {
			if (DGifGetLine(gif.get(), line.data(), image.Width) == GIF_ERROR)
				throw fail("damaged GIF picture", 0);
			uint32_t* row = picture.Row32(image.Top + y) + image.Left;
			for (int x = 0; x < image.Width; x++) {
				const int index = line[size_t(x)];
				// An index past the table would read beyond Colors, so it is skipped like a
				// transparent one.
				if (index == transparent || index >= colours->ColorCount)
					continue;
				const GifColorType colour = colours->Colors[index];
				row[x] = rgb32(colour.Red, colour.Green, colour.Blue);
			}
		}
		return picture;
	}
}

} // namespace saverhost

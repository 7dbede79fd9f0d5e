// The fixture pictures encoded through libpng, libjpeg, giflib and libwebp directly.
#include "PictureFixtures.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <gif_lib.h>
#include <jpeglib.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <png.h>

void
writeRgbaPng(
	const std::filesystem::path& path, int width, int height, const std::vector<uint32_t>& argb)
{
	std::vector<png_byte> rgba;
	// Shifts fix the order in memory as red, green, blue, alpha on any machine, and the cast keeps
	// the low byte: 0x80FF0010 becomes FF 00 10 80.
	for (uint32_t pixel : argb) {
		rgba.push_back(png_byte(pixel >> 16));
		rgba.push_back(png_byte(pixel >> 8));
		rgba.push_back(png_byte(pixel));
		rgba.push_back(png_byte(pixel >> 24));
	}
	png_image image;
	// The simplified libpng interface needs the opaque pointer null and the version set before its
	// first call.
	std::memset(&image, 0, sizeof image);
	image.version = PNG_IMAGE_VERSION;
	image.width = png_uint_32(width);
	image.height = png_uint_32(height);
	image.format = PNG_FORMAT_RGBA;
	// A row stride of 0 tells libpng that the rows are packed without gaps, here width * 4 bytes
	// each. The last argument is null because RGBA has no colour map.
	if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
		throw std::runtime_error(image.message);
}

void
writeJpeg(const std::filesystem::path& path, int width, int height,
	const std::vector<uint32_t>& rgb, bool gray)
{
	FILE* file = std::fopen(path.c_str(), "wb");
	if (file == nullptr)
		throw std::runtime_error("cannot write " + path.string());
	jpeg_compress_struct info;
	jpeg_error_mgr errors;
	// The error manager goes in before jpeg_create_compress, which may already report through it.
	// The standard one ends the process on a fatal error, so the calls below return no status to
	// check.
	info.err = jpeg_std_error(&errors);
	jpeg_create_compress(&info);
	jpeg_stdio_dest(&info, file);
	info.image_width = JDIMENSION(width);
	info.image_height = JDIMENSION(height);
	info.input_components = gray ? 1 : 3;
	info.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
	// The defaults depend on in_color_space, so that is set first; quality and sampling factors
	// come afterwards because this call overwrites them.
	jpeg_set_defaults(&info);
	jpeg_set_quality(&info, 100, TRUE);
	// No chroma subsampling: colours stay put on a tiny picture.
	for (int i = 0; i < info.num_components; i++)
		info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
	jpeg_start_compress(&info, TRUE);
	// Room for three samples per pixel serves both cases; for gray, libjpeg reads only the first
	// width samples.
	std::vector<JSAMPLE> row(size_t(width) * 3);
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			const uint32_t pixel = rgb[size_t(y * width + x)];
			if (gray) {
				row[size_t(x)] = JSAMPLE(pixel);
			} else {
				row[size_t(x) * 3] = JSAMPLE(pixel >> 16);
				row[size_t(x) * 3 + 1] = JSAMPLE(pixel >> 8);
				row[size_t(x) * 3 + 2] = JSAMPLE(pixel);
			}
		}
		JSAMPROW rows[1] = {row.data()};
		jpeg_write_scanlines(&info, rows, 1);
	}
	// Writes out what is still buffered and the end marker, so the file must stay open until then.
	jpeg_finish_compress(&info);
	jpeg_destroy_compress(&info);
	std::fclose(file);
}

void
writeGif(const std::filesystem::path& path, int width, int height,
	const std::vector<uint32_t>& palette, const std::vector<std::vector<uint8_t>>& frames,
	bool interlaced, int transparent)
{
	int error = 0;
	GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
	if (gif == nullptr)
		throw std::runtime_error("cannot write " + path.string());
	// The table is padded to 256 entries, black where palette ends, so any uint8_t index has a
	// colour. palette must hold at most 256 colours.
	std::vector<GifColorType> colours(256);
	for (size_t i = 0; i < palette.size(); i++)
		colours[i] = {
			GifByteType(palette[i] >> 16), GifByteType(palette[i] >> 8), GifByteType(palette[i])};
	ColorMapObject* map = GifMakeMapObject(256, colours.data());
	// The graphics control extension belongs to GIF89a, and the version is written with the screen
	// descriptor, so it is chosen before that.
	EGifSetGifVersion(gif, true);
	// From here failures gather in ok instead of throwing, so that the map and the file are still
	// released; the && chain skips further writes after the first failure.
	bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
	for (const std::vector<uint8_t>& frame : frames) {
		// 0 is a valid transparent index, hence the test for >= 0. The extension applies only to
		// the image that follows it, so it is repeated for each frame.
		if (transparent >= 0) {
			GraphicsControlBlock control = {0, false, 0, transparent};
			GifByteType extension[4];
			EGifGCBToExtension(&control, extension);
			ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
		}
		ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr) == GIF_OK;
		std::vector<int> rows;
		if (interlaced) {
			// giflib stores lines in the order it gets them, so the four interlace passes are laid
			// out here. With height 10 the rows go 0 8, 4, 2 6, 1 3 5 7 9.
			for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
				for (int y = start; y < height; y += step)
					rows.push_back(y);
		} else {
			for (int y = 0; y < height; y++)
				rows.push_back(y);
		}
		for (int y : rows)
			ok = ok
				&& EGifPutLine(
					   gif, const_cast<GifPixelType*>(frame.data()) + size_t(y) * width, width)
					== GIF_OK;
	}
	GifFreeMapObject(map);
	// The close stands left of && so that it runs even after an earlier failure.
	ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
	if (!ok)
		throw std::runtime_error("cannot write " + path.string());
}

void
writeWebP(const std::filesystem::path& path, int width, int height,
	const std::vector<std::vector<uint32_t>>& frames)
{
	WebPAnimEncoderOptions options;
	WebPAnimEncoderOptionsInit(&options);
	WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
	WebPConfig config;
	WebPConfigInit(&config);
	config.lossless = 1;
	int timestamp = 0;
	for (const std::vector<uint32_t>& frame : frames) {
		WebPPicture picture;
		WebPPictureInit(&picture);
		// WebPPictureAlloc reads this flag and the size to choose and allocate the pixel planes,
		// so all three are set before it.
		picture.use_argb = 1;
		picture.width = width;
		picture.height = height;
		WebPPictureAlloc(&picture);
		for (int y = 0; y < height; y++)
			for (int x = 0; x < width; x++)
				picture.argb[y * picture.argb_stride + x] = frame[size_t(y * width + x)];
		WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
		WebPPictureFree(&picture);
		timestamp += 100;
	}
	// A null frame ends the animation, and its timestamp gives the last frame its duration. Two
	// frames start at 0 and 100 ms and the end falls at 200, so both last 100 ms.
	WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
	WebPData data;
	WebPDataInit(&data);
	const bool ok = WebPAnimEncoderAssemble(encoder, &data) != 0;
	WebPAnimEncoderDelete(encoder);
	FILE* file = std::fopen(path.c_str(), "wb");
	const bool written
		= ok && file != nullptr && std::fwrite(data.bytes, 1, data.size, file) == data.size;
	if (file != nullptr)
		std::fclose(file);
	WebPDataClear(&data);
	if (!written)
		throw std::runtime_error("cannot write " + path.string());
}

#include "PictureFixtures.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

void
writeRgbaPng(
	const std::filesystem::path& path, int width, int height, const std::vector<uint32_t>& argb)
{
	std::vector<png_byte> rgba;
	for (uint32_t pixel : argb) {
		rgba.push_back(png_byte(pixel >> 16));
		rgba.push_back(png_byte(pixel >> 8));
		rgba.push_back(png_byte(pixel));
		rgba.push_back(png_byte(pixel >> 24));
	}
	png_image image;
	std::memset(&image, 0, sizeof image);
	image.version = PNG_IMAGE_VERSION;
	image.width = png_uint_32(width);
	image.height = png_uint_32(height);
	image.format = PNG_FORMAT_RGBA;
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
	info.err = jpeg_std_error(&errors);
	jpeg_create_compress(&info);
	jpeg_stdio_dest(&info, file);
	info.image_width = JDIMENSION(width);
	info.image_height = JDIMENSION(height);
	info.input_components = gray ? 1 : 3;
	info.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
	jpeg_set_defaults(&info);
	jpeg_set_quality(&info, 100, TRUE);
	// No chroma subsampling: colours stay put on a tiny picture.
	for (int i = 0; i < info.num_components; i++)
		info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
	jpeg_start_compress(&info, TRUE);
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
	jpeg_finish_compress(&info);
	jpeg_destroy_compress(&info);
	std::fclose(file);
}

// PNG and JPEG read through libpng and libjpeg, formats told by their first bytes, PNGs written.
#include "pictures/PictureFiles.h"

#include "support/Failure.h"
#include "pictures/PictureReaders.h"

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace saverhost {

namespace {

// Bigger pictures than a 16K screen are refused before any pixel memory is taken.
constexpr int32_t kMaxSide = 16384;

struct FileCloser {
	void operator()(FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<FILE, FileCloser>;

FilePointer
openFile(const std::filesystem::path& path, const char* mode, const char* doing)
{
	FilePointer file(std::fopen(path.c_str(), mode));
	if (!file)
		throw Failure(path.string() + ": cannot " + doing + ": " + systemError(errno));
	return file;
}

} // namespace

void
checkPictureSize(const std::filesystem::path& path, uint64_t width, uint64_t height,
	const PictureSizeCheck& check)
{
	if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
		throw Failure(path.string() + ": a picture of " + std::to_string(width) + "x"
			+ std::to_string(height) + " pixels is not usable as a screen (1 to "
			+ std::to_string(kMaxSide) + " pixels a side)");
	if (check)
		check({int32_t(width), int32_t(height)});
}

namespace {

host::PixelBuffer
readPng(const std::filesystem::path& path, FILE* file, const PictureSizeCheck& check)
{
	png_image image;
	std::memset(&image, 0, sizeof image);
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_stdio(&image, file))
		throw Failure(path.string() + ": not a readable PNG picture: " + image.message);
	try {
		checkPictureSize(path, image.width, image.height, check);
	} catch (...) {
		png_image_free(&image);
		throw;
	}
	host::PixelBuffer picture;
	try {
		picture = makePicture(int32_t(image.width), int32_t(image.height));
	} catch (...) {
		png_image_free(&image);
		throw;
	}
	// libpng composes over black only into a format without alpha, and has no B, G, R, x one: it
	// writes packed B, G, R rows into the front of the picture's memory, which are then widened in
	// place from the last pixel back, so that no second picture-sized buffer is needed.
	image.format = PNG_FORMAT_BGR;
	const png_color black = {0, 0, 0};
	const size_t pixels = size_t(picture.Width()) * size_t(picture.Height());
	uint8_t* bits = picture.Bits();
	if (!png_image_finish_read(&image, &black, bits, picture.Width() * 3, nullptr))
		throw Failure(path.string() + ": damaged PNG picture: " + image.message);
	// Pixel i moves from byte 3i to 4i: going down from the end, every write lands on bytes
	// already read.
	uint32_t* out = reinterpret_cast<uint32_t*>(bits);
	for (size_t i = pixels; i-- > 0;) {
		const uint8_t* in = bits + 3 * i;
		out[i] = rgb32(in[2], in[1], in[0]);
	}
	return picture;
}

// libjpeg reports errors through a longjmp; nothing with a destructor lives between the setjmp
// and the jump.
struct JpegErrors {
	jpeg_error_mgr manager;
	std::jmp_buf jump;
	char message[JMSG_LENGTH_MAX];
	bool cutShort;
};

[[noreturn]] void
onJpegError(j_common_ptr info)
{
	auto* errors = reinterpret_cast<JpegErrors*>(info->err);
	(*info->err->format_message)(info, errors->message);
	std::longjmp(errors->jump, 1);
}

// libjpeg only warns when the file ends early and greys out the missing rows; such a screen
// would look like a broken saver, so a file cut short is refused like a damaged PNG.
void
onJpegWarning(j_common_ptr info, int level)
{
	if (level >= 0 || info->err->msg_code != JWRN_JPEG_EOF)
		return;
	auto* errors = reinterpret_cast<JpegErrors*>(info->err);
	if (!errors->cutShort)
		(*info->err->format_message)(info, errors->message);
	errors->cutShort = true;
}

// Phase one: the header. False with errors->message set on failure.
bool
startJpeg(jpeg_decompress_struct* info, JpegErrors* errors, FILE* file)
{
	if (setjmp(errors->jump))
		return false;
	jpeg_stdio_src(info, file);
	jpeg_read_header(info, TRUE);
	return true;
}

// Phase two: the pixels, straight into the picture's B_RGB32 rows.
bool
decodeJpeg(jpeg_decompress_struct* info, JpegErrors* errors, host::PixelBuffer* picture)
{
	if (setjmp(errors->jump))
		return false;
	info->out_color_space = JCS_EXT_BGRX;
	jpeg_start_decompress(info);
	while (info->output_scanline < info->output_height) {
		JSAMPROW row = picture->RowBits(int32_t(info->output_scanline));
		jpeg_read_scanlines(info, &row, 1);
	}
	jpeg_finish_decompress(info);
	return true;
}

host::PixelBuffer
readJpeg(const std::filesystem::path& path, FILE* file, const PictureSizeCheck& check)
{
	jpeg_decompress_struct info;
	JpegErrors errors;
	errors.message[0] = '\0';
	errors.cutShort = false;
	info.err = jpeg_std_error(&errors.manager);
	errors.manager.error_exit = onJpegError;
	errors.manager.emit_message = onJpegWarning;
	jpeg_create_decompress(&info);
	struct Destroyer {
		jpeg_decompress_struct* info;
		~Destroyer() { jpeg_destroy_decompress(info); }
	} destroyer{&info};

	if (!startJpeg(&info, &errors, file))
		throw Failure(path.string() + ": not a readable JPEG picture: " + errors.message);
	if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
		throw Failure(path.string() + ": CMYK JPEG pictures are not supported; save it as RGB");
	checkPictureSize(path, info.image_width, info.image_height, check);
	host::PixelBuffer picture = makePicture(int32_t(info.image_width), int32_t(info.image_height));
	if (!decodeJpeg(&info, &errors, &picture) || errors.cutShort)
		throw Failure(path.string() + ": damaged JPEG picture: " + errors.message);
	// The fourth byte of JCS_EXT_BGRX is unspecified; B_RGB32 keeps it at 0 here.
	for (int32_t y = 0; y < picture.Height(); y++)
		for (int32_t x = 0; x < picture.Width(); x++)
			picture.Row32(y)[x] &= 0x00ffffffu;
	return picture;
}

struct PngWriter {
	png_structp png = nullptr;
	png_infop info = nullptr;
	std::vector<char> bytes;
	bool outOfMemory = false;
	std::array<char, 200> message{};
	~PngWriter() { png_destroy_write_struct(&png, &info); }
};

void
onPngWriteError(png_structp png, png_const_charp message)
{
	auto* writer = static_cast<PngWriter*>(png_get_error_ptr(png));
	std::snprintf(writer->message.data(), writer->message.size(), "%s", message);
	png_longjmp(png, 1);
}

void
onPngWriteWarning(png_structp, png_const_charp)
{
}

// The encoded bytes gather in memory; the jump out of libpng is taken outside the catch.
void
onPngBytes(png_structp png, png_bytep data, png_size_t length)
{
	auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
	try {
		writer->bytes.insert(writer->bytes.end(), data, data + length);
	} catch (const std::bad_alloc&) {
		writer->outOfMemory = true;
	}
	if (writer->outOfMemory)
		png_error(png, "out of memory");
}

void
onPngFlush(png_structp)
{
}

// Only PODs between setjmp and longjmp; the rows are given as pointers already made.
bool
encodePng(PngWriter* writer, const host::PixelBuffer& frame, png_bytep* rows)
{
	if (setjmp(png_jmpbuf(writer->png)))
		return false;
	png_set_write_fn(writer->png, writer, onPngBytes, onPngFlush);
	png_set_compression_level(writer->png, 3);
	png_set_IHDR(writer->png, writer->info, png_uint_32(frame.Width()), png_uint_32(frame.Height()),
		8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
		PNG_FILTER_TYPE_DEFAULT);
	png_write_info(writer->png, writer->info);
	// B_RGB32 is B, G, R, x in memory: swap to RGB and drop the fourth byte.
	png_set_bgr(writer->png);
	png_set_filler(writer->png, 0, PNG_FILLER_AFTER);
	png_write_image(writer->png, rows);
	png_write_end(writer->png, nullptr);
	return true;
}

} // namespace

host::PixelBuffer
readPicture(const std::filesystem::path& path, const PictureSizeCheck& check)
{
	// A folder opens for reading and reads as nothing, which would be called no picture format.
	std::error_code error;
	if (std::filesystem::is_directory(path, error))
		throw Failure(path.string() + ": is a folder, not a picture");
	// A FIFO or a device would block the run, or feed it without end.
	const std::filesystem::file_status status = std::filesystem::status(path, error);
	if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
		throw Failure(path.string() + ": is not a regular file, so it is not read as a picture");
	FilePointer file = openFile(path, "rb", "read the picture");
	std::array<unsigned char, 8> magic{};
	const size_t got = std::fread(magic.data(), 1, magic.size(), file.get());
	std::rewind(file.get());
	if (got >= 8 && png_sig_cmp(magic.data(), 0, 8) == 0)
		return readPng(path, file.get(), check);
	if (got >= 3 && magic[0] == 0xff && magic[1] == 0xd8 && magic[2] == 0xff)
		return readJpeg(path, file.get(), check);
	if (got >= 6 && std::memcmp(magic.data(), "GIF8", 4) == 0)
		return readGif(path, file.get(), check);
	if (got >= 4 && std::memcmp(magic.data(), "RIFF", 4) == 0)
		return readWebP(path, file.get(), check);
	throw Failure(path.string() + ": not a PNG, JPEG, GIF or WebP picture");
}

std::vector<char>
encodePng(const host::PixelBuffer& frame)
{
	PngWriter writer;
	writer.png = png_create_write_struct(
		PNG_LIBPNG_VER_STRING, &writer, onPngWriteError, onPngWriteWarning);
	if (writer.png != nullptr)
		writer.info = png_create_info_struct(writer.png);
	if (writer.info == nullptr)
		throw std::bad_alloc();

	std::vector<png_bytep> rows(size_t(frame.Height()));
	for (int32_t y = 0; y < frame.Height(); y++)
		rows[size_t(y)] = reinterpret_cast<png_bytep>(const_cast<uint32_t*>(frame.Row32(y)));
	if (!encodePng(&writer, frame, rows.data())) {
		if (writer.outOfMemory)
			throw std::bad_alloc();
		throw Failure(std::string("cannot encode the picture as PNG: ") + writer.message.data());
	}
	return std::move(writer.bytes);
}

void
writePng(const OutputFile& target, const host::PixelBuffer& frame)
{
	target.Write(encodePng(frame), "the picture");
}

void
writePng(const std::filesystem::path& path, const host::PixelBuffer& frame)
{
	writePng(OutputFile(path), frame);
}

} // namespace saverhost

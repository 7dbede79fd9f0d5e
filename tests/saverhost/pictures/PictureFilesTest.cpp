// Picture files: PNGs written exactly, each format read, transparency over black, damage refused.
#include "pictures/PictureFiles.h"

#include "support/Failure.h"
#include "PictureFixtures.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace saverhost {
namespace {

// 8 x 4, every pixel different and the fourth byte of each set, which a PNG must not carry.
host::PixelBuffer
eightByFour()
{
	host::PixelBuffer picture = makePicture(8, 4);
	for (int32_t y = 0; y < 4; y++)
		for (int32_t x = 0; x < 8; x++)
			picture.Row32(y)[x] = 0xab000000u
				| rgb32(uint8_t(x * 31), uint8_t(y * 60 + 7), uint8_t(255 - x * y * 9));
	return picture;
}

TEST(PictureFilesTest, PngHoldsExactlyTheFramesPixels)
{
	TempFolder folder;
	const host::PixelBuffer picture = eightByFour();
	writePng(folder / "frame.png", picture);

	const host::PixelBuffer back = readPicture(folder / "frame.png");
	ASSERT_EQ(back.Width(), 8);
	ASSERT_EQ(back.Height(), 4);
	for (int32_t y = 0; y < 4; y++)
		for (int32_t x = 0; x < 8; x++)
			EXPECT_EQ(back.Pixel32(x, y), picture.Pixel32(x, y) & 0x00ffffffu) << x << "," << y;
}

TEST(PictureFilesTest, PngRowsAreReadWithTheirStride)
{
	// A frame whose rows are padded, as a window's canvas may be.
	std::vector<uint32_t> padded(3 * 5, 0xdeadbeef);
	for (int y = 0; y < 3; y++)
		for (int x = 0; x < 2; x++)
			padded[size_t(y * 5 + x)] = rgb32(uint8_t(10 * x), uint8_t(10 * y), 99);
	TempFolder folder;
	writePng(folder / "padded.png", host::PixelBuffer::Wrap(padded.data(), 2, 3, B_RGB32, 5 * 4));
	const host::PixelBuffer back = readPicture(folder / "padded.png");
	ASSERT_EQ(back.Width(), 2);
	EXPECT_EQ(back.Pixel32(1, 2), rgb32(10, 20, 99));
}

TEST(PictureFilesTest, TransparentPngPixelsAreComposedOverBlack)
{
	TempFolder folder;
	writeRgbaPng(folder / "alpha.png", 2, 1, {0xffff8040u, 0x00ffffffu});
	const host::PixelBuffer picture = readPicture(folder / "alpha.png");
	EXPECT_EQ(picture.Pixel32(0, 0), rgb32(0xff, 0x80, 0x40));
	EXPECT_EQ(picture.Pixel32(1, 0), rgb32(0, 0, 0));
}

TEST(PictureFilesTest, JpegColoursAndGreysArrive)
{
	TempFolder folder;
	std::vector<uint32_t> rgb(16 * 8);
	for (int y = 0; y < 8; y++)
		for (int x = 0; x < 16; x++)
			rgb[size_t(y * 16 + x)] = x < 8 ? rgb32(200, 30, 30) : rgb32(30, 30, 200);
	writeJpeg(folder / "colour.jpg", 16, 8, rgb);
	writeJpeg(folder / "grey.jpeg", 16, 8, std::vector<uint32_t>(16 * 8, 0x80), true);

	const host::PixelBuffer colour = readPicture(folder / "colour.jpg");
	ASSERT_EQ(colour.Width(), 16);
	ASSERT_EQ(colour.Height(), 8);
	auto near = [](uint32_t got, uint32_t want) {
		return std::abs(redOf(got) - redOf(want)) <= 6
			&& std::abs(greenOf(got) - greenOf(want)) <= 6
			&& std::abs(blueOf(got) - blueOf(want)) <= 6 && (got >> 24) == 0;
	};
	EXPECT_TRUE(near(colour.Pixel32(3, 4), rgb32(200, 30, 30))) << std::hex << colour.Pixel32(3, 4);
	EXPECT_TRUE(near(colour.Pixel32(12, 4), rgb32(30, 30, 200)))
		<< std::hex << colour.Pixel32(12, 4);
	const host::PixelBuffer grey = readPicture(folder / "grey.jpeg");
	EXPECT_TRUE(near(grey.Pixel32(5, 5), rgb32(0x80, 0x80, 0x80)))
		<< std::hex << grey.Pixel32(5, 5);
}

// GIF: the first frame, interlaced or not, on its logical screen; its transparent index (0, grey
// in the palette) is black.
TEST(PictureFilesTest, GifGivesItsFirstFrameInItsPaletteColours)
{
	TempFolder folder;
	const std::vector<uint32_t> palette = {0x808080, 0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
	// 4 x 9, so that every pass of an interlaced GIF has rows.
	std::vector<uint8_t> first(4 * 9);
	for (size_t i = 0; i < first.size(); i++)
		first[i] = uint8_t(1 + (i * 7 / 3) % 4);
	first[5] = 0;
	const std::vector<uint8_t> second(4 * 9, 4);
	for (bool interlaced : {false, true}) {
		SCOPED_TRACE(interlaced ? "interlaced" : "plain");
		const auto file = folder / (interlaced ? "interlaced.gif" : "plain.gif");
		writeGif(file, 4, 9, palette, {first, second}, interlaced, 0);
		const host::PixelBuffer picture = readPicture(file);
		ASSERT_EQ(picture.Width(), 4);
		ASSERT_EQ(picture.Height(), 9);
		for (int32_t y = 0; y < 9; y++)
			for (int32_t x = 0; x < 4; x++) {
				const uint8_t index = first[size_t(y * 4 + x)];
				const uint32_t colour = index == 0 ? 0 : palette[index];
				EXPECT_EQ(picture.Pixel32(x, y),
					rgb32(uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)))
					<< x << "," << y;
			}
	}
}

// WebP: lossless pixels exactly, alpha composed over black, an animation's first frame.
TEST(PictureFilesTest, WebPGivesItsPixelsOrItsFirstFrame)
{
	TempFolder folder;
	const std::vector<uint32_t> first
		= {0xff102030u, 0xff405060u, 0x80ff0000u, 0x00ffffffu, 0xff000000u, 0xffffffffu};
	const std::vector<uint32_t> second(6, 0xff00ff00u);
	writeWebP(folder / "still.webp", 3, 2, {first});
	writeWebP(folder / "animation.webp", 3, 2, {first, second});
	for (const char* name : {"still.webp", "animation.webp"}) {
		SCOPED_TRACE(name);
		const host::PixelBuffer picture = readPicture(folder / name);
		ASSERT_EQ(picture.Width(), 3);
		ASSERT_EQ(picture.Height(), 2);
		EXPECT_EQ(picture.Pixel32(0, 0), rgb32(0x10, 0x20, 0x30));
		EXPECT_EQ(picture.Pixel32(1, 0), rgb32(0x40, 0x50, 0x60));
		EXPECT_EQ(picture.Pixel32(2, 0), rgb32(0x80, 0, 0));
		EXPECT_EQ(picture.Pixel32(0, 1), rgb32(0, 0, 0));
		EXPECT_EQ(picture.Pixel32(2, 1), rgb32(0xff, 0xff, 0xff));
	}
}

// A GIF or WebP cut short at any length is refused as a failure naming the file, or read whole
// at its own size; never a crash or a read past the bytes (the sanitizer builds watch).
TEST(PictureFilesTest, GifAndWebPCutAtEveryLengthAreRefusedOrRead)
{
	TempFolder folder;
	std::vector<uint8_t> indices(6 * 5);
	for (size_t i = 0; i < indices.size(); i++)
		indices[i] = uint8_t(i % 3);
	writeGif(folder / "whole.gif", 6, 5, {0x102030, 0x405060, 0x708090}, {indices, indices}, true);
	std::vector<uint32_t> pixels(6 * 5);
	for (size_t i = 0; i < pixels.size(); i++)
		pixels[i] = 0xff000000u | uint32_t(i * 0x050301);
	writeWebP(folder / "whole.webp", 6, 5, {pixels, std::vector<uint32_t>(30, 0x80ffffffu)});
	for (const char* name : {"whole.gif", "whole.webp"}) {
		const std::vector<char> bytes = readBytes(folder / name);
		for (size_t length = 0; length < bytes.size(); length++) {
			// A new name each time: emptying one file again and again waits for the disk.
			const auto cut = folder / ("cut-" + std::to_string(length) + "-" + name);
			writeBytes(
				cut, std::vector<char>(bytes.begin(), bytes.begin() + std::ptrdiff_t(length)));
			try {
				const host::PixelBuffer picture = readPicture(cut);
				EXPECT_EQ(picture.Width(), 6) << name << " cut at " << length;
				EXPECT_EQ(picture.Height(), 5) << name << " cut at " << length;
			} catch (const Failure& failure) {
				EXPECT_EQ(std::string(failure.what()).rfind(cut.string() + ": ", 0), 0u)
					<< failure.what();
			}
		}
	}
}

// What a person sees when the picture is not usable: the file's name and the reason.
TEST(PictureFilesTest, UnusablePicturesAreFailuresNamingTheFile)
{
	TempFolder folder;
	writePng(folder / "good.png", eightByFour());
	const std::vector<char> png = readBytes(folder / "good.png");
	writeBytes(folder / "cut.png", std::vector<char>(png.begin(), png.begin() + 40));
	writeBytes(folder / "text.png", {'h', 'e', 'l', 'l', 'o', '\n'});
	writeBytes(folder / "empty.jpg", {});
	writeBytes(folder / "cut.jpg", {'\xff', '\xd8', '\xff', '\xe0', 0, 16});
	// Whole headers, then the file ends two thirds of the way through: libjpeg would fill
	// the rest with grey and only warn.
	std::vector<uint32_t> stripes(64 * 64);
	for (size_t i = 0; i < stripes.size(); i++)
		stripes[i] = (i / 3) % 2 != 0 ? rgb32(250, 250, 250) : rgb32(5, 90, 5);
	writeJpeg(folder / "whole.jpg", 64, 64, stripes);
	const std::vector<char> jpeg = readBytes(folder / "whole.jpg");
	writeBytes(folder / "cut-short.jpg",
		std::vector<char>(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() / 3 * 2)));

	writeGif(folder / "whole.gif", 8, 8, {0, 0xffffff}, {std::vector<uint8_t>(64, 1)});
	const std::vector<char> gif = readBytes(folder / "whole.gif");
	writeBytes(folder / "cut.gif", std::vector<char>(gif.begin(), gif.end() - 12));
	writeWebP(folder / "whole.webp", 8, 8, {std::vector<uint32_t>(64, 0xff123456u)});
	const std::vector<char> webp = readBytes(folder / "whole.webp");
	writeBytes(folder / "cut.webp", std::vector<char>(webp.begin(), webp.begin() + 30));
	writeBytes(folder / "sound.wav", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
	std::filesystem::create_directory(folder / "folder.png");

	const struct {
		const char* file;
		const char* reason;
	} cases[] = {
		{"missing.png", "No such file"},
		{"cut.png", "PNG"},
		{"text.png", "not a PNG, JPEG, GIF or WebP picture"},
		{"empty.jpg", "not a PNG, JPEG, GIF or WebP picture"},
		{"cut.gif", "damaged GIF picture"},
		{"cut.webp", "WebP picture"},
		{"sound.wav", "not a readable WebP picture"},
		{"cut.jpg", "JPEG"},
		{"cut-short.jpg", "damaged JPEG picture"},
		{"folder.png", "is a folder, not a picture"},
	};
	for (const auto& c : cases) {
		try {
			readPicture(folder / c.file);
			ADD_FAILURE() << c.file << " was read";
		} catch (const Failure& failure) {
			const std::string message = failure.what();
			EXPECT_EQ(message.rfind((folder / c.file).string() + ": ", 0), 0u) << message;
			EXPECT_NE(message.find(c.reason), std::string::npos) << message;
		}
	}
}

} // namespace
} // namespace saverhost

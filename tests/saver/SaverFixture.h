// What the saver's tests set up: a main screen, loaded images, and where the build put things.
#ifndef KIV_TESTS_SAVER_FIXTURE_H
#define KIV_TESTS_SAVER_FIXTURE_H

#include <GraphicsDefs.h>
#include <image.h>

#include <HostScreen.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

inline std::string
buildDir()
{
	const char* build = std::getenv("KIV_BUILD_DIR");
	return build != NULL ? build : "build";
}

inline std::string
addOnPath()
{
	return buildDir() + "/add-ons/Kiv_Tunnel";
}

// A module built only for the tests, in the tests' folder.
inline std::string
testAddOnPath(const std::string& name)
{
	return buildDir() + "/tests/" + name + ".so";
}

// A main screen of the given size and colour space for as long as the object lives; its pixels
// are numbered so that each copy of them can be told apart.
class MainScreen {
public:
	MainScreen(int32 width, int32 height, color_space space) :
		fScreen(std::make_shared<host::FramebufferScreen>(width, height, space))
	{
		uint8* bits = fScreen->Pixels().Bits();
		size_t length = fScreen->Pixels().BitsLength();
		for (size_t i = 0; i < length; i++)
			bits[i] = uint8(i * 7 + 3);
		host::setMainScreen(fScreen);
	}
	~MainScreen() { host::setMainScreen(nullptr); }

	host::FramebufferScreen& device() { return *fScreen; }

	// Pixel x of row y holds y * (pixels in a row) + x, cut to the pixel's bytes, so that a frame
	// pixel names the screen pixel it shows.
	void numberPixels()
	{
		host::PixelBuffer& pixels = fScreen->Pixels();
		size_t pixelBytes = size_t(pixels.BytesPerPixel());
		int32 rowPixels = pixels.BytesPerRow() / pixels.BytesPerPixel();
		for (int32 y = 0; y < pixels.Height(); y++) {
			for (int32 x = 0; x < rowPixels; x++) {
				uint32 number = uint32(y * rowPixels + x);
				std::memcpy(pixels.RowBits(y) + size_t(x) * pixelBytes, &number, pixelBytes);
			}
		}
	}

	// The bytes of a row of the screen's pixels, without the padding at its end.
	std::vector<uint8> rowBytes(int32 y)
	{
		const host::PixelBuffer& pixels = fScreen->Pixels();
		const uint8* row = pixels.RowBits(y);
		return std::vector<uint8>(
			row, row + size_t(pixels.Width()) * size_t(pixels.BytesPerPixel()));
	}

	MainScreen(const MainScreen&) = delete;
	MainScreen& operator=(const MainScreen&) = delete;

private:
	std::shared_ptr<host::FramebufferScreen> fScreen;
};

struct NoMainScreen {
	NoMainScreen() { host::setMainScreen(nullptr); }
};

struct LoadedImage {
	image_id id;
	explicit LoadedImage(const std::string& path) :
		id(load_add_on(path.c_str()))
	{
	}
	~LoadedImage()
	{
		if (id > 0)
			unload_add_on(id);
	}
	LoadedImage(const LoadedImage&) = delete;
	LoadedImage& operator=(const LoadedImage&) = delete;
};

#endif

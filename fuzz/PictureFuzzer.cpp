// The picture loader of --screen on any bytes: a picture of 1 to 16384 pixels a side in
// B_RGB32, every pixel of it readable, or a Failure that says why. Nothing else may escape.
#include "support/Failure.h"
#include "pictures/PictureFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzScratch.h"

namespace {

using fuzzscratch::fault;
using fuzzscratch::gFolder;

} // namespace

extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
	fuzzscratch::makeFolder("picture_fuzzer");
	return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::filesystem::path path = gFolder / "screen";
	FILE* file = std::fopen(path.c_str(), "wb");
	if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
		fault("cannot write the input file");

	host::PixelBuffer picture;
	try {
		picture = saverhost::readPicture(path);
	} catch (const saverhost::Failure& failure) {
		// A clean error names the file it is about.
		if (std::string(failure.what()).find(path.string()) == std::string::npos)
			fault("a failure that does not name the file");
		return 0;
	}
	if (picture.Width() < 1 || picture.Height() < 1 || picture.Width() > 16384
		|| picture.Height() > 16384)
		fault("a picture of an impossible size");
	// B_RGB32 keeps its fourth byte at 0, and every pixel must be inside the picture's memory.
	for (int32_t y = 0; y < picture.Height(); y++) {
		const uint32_t* row = picture.Row32(y);
		for (int32_t x = 0; x < picture.Width(); x++) {
			if ((row[x] >> 24) != 0)
				fault("a pixel with its fourth byte set");
		}
	}
	return 0;
}

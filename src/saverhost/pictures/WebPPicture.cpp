#include "pictures/PictureReaders.h"

#include "support/Failure.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace saverhost {

namespace {

// A screen picture is a few megabytes; anything far past the largest screen's worth is refused
// before it is read whole.
constexpr size_t kLargestFile = size_t(16384) * 16384 * 4;

std::vector<uint8_t>
readWhole(const std::filesystem::path& path, FILE* file)
{
	std::vector<uint8_t> bytes;
	uint8_t chunk[65536];
	size_t got = 0;
	while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
		if (bytes.size() + got > kLargestFile)
			throw Failure(path.string() + ": the WebP picture is too large for a screen");
		bytes.insert(bytes.end(), chunk, chunk + got);
	}
	if (std::ferror(file))
		throw Failure(path.string() + ": cannot read the picture: " + systemError(errno));
	return bytes;
}

} // namespace

// A still picture, or the first frame of an animation, composed over black.
host::PixelBuffer
readWebP(const std::filesystem::path& path, FILE* file)
{
	const std::vector<uint8_t> bytes = readWhole(path, file);
	WebPBitstreamFeatures features;
	if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
		throw Failure(path.string() + ": not a readable WebP picture");
	checkPictureSize(path, uint64_t(features.width), uint64_t(features.height));

	WebPAnimDecoderOptions options;
	if (!WebPAnimDecoderOptionsInit(&options))
		throw Failure(path.string() + ": the WebP library does not match its headers");
	options.color_mode = MODE_BGRA;
	options.use_threads = 0;
	const WebPData data = {bytes.data(), bytes.size()};
	struct DecoderDelete {
		void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
	};
	std::unique_ptr<WebPAnimDecoder, DecoderDelete> decoder(WebPAnimDecoderNew(&data, &options));
	WebPAnimInfo info;
	if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info))
		throw Failure(path.string() + ": damaged WebP picture");
	checkPictureSize(path, info.canvas_width, info.canvas_height);
	uint8_t* pixels = nullptr;
	int timestamp = 0;
	if (!WebPAnimDecoderGetNext(decoder.get(), &pixels, &timestamp))
		throw Failure(path.string() + ": damaged WebP picture");

	host::PixelBuffer picture = makePicture(int32_t(info.canvas_width), int32_t(info.canvas_height));
	// The decoder's canvas: B, G, R, A bytes in packed rows.
	const host::PixelBuffer decoded = host::PixelBuffer::Wrap(static_cast<const uint8_t*>(pixels),
		picture.Width(), picture.Height(), B_RGBA32, picture.Width() * 4);
	for (int32_t y = 0; y < picture.Height(); y++) {
		const uint8_t* in = decoded.RowBits(y);
		uint32_t* out = picture.Row32(y);
		for (int32_t x = 0; x < picture.Width(); x++, in += 4) {
			// B, G, R, A; over black each channel is scaled by the alpha.
			const unsigned alpha = in[3];
			out[x] = rgb32(uint8_t((in[2] * alpha + 127) / 255),
				uint8_t((in[1] * alpha + 127) / 255), uint8_t((in[0] * alpha + 127) / 255));
		}
	}
	return picture;
}

} // namespace saverhost

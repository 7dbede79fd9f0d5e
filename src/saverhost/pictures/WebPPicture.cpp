// WebP files through libwebp's demuxer: a still or an animation's first frame, over black.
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

// A still picture, or the first frame of an animation, composed over black. The first frame of
// an animation is drawn on a cleared canvas with nothing to blend with, so it is decoded straight
// into its place in the picture, and composed there.
host::PixelBuffer
readWebP(const std::filesystem::path& path, FILE* file, const PictureSizeCheck& check)
{
	const std::vector<uint8_t> bytes = readWhole(path, file);
	WebPBitstreamFeatures features;
	if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
		throw Failure(path.string() + ": not a readable WebP picture");
	checkPictureSize(path, uint64_t(features.width), uint64_t(features.height), {});

	const WebPData data = {bytes.data(), bytes.size()};
	struct DemuxDelete {
		void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
	};
	std::unique_ptr<WebPDemuxer, DemuxDelete> demuxer(WebPDemux(&data));
	if (!demuxer)
		throw Failure(path.string() + ": damaged WebP picture");
	const uint32_t width = WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH);
	const uint32_t height = WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT);
	checkPictureSize(path, width, height, check);
	struct IteratorRelease {
		WebPIterator* frame;
		~IteratorRelease() { WebPDemuxReleaseIterator(frame); }
	};
	WebPIterator frame;
	if (!WebPDemuxGetFrame(demuxer.get(), 1, &frame))
		throw Failure(path.string() + ": damaged WebP picture");
	const IteratorRelease release{&frame};
	if (frame.width <= 0 || frame.height <= 0 || frame.x_offset < 0 || frame.y_offset < 0
		|| uint64_t(frame.x_offset) + uint64_t(frame.width) > width
		|| uint64_t(frame.y_offset) + uint64_t(frame.height) > height)
		throw Failure(path.string() + ": damaged WebP picture");

	host::PixelBuffer picture = makePicture(int32_t(width), int32_t(height));
	host::PixelBuffer place
		= picture.Area(frame.x_offset, frame.y_offset, frame.width, frame.height);
	WebPDecoderConfig config;
	if (!WebPInitDecoderConfig(&config))
		throw Failure(path.string() + ": the WebP library does not match its headers");
	// B, G, R, A bytes: B_RGB32's layout with the alpha where it keeps nothing.
	config.output.colorspace = MODE_BGRA;
	config.output.is_external_memory = 1;
	config.output.u.RGBA.rgba = place.Bits();
	config.output.u.RGBA.stride = place.BytesPerRow();
	config.output.u.RGBA.size
		= size_t(place.BytesPerRow()) * size_t(frame.height - 1) + size_t(frame.width) * 4;
	if (WebPDecode(frame.fragment.bytes, frame.fragment.size, &config) != VP8_STATUS_OK)
		throw Failure(path.string() + ": damaged WebP picture");

	for (int32_t y = 0; y < place.Height(); y++) {
		const uint8_t* in = place.RowBits(y);
		uint32_t* out = place.Row32(y);
		for (int32_t x = 0; x < place.Width(); x++, in += 4) {
			// Over black each channel is scaled by the alpha.
			const unsigned alpha = in[3];
			out[x] = rgb32(uint8_t((in[2] * alpha + 127) / 255),
				uint8_t((in[1] * alpha + 127) / 255), uint8_t((in[0] * alpha + 127) / 255));
		}
	}
	return picture;
}

} // namespace saverhost

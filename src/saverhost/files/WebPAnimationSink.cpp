#include "files/WebPAnimationSink.h"

#include "support/Failure.h"

#include <webp/encode.h>
#include <webp/mux.h>

namespace saverhost {

namespace {

int
milliseconds(bigtime_t microseconds)
{
	return int((microseconds + 500) / 1000);
}

} // namespace

struct WebPAnimationSink::Encoder {
	WebPAnimEncoder* animation = nullptr;
	WebPConfig config;
	int width = 0;
	int height = 0;

	~Encoder()
	{
		if (animation != nullptr)
			WebPAnimEncoderDelete(animation);
	}
};

WebPAnimationSink::WebPAnimationSink(std::filesystem::path file) :
	fTarget(std::move(file)),
	fEncoder(std::make_unique<Encoder>())
{
	if (!WebPConfigInit(&fEncoder->config))
		throw Failure(fTarget.Name() + ": the WebP library does not match its headers");
	// Good enough to read the desktop's text in the turning walls, fast enough for long runs.
	fEncoder->config.quality = 80;
	fEncoder->config.method = 2;
}

WebPAnimationSink::~WebPAnimationSink() = default;

void
WebPAnimationSink::Frame(const host::PixelBuffer& frame, int32 index, bigtime_t tickSize)
{
	const bigtime_t shownAt = fTime;
	fTime += tickSize > 0 ? tickSize : 0;
	if (fFramesKept > 0 && shownAt - fLastKept < kShortestFrame)
		return;

	Encoder& encoder = *fEncoder;
	if (encoder.animation == nullptr) {
		WebPAnimEncoderOptions options;
		if (!WebPAnimEncoderOptionsInit(&options))
			throw Failure(fTarget.Name() + ": the WebP library does not match its headers");
		options.anim_params.loop_count = 0;
		encoder.width = frame.Width();
		encoder.height = frame.Height();
		encoder.animation = WebPAnimEncoderNew(frame.Width(), frame.Height(), &options);
		if (encoder.animation == nullptr)
			throw Failure(fTarget.Name() + ": cannot start a WebP animation of "
				+ std::to_string(frame.Width()) + "x" + std::to_string(frame.Height()) + " pixels");
	}
	if (frame.Width() != encoder.width || frame.Height() != encoder.height)
		throw Failure(fTarget.Name() + ": frame " + std::to_string(index)
			+ " differs in size from the first one");

	WebPPicture picture;
	if (!WebPPictureInit(&picture))
		throw Failure(fTarget.Name() + ": the WebP library does not match its headers");
	picture.use_argb = 1;
	picture.width = frame.Width();
	picture.height = frame.Height();
	struct PictureFree {
		WebPPicture* picture;
		~PictureFree() { WebPPictureFree(picture); }
	} release{&picture};
	// B_RGB32 is B, G, R, x in memory: exactly what BGRX import reads.
	if (!WebPPictureImportBGRX(
			&picture, reinterpret_cast<const uint8_t*>(frame.Bits()), int(frame.BytesPerRow())))
		throw Failure(fTarget.Name() + ": out of memory for frame " + std::to_string(index));
	if (!WebPAnimEncoderAdd(encoder.animation, &picture, milliseconds(shownAt), &encoder.config))
		throw Failure(fTarget.Name() + ": cannot encode frame " + std::to_string(index) + ": "
			+ WebPAnimEncoderGetError(encoder.animation));
	fLastKept = shownAt;
	fFramesKept++;
}

void
WebPAnimationSink::Finish()
{
	Encoder& encoder = *fEncoder;
	if (encoder.animation == nullptr)
		throw Failure(fTarget.Name() + ": no frames were drawn, so there is no animation");
	// The closing timestamp gives the last frame its time on screen.
	if (!WebPAnimEncoderAdd(encoder.animation, nullptr, milliseconds(fTime), nullptr))
		throw Failure(fTarget.Name()
			+ ": cannot finish the animation: " + WebPAnimEncoderGetError(encoder.animation));
	WebPData data;
	WebPDataInit(&data);
	if (!WebPAnimEncoderAssemble(encoder.animation, &data))
		throw Failure(fTarget.Name()
			+ ": cannot assemble the animation: " + WebPAnimEncoderGetError(encoder.animation));
	struct DataClear {
		WebPData* data;
		~DataClear() { WebPDataClear(data); }
	} release{&data};

	fTarget.Write({reinterpret_cast<const char*>(data.bytes), data.size}, "the animation");
}

} // namespace saverhost

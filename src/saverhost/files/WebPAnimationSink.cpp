// The WebP animation of a run, encoded in stretches and written out as it goes.
#include "files/WebPAnimationSink.h"

#include "support/Failure.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace saverhost {

namespace {

// A stretch's timestamps are ints from its own start; it ends before they could overflow.
constexpr int64_t kStretchMs = int64_t(1) << 30;

constexpr uint32_t kAnimationFlag = 0x02;
constexpr uint32_t kAlphaFlag = 0x10;
constexpr size_t kChunkHeader = 8;
constexpr size_t kRiffHeader = 12;
// Where the file's size and the VP8X flags lie, written over at the end.
constexpr uint64_t kRiffSizeAt = 4;
constexpr uint64_t kFlagsAt = kRiffHeader + kChunkHeader;

int64_t
milliseconds(bigtime_t microseconds)
{
	return (microseconds + 500) / 1000;
}

void
putLittle(std::string& to, uint64_t value, int bytes)
{
	for (int i = 0; i < bytes; i++)
		to += char(uint8_t(value >> (8 * i)));
}

uint32_t
readLittle32(const uint8_t* bytes)
{
	return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16
		| uint32_t(bytes[3]) << 24;
}

} // namespace

struct WebPAnimationSink::Stretch {
	WebPAnimEncoder* animation = nullptr;
	WebPConfig config;
	int64_t time = 0; // the last frame's timestamp, from the stretch's start
	int32 frames = 0;

	~Stretch()
	{
		if (animation != nullptr)
			WebPAnimEncoderDelete(animation);
	}
};

WebPAnimationSink::WebPAnimationSink(std::filesystem::path file, int64_t stretchPixels) :
	fTarget(std::move(file)),
	fStretchPixels(stretchPixels)
{
}

WebPAnimationSink::~WebPAnimationSink() = default;

void
WebPAnimationSink::Frame(const host::PixelBuffer& frame, int32 index, bigtime_t tickSize)
{
	const bigtime_t shownAt = fTime;
	fTime += tickSize > 0 ? tickSize : 0;
	if (fFramesKept > 0 && shownAt - fLastKept < kShortestFrame)
		return;

	if (fFramesKept == 0) {
		fWidth = frame.Width();
		fHeight = frame.Height();
		if (fWidth > kLargestSide || fHeight > kLargestSide)
			throw Failure(fTarget.Name() + ": a WebP animation is at most "
				+ std::to_string(kLargestSide) + " pixels a side");
	}
	if (frame.Width() != fWidth || frame.Height() != fHeight)
		throw Failure(fTarget.Name() + ": frame " + std::to_string(index)
			+ " differs in size from the first one");

	const int64_t pixels = int64_t(fWidth) * fHeight;
	const int32 stretchFrames = int32(std::clamp<int64_t>(fStretchPixels / pixels, 2, 1 << 20));
	int64_t timestamp = 0;
	if (fStretch) {
		const int64_t shown
			= std::min(milliseconds(shownAt) - milliseconds(fLastKept), kLongestFrameMs);
		if (fStretch->frames >= stretchFrames || fStretch->time + shown > kStretchMs)
			EndStretch(shown, false);
		else
			timestamp = fStretch->time + shown;
	}
	if (!fStretch) {
		auto stretch = std::make_unique<Stretch>();
		WebPAnimEncoderOptions options;
		if (!WebPConfigInit(&stretch->config) || !WebPAnimEncoderOptionsInit(&options))
			throw Failure(fTarget.Name() + ": the WebP library does not match its headers");
		// Good enough to read the desktop's text in the turning walls, fast enough for long runs.
		stretch->config.quality = 80;
		stretch->config.method = 2;
		options.anim_params.loop_count = 0;
		stretch->animation = WebPAnimEncoderNew(fWidth, fHeight, &options);
		if (stretch->animation == nullptr)
			throw Failure(fTarget.Name() + ": cannot start a WebP animation of "
				+ std::to_string(fWidth) + "x" + std::to_string(fHeight) + " pixels");
		fStretch = std::move(stretch);
	}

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
	if (!WebPAnimEncoderAdd(fStretch->animation, &picture, int(timestamp), &fStretch->config))
		throw Failure(fTarget.Name() + ": cannot encode frame " + std::to_string(index) + ": "
			+ WebPAnimEncoderGetError(fStretch->animation));
	fStretch->time = timestamp;
	fStretch->frames++;
	fLastKept = shownAt;
	fFramesKept++;
}

void
WebPAnimationSink::Finish()
{
	if (!fStretch)
		throw Failure(fTarget.Name() + ": no frames were drawn, so there is no animation");
	EndStretch(std::min(milliseconds(fTime) - milliseconds(fLastKept), kLongestFrameMs), true);
	if (!fWriter)
		return;
	std::string patch;
	putLittle(patch, fWriter->Size() - kChunkHeader, 4);
	fWriter->WriteAt(kRiffSizeAt, patch);
	patch.clear();
	putLittle(patch, fFlags, 4);
	fWriter->WriteAt(kFlagsAt, patch);
	fWriter->Commit();
}

void
WebPAnimationSink::WriteContainerStart(uint32_t flags)
{
	fWriter = std::make_unique<OutputWriter>(fTarget, "the animation");
	fFlags = flags | kAnimationFlag;
	std::string start = "RIFF";
	putLittle(start, 0, 4); // the size, known at the end
	start += "WEBPVP8X";
	putLittle(start, 10, 4);
	putLittle(start, fFlags, 4);
	putLittle(start, uint32_t(fWidth - 1), 3);
	putLittle(start, uint32_t(fHeight - 1), 3);
	start += "ANIM";
	putLittle(start, 6, 4);
	// What the animation encoder gives: a white background, looping for ever.
	putLittle(start, 0xffffffffu, 4);
	putLittle(start, 0, 2);
	fWriter->Write(start);
}

void
WebPAnimationSink::EndStretch(int64_t lastFrameMs, bool runEnds)
{
	Stretch& stretch = *fStretch;
	// The closing timestamp gives the last frame its time on screen.
	if (!WebPAnimEncoderAdd(stretch.animation, nullptr, int(stretch.time + lastFrameMs), nullptr))
		throw Failure(fTarget.Name()
			+ ": cannot finish the animation: " + WebPAnimEncoderGetError(stretch.animation));
	WebPData data;
	WebPDataInit(&data);
	struct DataClear {
		WebPData* data;
		~DataClear() { WebPDataClear(data); }
	} release{&data};
	if (!WebPAnimEncoderAssemble(stretch.animation, &data))
		throw Failure(fTarget.Name()
			+ ": cannot assemble the animation: " + WebPAnimEncoderGetError(stretch.animation));
	fStretch.reset();
	if (runEnds && !fWriter) {
		// The whole run in one stretch: the encoder's animation as it is.
		fTarget.Write({reinterpret_cast<const char*>(data.bytes), data.size}, "the animation");
		return;
	}

	// The chunks after the RIFF header: VP8X (its flags), ANIM, then an ANMF a frame; a stretch of
	// one frame is a still picture, VP8X and its image chunks only.
	uint32_t flags = 0;
	std::vector<std::span<const char>> frames;
	size_t stillStart = 0;
	size_t stillEnd = 0;
	const std::span<const char> bytes(reinterpret_cast<const char*>(data.bytes), data.size);
	for (size_t at = kRiffHeader; at + kChunkHeader <= data.size;) {
		const uint8_t* chunk = data.bytes + at;
		const size_t whole = kChunkHeader + ((size_t(readLittle32(chunk + 4)) + 1) & ~size_t(1));
		if (whole > data.size - at)
			throw Failure(fTarget.Name() + ": the WebP encoder gave a damaged animation");
		if (std::memcmp(chunk, "VP8X", 4) == 0) {
			flags = readLittle32(chunk + kChunkHeader);
		} else if (std::memcmp(chunk, "ANMF", 4) == 0) {
			frames.push_back(bytes.subspan(at, whole));
		} else if (std::memcmp(chunk, "ANIM", 4) != 0) {
			stillStart = stillStart == 0 ? at : stillStart;
			stillEnd = at + whole;
		}
		at += whole;
	}
	if (!fWriter)
		WriteContainerStart(flags & kAlphaFlag);
	fFlags |= flags & kAlphaFlag;
	for (const std::span<const char>& frame : frames)
		fWriter->Write(frame);
	if (frames.empty() && stillEnd > stillStart) {
		// A whole frame at the top left, drawn over nothing and left as it is: the encoder's
		// choice for the first frame of an animation.
		std::string header = "ANMF";
		putLittle(header, 16 + (stillEnd - stillStart), 4);
		putLittle(header, 0, 3);
		putLittle(header, 0, 3);
		putLittle(header, uint32_t(fWidth - 1), 3);
		putLittle(header, uint32_t(fHeight - 1), 3);
		putLittle(header, uint64_t(lastFrameMs), 3);
		header += char(0x02); // no blending, no disposal
		fWriter->Write(header);
		fWriter->Write(bytes.subspan(stillStart, stillEnd - stillStart));
	}
}

} // namespace saverhost

// A run written as an animated WebP that plays at the run's pace, frames under 20 ms merged.
#ifndef SAVERHOST_WEBP_ANIMATION_SINK_H
#define SAVERHOST_WEBP_ANIMATION_SINK_H

#include "files/FrameSink.h"
#include "support/OutputFile.h"
#include "support/OutputWriter.h"

#include <filesystem>
#include <memory>

namespace saverhost {

// An animated WebP that a web browser plays at the run's own pace. Browsers stretch frames
// shorter than 20 ms, so at a faster tick only every so many frames is kept, each shown for the
// ticks it stands for: the animation lasts as long as the run and moves as fast.
//
// However long the run, memory stays flat: the frames are encoded in stretches of a few seconds,
// each by its own WebP animation encoder, and each stretch's frames go out to the file when it
// ends. A run within one stretch is the encoder's animation exactly; a longer one starts each
// stretch on a whole frame, and its container is written here, its sizes set at the end.
class WebPAnimationSink : public FrameSink {
public:
	static constexpr bigtime_t kShortestFrame = 20000;
	// The longest time WebP can give a frame, in milliseconds: a longer tick shows that long.
	static constexpr int64_t kLongestFrameMs = 0xffffff;
	// The widest and highest a WebP picture can be.
	static constexpr int32 kLargestSide = 16383;

	// A stretch holds its frames' encoded bytes until it ends; this many frame pixels (about five
	// seconds at 800x600) keep that to some tens of megabytes.
	static constexpr int64_t kStretchPixels = int64_t(1) << 27;

	// Throws Failure when nothing can be written at file (see OutputFile.h). A stretch has as many
	// frames as stretchPixels make, two at least.
	explicit WebPAnimationSink(std::filesystem::path file, int64_t stretchPixels = kStretchPixels);
	~WebPAnimationSink() override;

	void Frame(const host::PixelBuffer& frame, int32 index, bigtime_t tickSize) override;
	void Finish() override;

	int32 FramesKept() const { return fFramesKept; }
	const OutputFile& Target() const { return fTarget; }

private:
	struct Stretch;

	// Ends the stretch, its last frame shown for lastFrameMs, and writes out its frames; runEnds
	// when it is the run's last.
	void EndStretch(int64_t lastFrameMs, bool runEnds);
	void WriteContainerStart(uint32_t flags);

	OutputFile fTarget;
	std::unique_ptr<OutputWriter> fWriter;
	std::unique_ptr<Stretch> fStretch;
	int64_t fStretchPixels;
	int32 fWidth = 0;
	int32 fHeight = 0;
	bigtime_t fTime = 0;     // when the next frame comes on, from the start of the run
	bigtime_t fLastKept = 0; // when the last kept frame came on
	int32 fFramesKept = 0;
	uint32_t fFlags = 0; // the VP8X flags of the frames written
};

} // namespace saverhost

#endif

#ifndef SAVERHOST_WEBP_ANIMATION_SINK_H
#define SAVERHOST_WEBP_ANIMATION_SINK_H

#include "files/FrameSink.h"
#include "support/OutputFile.h"

#include <filesystem>
#include <memory>

namespace saverhost {

// An animated WebP that a web browser plays at the run's own pace. Browsers stretch frames
// shorter than 20 ms, so at a faster tick only every so many frames is kept, each shown for the
// ticks it stands for: the animation lasts as long as the run and moves as fast.
class WebPAnimationSink : public FrameSink {
public:
	static constexpr bigtime_t kShortestFrame = 20000;

	// Throws Failure when nothing can be written at file (see OutputFile.h).
	explicit WebPAnimationSink(std::filesystem::path file);
	~WebPAnimationSink() override;

	void Frame(const host::PixelBuffer& frame, int32 index, bigtime_t tickSize) override;
	void Finish() override;

	int32 FramesKept() const { return fFramesKept; }
	const OutputFile& Target() const { return fTarget; }

private:
	struct Encoder;

	OutputFile fTarget;
	std::unique_ptr<Encoder> fEncoder;
	bigtime_t fTime = 0;     // when the next frame comes on, from the start of the run
	bigtime_t fLastKept = 0; // when the last kept frame came on
	int32 fFramesKept = 0;
};

} // namespace saverhost

#endif

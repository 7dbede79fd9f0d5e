// Where a run written to files puts each frame, and a set of such sinks fed the same frames.
#ifndef SAVERHOST_FRAME_SINK_H
#define SAVERHOST_FRAME_SINK_H

#include "pictures/Rgb32.h"

#include <SupportDefs.h>

#include <memory>
#include <vector>

namespace saverhost {

// A file output of a run: a folder of pictures or an animation. A FilePresenter hands it every
// frame as soon as Draw has returned.
class FrameSink {
public:
	virtual ~FrameSink() = default;

	// frame is valid only during the call; tickSize is the time it stays on a screen.
	virtual void Frame(const host::PixelBuffer& frame, int32 index, bigtime_t tickSize) = 0;
	// After the last frame: completes the output. Throws Failure.
	virtual void Finish() = 0;
};

// Several sinks fed the same frames; none at all makes a dry run that only measures.
class FrameSinks : public FrameSink {
public:
	void Add(std::unique_ptr<FrameSink> sink) { fSinks.push_back(std::move(sink)); }

	void Frame(const host::PixelBuffer& frame, int32 index, bigtime_t tickSize) override
	{
		for (const auto& sink : fSinks)
			sink->Frame(frame, index, tickSize);
	}
	void Finish() override
	{
		for (const auto& sink : fSinks)
			sink->Finish();
	}

private:
	std::vector<std::unique_ptr<FrameSink>> fSinks;
};

} // namespace saverhost

#endif

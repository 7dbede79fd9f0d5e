#ifndef SAVERHOST_FRAME_SINK_H
#define SAVERHOST_FRAME_SINK_H

#include "RgbFrame.h"

#include <SupportDefs.h>

namespace saverhost {

// Where the frames of a run go: a folder of pictures, an animation file, and later a window or
// a real screen. The runner hands every frame over as soon as Draw has returned and knows
// nothing else of where it ends up.
class FrameSink {
public:
	virtual ~FrameSink() = default;

	// frame is valid only during the call; tickSize is the time it stays on a screen.
	virtual void Frame(const RgbFrame& frame, int32 index, bigtime_t tickSize) = 0;
	// After the last frame: completes the output. Throws Failure.
	virtual void Finish() = 0;
};

} // namespace saverhost

#endif

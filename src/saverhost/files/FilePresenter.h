// The presenter of runs written to files: every frame to the sinks, in B_RGB32.
#ifndef SAVERHOST_FILE_PRESENTER_H
#define SAVERHOST_FILE_PRESENTER_H

#include "files/FrameSink.h"
#include "run/Presenter.h"
#include "run/TickPacer.h"

namespace saverhost {

// Hands the frames of a run to file sinks. Files are never hidden and never change size: a wait
// is only time, spent asleep on the clock.
// Sinks read B_RGB32 only; a frame in another space (a saver's bitmap in lent memory) is
// converted first, into one buffer kept for the run. A space the kits cannot convert is a
// Failure.
class FilePresenter : public Presenter {
public:
	FilePresenter(FrameSink& sink, PacerClock& clock);

	void Present(const Frame& frame, int32 index, bigtime_t tickSize) override;
	PresenterAnswer Wait(bigtime_t timeout) override;
	void Finish() override;

private:
	// frame itself when it is B_RGB32, else its pixels converted into fConverted.
	const host::PixelBuffer& InRgb32(const host::PixelBuffer& frame, int32 index);

	FrameSink& fSink;
	PacerClock& fClock;
	host::PixelBuffer fConverted;
};

} // namespace saverhost

#endif

#ifndef SAVERHOST_FILE_PRESENTER_H
#define SAVERHOST_FILE_PRESENTER_H

#include "files/FrameSink.h"
#include "run/Presenter.h"
#include "run/TickPacer.h"

namespace saverhost {

// Hands the frames of a run to file sinks. Files are never hidden and never change size: a wait
// is only time, spent asleep on the clock.
class FilePresenter : public Presenter {
public:
	FilePresenter(FrameSink& sink, PacerClock& clock) :
		fSink(sink),
		fClock(clock)
	{
	}

	void Present(const host::PixelBuffer& frame, int32 index, bigtime_t tickSize) override
	{
		fSink.Frame(frame, index, tickSize);
	}
	PresenterAnswer Wait(bigtime_t timeout) override
	{
		if (timeout > 0)
			fClock.Sleep(timeout);
		return PresenterAnswer::Go();
	}
	void Finish() override { fSink.Finish(); }

private:
	FrameSink& fSink;
	PacerClock& fClock;
};

} // namespace saverhost

#endif

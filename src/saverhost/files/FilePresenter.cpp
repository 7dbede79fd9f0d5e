// The file presenter: frames brought to B_RGB32 and handed to the sinks, waits slept.
#include "files/FilePresenter.h"

#include "support/Failure.h"

#include <PixelConvert.h>

#include <cstdio>
#include <new>
#include <string>

namespace saverhost {

FilePresenter::FilePresenter(FrameSink& sink, PacerClock& clock) :
	fSink(sink),
	fClock(clock)
{
}

void
FilePresenter::Present(const Frame& frame, int32 index, bigtime_t tickSize)
{
	fSink.Frame(InRgb32(frame.pixels, index), index, tickSize);
}

PresenterAnswer
FilePresenter::Wait(bigtime_t timeout)
{
	if (timeout > 0)
		fClock.Sleep(timeout);
	return PresenterAnswer::Go();
}

void
FilePresenter::Finish()
{
	fSink.Finish();
}

const host::PixelBuffer&
FilePresenter::InRgb32(const host::PixelBuffer& frame, int32 index)
{
	if (frame.ColorSpace() == B_RGB32)
		return frame;
	if (!host::canConvert(frame.ColorSpace())) {
		char space[16];
		std::snprintf(space, sizeof space, "0x%x", unsigned(frame.ColorSpace()));
		throw Failure("frame " + std::to_string(index) + " is in colour space " + space
			+ ", which cannot be converted to B_RGB32 for the files");
	}
	// A run's frames keep one size, so the buffer is made once, at the first frame to convert.
	if (fConverted.Width() != frame.Width() || fConverted.Height() != frame.Height()) {
		fConverted = host::PixelBuffer(frame.Width(), frame.Height(), B_RGB32);
		if (fConverted.InitCheck() == B_NO_MEMORY)
			throw std::bad_alloc();
	}
	// Straight into the rows: BGRA is B_RGB32's layout, and PixelBuffer::CopyFrom would take a
	// buffer from the heap for every row of every frame.
	for (int32 y = 0; y < frame.Height(); y++)
		host::rowToBGRA(frame.ColorSpace(), frame.RowBits(y), fConverted.Row32(y), frame.Width());
	return fConverted;
}

} // namespace saverhost

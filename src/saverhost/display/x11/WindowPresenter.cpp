// Frames of a run shown in an X window, and the window's events as the runner's answers.
#include "display/x11/WindowPresenter.h"

namespace saverhost {

WindowPresenter::WindowPresenter(std::unique_ptr<X11Connection> connection,
	std::unique_ptr<X11Window> window, bool followSize, bool showFrameRate) :
	fConnection(std::move(connection)),
	fWindow(std::move(window)),
	fFollowSize(followSize),
	fShowFrameRate(showFrameRate),
	fRunSize{fWindow->Width(), fWindow->Height()}
{
}

void
WindowPresenter::Present(const Frame& frame, int32, bigtime_t)
{
	fRunSize = {frame.pixels.Width(), frame.pixels.Height()};
	if (fShowFrameRate)
		fMeter.Frame();
	fWindow->Show(frame, fShowFrameRate ? fMeter.Lines() : std::vector<std::string>{});
}

PresenterAnswer
WindowPresenter::Wait(bigtime_t timeout)
{
	// A saver writes into lent memory as soon as it is told to go on.
	fWindow->WaitUntilRead();
	if (timeout > 0)
		fWindow->WaitForEvents(timeout);
	else
		fWindow->HandleEvents();
	if (fWindow->Ended())
		return PresenterAnswer::End();
	const PixelSize now{fWindow->Width(), fWindow->Height()};
	if (fFollowSize && now.width > 0 && now.height > 0 && now != fRunSize)
		return PresenterAnswer::RestartAt(now);
	return fWindow->Visible() ? PresenterAnswer::Go() : PresenterAnswer::Hold();
}

host::BitmapMemorySource*
WindowPresenter::MemoryFor(PixelSize size)
{
	fRunSize = size;
	fWindow->Images().LendAt(size);
	return &fWindow->Images();
}

} // namespace saverhost

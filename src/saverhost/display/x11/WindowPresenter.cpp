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
WindowPresenter::Present(const host::PixelBuffer& frame, int32, bigtime_t)
{
	fRunSize = {frame.Width(), frame.Height()};
	if (fShowFrameRate)
		fMeter.Frame();
	fWindow->Show(frame, fShowFrameRate ? fMeter.Lines() : std::vector<std::string>{});
}

PresenterAnswer
WindowPresenter::Wait(bigtime_t timeout)
{
	// A saver writes into a lent bitmap as soon as it is told to go on.
	fWindow->WaitUntilBitmapRead();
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

std::optional<FrameMemory>
WindowPresenter::FrameMemoryFor(PixelSize size)
{
	fRunSize = size;
	return fWindow->LendImage(size.width, size.height);
}

std::optional<host::LentBitmapMemory>
WindowPresenter::BitmapMemoryFor(PixelSize size, color_space space, int32 bytesPerRow)
{
	if (size != fRunSize)
		return std::nullopt;
	return fWindow->LendBitmap(size.width, size.height, space, bytesPerRow);
}

} // namespace saverhost

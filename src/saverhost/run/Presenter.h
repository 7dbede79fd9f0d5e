#ifndef SAVERHOST_PRESENTER_H
#define SAVERHOST_PRESENTER_H

#include "pictures/Rgb32.h"
#include "support/PixelSize.h"

#include <BitmapMemory.h>

#include <SupportDefs.h>

#include <functional>
#include <optional>

namespace saverhost {

// Pixels a view may draw its frames into: B_RGB32, as the window canvas has them, wrapping memory
// the output owns.
struct FrameMemory {
	host::PixelBuffer pixels;
	// Returns once the pixels may be written: the output may still be reading the last frame.
	std::function<void()> waitUntilFree;
};

// What an output says when the runner asks whether the run goes on.
struct PresenterAnswer {
	enum class Kind {
		Go,     // ready for the next frame once its tick has come
		Hold,   // nothing drawn now would be seen: draw nothing and ask again
		End,    // the output is gone, or a person ended the run there
		Restart // the output changed size: stop, and run again at size
	};
	Kind kind = Kind::Go;
	PixelSize size;

	static PresenterAnswer Go() { return {Kind::Go, {}}; }
	static PresenterAnswer Hold() { return {Kind::Hold, {}}; }
	static PresenterAnswer End() { return {Kind::End, {}}; }
	static PresenterAnswer RestartAt(PixelSize size) { return {Kind::Restart, size}; }
};

// Where the frames of one run go: files, a window, a monitor. The runner asks and the presenter
// answers; a presenter never calls into the runner, the saver or the view.
// - Present() gets each frame as soon as Draw has returned; the frame is valid only during the
//   call. It shows or stores the frame and returns without waiting for the output.
// - Wait(timeout) comes before every frame: it spends at most timeout microseconds on the
//   output's own business (its events, or simply time) and answers. Wait(0) only looks.
// - Finish() completes the output after the last frame; it throws Failure when it cannot.
// - FrameMemoryFor(size) offers the output's own memory for frames of that size (an X
//   shared-memory image): a view that draws into it is shown by Present without a copy, and waits
//   for waitUntilFree before it draws, so that Present need not wait for the output to have read
//   a frame. It stays valid until the next FrameMemoryFor or the presenter's end; nothing where
//   there is none.
// One presenter serves one runner; a run on several monitors has a runner and a presenter each.
class Presenter {
public:
	virtual ~Presenter() = default;

	virtual void Present(const host::PixelBuffer& frame, int32 index, bigtime_t tickSize) = 0;
	virtual PresenterAnswer Wait(bigtime_t timeout) = 0;
	virtual void Finish() = 0;
	virtual std::optional<FrameMemory> FrameMemoryFor(PixelSize) { return std::nullopt; }
	// Memory for a saver's bitmap of the run's size in space with bytesPerRow, which the output
	// can show as it is (an X shared-memory image in the display's own layout). A frame given to
	// Present may then lie in it; the saver writes into it during Draw without asking, so once
	// such a frame was presented, Wait answers Go only when the output has finished reading it.
	// Nothing where there is none.
	virtual std::optional<host::LentBitmapMemory> BitmapMemoryFor(PixelSize, color_space, int32)
	{
		return std::nullopt;
	}
};

} // namespace saverhost

#endif
